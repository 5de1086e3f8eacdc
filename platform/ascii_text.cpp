#include "platform/ascii_text.h"

namespace brenok {
namespace {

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

}  // namespace brenok
