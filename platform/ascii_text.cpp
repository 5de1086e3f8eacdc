#include "platform/ascii_text.h"

namespace brenok {
namespace {

char LowerAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

std::string_view TrimAny(std::string_view s, std::string_view dropped) {
  const size_t begin = s.find_first_not_of(dropped);
  if (begin == std::string_view::npos) return {};
  const size_t end = s.find_last_not_of(dropped);
  return s.substr(begin, end - begin + 1);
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
