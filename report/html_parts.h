#ifndef BRENOK_REPORT_HTML_PARTS_H_
#define BRENOK_REPORT_HTML_PARTS_H_

#include <functional>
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

// The frameset page of a page set, titled `title`: the index page in the
// left frame "menu", 200 pixels wide, the source page in the frame "main".
// The two frame sources are the place's names for the pages
// (ReportPlace::FrameSource), escaped here for the quoted attribute.
void WriteFramesetPage(std::string_view title, const std::string& index_source,
                       const std::string& main_source, PageWriter& page);

// The start of an all-open single page and of an index page: "<html>",
// the head (WriteHtmlHead, titled by the source's name, and the link style),
// what `before_body` writes, "<body><pre>", "【ファイル名】", the path line,
// "【関数一覧】", the index lines and "<br>".
void WriteHeadAndIndex(std::string_view source_path, const IndexTable& table,
                       std::string_view link_file, std::string_view tail, PageWriter& page,
                       const std::function<void(PageWriter&)>& before_body);

// The index page of a page set: file name, function index linked into the
// source page named `link_file`, no source lines.
void WriteIndexPage(std::string_view source_path, const IndexTable& table,
                    std::string_view link_file, PageWriter& page);

// Writes a page set and asks `place` to open it: creates the frameset, the
// index and the source page, in this order; writes and closes each in the
// same order; then, when every page was created and written whole, opens
// the frameset page (with the configured browser).
// The source page is "<html>", the head, what `before_body` writes (the collapsible
// report's scripts), "<body><pre>", "【ソース】", what `source_lines`
// writes, 67 "<br>" lines, "</pre></body>" and "</html>". Each step is
// guarded on its own. Returns true when every page was created and written.
bool WritePageSet(std::string_view source_path, const IndexTable& table, ReportPlace& place,
                  CodePage& code_page, Feedback& feedback,
                  const std::function<void(PageWriter&)>& before_body,
                  const std::function<void(PageWriter&)>& source_lines);

}  // namespace brenok

#endif  // BRENOK_REPORT_HTML_PARTS_H_
