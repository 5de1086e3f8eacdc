/*
 * Writes the opening lines of an HTML page and derives the charset label and title they carry.
 * CharsetLabel folds the code page name, tries known spellings, then reads it as a Windows code
 * page number, and falls back to the name as given. WriteHtmlHead takes that name from the page
 * itself, so the label follows the page being written.
 */
#include "report/html_head.h"

#include <array>
#include <utility>

#include "analysis/html_escape.h"

namespace brenok {
namespace {

// The name in upper case without blanks, '-' and '_', so that "utf8",
// "UTF-8" and "Shift_JIS" compare as one.
std::string Folded(std::string_view name) {
  std::string folded;
  for (char c : name) {
    if (c == '-' || c == '_' || c == ' ') continue;
    folded.push_back(c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c);
  }
  return folded;
}

// The Windows code page number of "932", "CP932" or "WINDOWS932", or 0.
int WindowsNumber(const std::string& folded) {
  std::string_view digits(folded);
  for (std::string_view prefix : {"WINDOWS", "CP"}) {
    if (digits.substr(0, prefix.size()) == prefix) digits.remove_prefix(prefix.size());
  }
  // The limit of five digits also keeps the sum below from overflowing an int.
  if (digits.empty() || digits.size() > 5) return 0;
  int number = 0;
  for (char c : digits) {
    if (c < '0' || c > '9') return 0;
    number = number * 10 + (c - '0');
  }
  return number;
}

}  // namespace

std::string CharsetLabel(std::string_view code_page_name) {
  const std::string folded = Folded(code_page_name);
  if (folded == "UTF8") return "UTF-8";
  if (folded == "SHIFTJIS" || folded == "SJIS" || folded == "WINDOWS31J" || folded == "MSKANJI") {
    return "Shift_JIS";
  }
  static constexpr std::array<std::pair<int, const char*>, 6> kNamed = {{
      {932, "Shift_JIS"},
      {936, "GBK"},
      {949, "EUC-KR"},
      {950, "Big5"},
      {20932, "EUC-JP"},
      {65001, "UTF-8"},
  }};
  // A name that is no number gives 0, which matches no entry or range below, so it reaches the
  // last return unchanged.
  const int number = WindowsNumber(folded);
  for (const auto& [known, label] : kNamed) {
    if (number == known) return label;
  }
  if (number == 874 || (number >= 1250 && number <= 1258)) {
    return "windows-" + std::to_string(number);
  }
  // Maps 28591 to ISO-8859-1 and 28605 to ISO-8859-15.
  if (number >= 28591 && number <= 28605) return "ISO-8859-" + std::to_string(number - 28590);
  return std::string(code_page_name);
}

std::string SourceTitle(std::string_view source_path) {
  const size_t slash = source_path.find_last_of("/\\");
  const std::string_view name =
      slash == std::string_view::npos ? source_path : source_path.substr(slash + 1);
  // A path that ends in a separator leaves no name, so the whole path becomes the title.
  return std::string(name.empty() ? source_path : name);
}

void WriteHtmlHead(PageWriter& page, std::string_view title) {
  std::string charset = "<meta charset=\"";
  AppendHtmlAttribute(CharsetLabel(page.code_page_name()), charset);
  charset.append("\">");
  // The charset goes out before the title, whose text may hold characters that need it to be
  // decoded.
  page.Line(charset);
  std::string line = "<title>";
  AppendHtmlText(title, line);
  line.append("</title>");
  page.Line(line);
}

void WriteLinkStyle(PageWriter& page) {
  page.Line(
      "<style>a {text-decoration:none;} a:hover "
      "{text-decoration:underline;text-underline-position:under;}</style>");
}

}  // namespace brenok
