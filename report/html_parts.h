#ifndef BRENOK_REPORT_HTML_PARTS_H_
#define BRENOK_REPORT_HTML_PARTS_H_

#include <string>
#include <string_view>

#include "report/index_table.h"
#include "report/report_page.h"

namespace brenok {

// Pieces shared by the two HTML reports (all levels open, and collapsible).

// The link tail of an index line on a single page, and on the index page
// of a page set (links there show their function in the frame "main").
inline constexpr std::string_view kSinglePageLinkTail = "' >";
inline constexpr std::string_view kPageSetLinkTail = "' target='main'>";

// "<a href='" + F + "#" + k + name + tail + aligned index text + "</a>"
// for `row`, F being `link_file`, the bare file name of the page that holds
// the source lines. The target is escaped for a quoted attribute exactly as
// the analysis escapes its anchor names, so the link reaches the anchor
// "<a name='" + k + name + "'></a>"; the link text is escaped HTML text.
std::string IndexLine(const IndexRow& row, std::string_view link_file, std::string_view tail);

// One index line per row of `table`, in table order.
void WriteIndexLines(const IndexTable& table, std::string_view link_file, std::string_view tail,
                     PageWriter& page);

// The source path as escaped HTML text followed directly by `ending`, the
// line after "【ファイル名】".
std::string PathLine(std::string_view source_path, std::string_view ending = "<br><br><br>");

// The frameset page of a page set: the index page in the left frame "menu",
// 200 pixels wide, the source page in the frame "main". Both pages are
// named by their full paths, escaped for the quoted attribute.
void WriteFramesetPage(const std::string& index_page_path, const std::string& source_page_path,
                       PageWriter& page);

// The start of an all-open single page and of an index page: "<html>",
// "<body><pre>", "【ファイル名】", the path line, "【関数一覧】", the index
// lines and "<br>".
void WriteHeadAndIndex(std::string_view source_path, const IndexTable& table,
                       std::string_view link_file, std::string_view tail, PageWriter& page);

// The index page of a page set: file name, function index linked into the
// source page named `link_file`, no source lines.
void WriteIndexPage(std::string_view source_path, const IndexTable& table,
                    std::string_view link_file, PageWriter& page);

}  // namespace brenok

#endif  // BRENOK_REPORT_HTML_PARTS_H_
