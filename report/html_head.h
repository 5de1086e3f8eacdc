#ifndef BRENOK_REPORT_HTML_HEAD_H_
#define BRENOK_REPORT_HTML_HEAD_H_

#include <string>
#include <string_view>

#include "report/report_page.h"

namespace brenok {

// The label under which browsers know the code page `code_page_name` (a
// name CodePage opens: "UTF-8", "CP932", "932", "EUC-JP", "ISO-8859-1" ...):
// "UTF-8", "Shift_JIS" for the Japanese code page, "windows-1252" and the
// like for the other numbered Windows code pages, and the name itself for
// the names that are labels already.
std::string CharsetLabel(std::string_view code_page_name);

// The title of the pages of a source's report: the file name that ends
// `source_path` (after its last '/' or '\'), or the whole path when that
// is empty.
std::string SourceTitle(std::string_view source_path);

// The two lines that follow "<html>" on every HTML page: the character set
// that `page` writes in, and `title` as escaped HTML text.
void WriteHtmlHead(PageWriter& page, std::string_view title);

// The style line of pages with links: links are not underlined, as on the
// collapsible page, since an underline hides the underscores of names such
// as cpu_pm_notify; under the mouse the underline runs below them.
void WriteLinkStyle(PageWriter& page);

}  // namespace brenok

#endif  // BRENOK_REPORT_HTML_HEAD_H_
