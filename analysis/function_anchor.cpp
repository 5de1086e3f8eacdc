/*
 * Writes HTML anchors that carry a function's number and name, and finds the number again by
 * searching for the same opening text, so writer and reader agree through one shared constant.
 */
#include "analysis/function_anchor.h"

#include "analysis/html_escape.h"

namespace brenok {
namespace {

constexpr std::string_view kAnchorStart = "<a name='";
constexpr size_t kMostDigits = 9;

}  // namespace

std::string FunctionAnchorName(size_t number, std::string_view name) {
  std::string anchor = std::to_string(number);
  anchor.append(name);
  return anchor;
}

void AppendFunctionAnchor(size_t number, std::string_view name, std::string& out) {
  out.append(kAnchorStart);
  AppendHtmlAttribute(FunctionAnchorName(number, name), out);
  out.append("'></a>");
}

size_t NextFunctionAnchor(std::string_view line, size_t& at) {
  for (at = line.find(kAnchorStart, at); at != std::string_view::npos;
       at = line.find(kAnchorStart, at)) {
    size_t digit = at + kAnchorStart.size();
    ++at;
    size_t number = 0;
    size_t digits = 0;
    for (; digit < line.size() && line[digit] >= '0' && line[digit] <= '9'; ++digit, ++digits) {
      // Digits past the ninth are counted but not added, so the number cannot overflow even a
      // 32-bit size_t, and the count then rejects the anchor.
      if (digits < kMostDigits) number = number * 10 + static_cast<size_t>(line[digit] - '0');
    }
    if (digits > kMostDigits) number = 0;
    if (number != 0) return number;
  }
  return 0;
}

}  // namespace brenok
