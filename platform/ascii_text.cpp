#include "platform/ascii_text.h"

namespace brenok {
namespace {

char LowerAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// `dropped` holds a few characters: comparing with each is cheaper than a
// library search of the set for every character trimmed (find_first_not_of
// calls memchr once per character, and the analysis trims every line).
std::string_view TrimAny(std::string_view s, std::string_view dropped) {
  const auto is_dropped = [dropped](char c) {
    for (char d : dropped) {
      if (c == d) return true;
    }
    return false;
  };
  size_t begin = 0;
  while (begin < s.size() && is_dropped(s[begin])) ++begin;
  size_t end = s.size();
  while (end > begin && is_dropped(s[end - 1])) --end;
  return s.substr(begin, end - begin);
}

}  // namespace

std::string_view TrimBlanks(std::string_view s) { return TrimAny(s, " "); }

std::string_view TrimBlanksAndTabs(std::string_view s) { return TrimAny(s, " \t"); }

std::string_view TrimWhitespace(std::string_view s) { return TrimAny(s, " \t\r\n"); }

std::string AsciiUpperCase(std::string_view s) {
  std::string out(s);
  for (char& c : out) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return out;
}

std::string AsciiLowerCase(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = LowerAscii(c);
  return out;
}

bool EqualsIgnoringAsciiCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (LowerAscii(a[i]) != LowerAscii(b[i])) return false;
  }
  return true;
}

}  // namespace brenok
