/*
 * Stateless string helpers: suffix matching upper-cases the path through UpperCase before
 * comparing, while the comma and blank rules cut strings into parts.
 */
#include "analysis/text_rules.h"

namespace brenok {

std::string UpperCase(std::string_view s) {
  std::string out(s);
  for (size_t i = 0; i < out.size(); ++i) {
    unsigned char c = static_cast<unsigned char>(out[i]);
    if (c >= 'a' && c <= 'z') {
      out[i] = static_cast<char>(c - 'a' + 'A');
    } else if (c == 0xC3 && i + 1 < out.size()) {
      // U+00E0..U+00FE (but U+00F7, the division sign) -> U+00C0..U+00DE.
      unsigned char d = static_cast<unsigned char>(out[i + 1]);
      // Both cases share the lead byte C3, so only the second byte moves: C3 A9 becomes C3 89.
      if (d >= 0xA0 && d <= 0xBE && d != 0xB7) out[i + 1] = static_cast<char>(d - 0x20);
      ++i;
    } else if (c == 0xEF && i + 2 < out.size() && static_cast<unsigned char>(out[i + 1]) == 0xBD) {
      // Full-width U+FF41..U+FF5A -> U+FF21..U+FF3A.
      unsigned char d = static_cast<unsigned char>(out[i + 2]);
      if (d >= 0x81 && d <= 0x9A) {
        // The capitals lie under lead bytes EF BC, so two bytes change: EF BD 81 becomes EF BC A1.
        out[i + 1] = static_cast<char>(0xBC);
        out[i + 2] = static_cast<char>(d + 0x20);
      }
      i += 2;
    }
  }
  return out;
}

std::vector<std::string> SplitAtCommas(std::string_view s) {
  std::vector<std::string> entries;
  if (s.empty()) return entries;
  size_t start = 0;
  while (true) {
    size_t comma = s.find(',', start);
    // The piece after the last comma is kept even when empty: "A," gives "A" and "".
    entries.emplace_back(s.substr(start, comma == std::string_view::npos ? s.npos : comma - start));
    if (comma == std::string_view::npos) break;
    start = comma + 1;
  }
  return entries;
}

std::string JoinWithCommas(const std::vector<std::string>& entries) {
  std::string out;
  for (size_t i = 0; i < entries.size(); ++i) {
    if (i > 0) out.push_back(',');
    out.append(entries[i]);
  }
  return out;
}

bool HasRegisteredExtension(std::string_view path, const std::vector<std::string>& list) {
  const std::string upper = UpperCase(path);
  for (const std::string& entry : list) {
    // The size test comes first because the subtraction would wrap around for an entry longer than
    // the path. Only the path is upper-cased, so "a.cpp" matches ".CPP" but not ".cpp".
    if (entry.size() <= upper.size() &&
        std::string_view(upper).substr(upper.size() - entry.size()) == entry) {
      return true;
    }
  }
  return false;
}

// Both views point into the caller's text, which must outlive them; "unsigned int f" gives
// "unsigned int" and "f".
TypeAndName SplitTypeAndName(std::string_view text) {
  const size_t blank = text.rfind(' ');
  if (blank == std::string_view::npos) return {std::string_view(), text};
  return {text.substr(0, blank), text.substr(blank + 1)};
}

}  // namespace brenok
