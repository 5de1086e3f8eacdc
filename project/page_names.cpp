/*
 * Builds the names of report pages and reads the number back out of them. A source path becomes a
 * stem through ReportStem, and PageName adds the number, the role's suffix and the extension.
 * PageNumber undoes PageName, so a change to how one writes the number must be made in the other
 * too. The options choose between text, a single HTML page and a page set.
 */
#include "project/page_names.h"

#include "platform/path_names.h"

namespace brenok {
namespace {

constexpr char kHtmlProjectPage[] = "index.htm";
constexpr char kTextProjectPage[] = "index.txt";

// The single report page and the frameset both get no suffix, so they share one name, such as
// "x.c.htm".
std::string_view RoleSuffix(PageRole role) {
  switch (role) {
    case PageRole::kIndex:
      return ".index";
    case PageRole::kSource:
      return ".source";
    default:
      return "";
  }
}

}  // namespace

std::string ReportStem(std::string_view source_path) {
  std::string stem(LastName(source_path));
  for (char& c : stem) {
    // As a signed char, a UTF-8 byte above 0x7F would be negative and pass for a control
    // character.
    const unsigned char u = static_cast<unsigned char>(c);
    if (u < 0x20 || u == 0x7F || c == '#' || c == '?' || c == '%' || c == ':' || c == '\\') {
      c = '_';
    }
  }
  if (stem.empty() || stem == "." || stem == "..") stem = "report";
  return stem;
}

std::string PageName(std::string_view stem, int number, PageRole role, std::string_view extension) {
  std::string name(stem);
  // Stem "x.c", number 2 and the index role with ".htm" give "x.c-2.index.htm".
  if (number > 1) {
    name.push_back('-');
    name.append(std::to_string(number));
  }
  name.append(RoleSuffix(role));
  name.append(extension);
  return name;
}

int PageNumber(std::string_view name, std::string_view stem, PageRole role,
               std::string_view extension) {
  const std::string end = std::string(RoleSuffix(role)) + std::string(extension);
  // The size test keeps stem and ending from overlapping: "a.htm" both starts with the stem
  // "a.htm" and ends in ".htm", yet is no page of it.
  if (name.size() < stem.size() + end.size() || !name.starts_with(stem) || !name.ends_with(end)) {
    return 0;
  }
  const std::string_view middle = name.substr(stem.size(), name.size() - stem.size() - end.size());
  if (middle.empty()) return 1;
  // "-N" with N above 1 and no leading zero, as PageName writes it.
  if (middle.size() < 2 || middle.size() > 10 || middle[0] != '-' || middle[1] == '0') return 0;
  // At most nine digits come this far, so the sum stays within a 32-bit int.
  int number = 0;
  for (char c : middle.substr(1)) {
    if (c < '0' || c > '9') return 0;
    number = number * 10 + (c - '0');
  }
  // "-1" is refused here, since PageName leaves the number 1 out.
  return number > 1 ? number : 0;
}

bool IsTextForm(const Options& options) { return PlainFor(options.Out); }
// The text form wins: Frame has no effect there.
bool IsPageSet(const Options& options) { return !IsTextForm(options) && options.Frame; }

std::vector<std::string> ReportPageNames(const std::string& folder, const std::string& name,
                                         int number, const Options& options) {
  const std::string stem = folder + ReportStem(name);
  if (IsTextForm(options)) return {PageName(stem, number, PageRole::kReport, ".txt")};
  if (!IsPageSet(options)) return {PageName(stem, number, PageRole::kReport, ".htm")};
  return {PageName(stem, number, PageRole::kFrameset, ".htm"),
          PageName(stem, number, PageRole::kIndex, ".htm"),
          PageName(stem, number, PageRole::kSource, ".htm")};
}

// The result points into `relative` and is valid only as long as that text.
std::string_view FolderOf(std::string_view relative) {
  const size_t slash = relative.rfind('/');
  return slash == std::string_view::npos ? std::string_view() : relative.substr(0, slash + 1);
}

std::string ProjectPageName(const Options& options) {
  return IsTextForm(options) ? kTextProjectPage : kHtmlProjectPage;
}

std::string OtherProjectPageName(const Options& options) {
  return IsTextForm(options) ? kHtmlProjectPage : kTextProjectPage;
}

}  // namespace brenok
