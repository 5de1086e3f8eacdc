/*
 * Copies text byte by byte and swaps control characters for printable escapes; other bytes,
 * including those of longer UTF-8 sequences, pass through unchanged.
 */
#include "cli/visible_text.h"

#include <cstdio>

namespace brenok {
namespace {

void AppendEscaped(unsigned code, std::string& out) {
  switch (code) {
    case '\a':
      out += "\\a";
      return;
    case '\b':
      out += "\\b";
      return;
    case '\t':
      out += "\\t";
      return;
    case '\n':
      out += "\\n";
      return;
    case '\v':
      out += "\\v";
      return;
    case '\f':
      out += "\\f";
      return;
    case '\r':
      out += "\\r";
      return;
    case 0x1B:
      out += "\\e";
      return;
    default: {
      // Codes reaching this point are at most 9F, so the escape and its terminator take five
      // bytes.
      char hex[8];
      std::snprintf(hex, sizeof hex, "\\x%02x", code);
      out += hex;
    }
  }
}

}  // namespace

std::string VisibleText(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    if (c < 0x20 || c == 0x7F) {
      AppendEscaped(c, out);
    } else if (c == 0xC2 && i + 1 < text.size() &&
               static_cast<unsigned char>(text[i + 1]) >= 0x80 &&
               static_cast<unsigned char>(text[i + 1]) <= 0x9F) {
      // In UTF-8 a C1 character is C2 followed by a byte equal to its code point, so C2 9B becomes
      // \x9b. The increment consumes that second byte.
      AppendEscaped(static_cast<unsigned char>(text[++i]), out);  // U+0080 .. U+009F
    } else {
      out.push_back(static_cast<char>(c));
    }
  }
  return out;
}

}  // namespace brenok
