#ifndef BRENOK_PROJECT_PAGE_NAMES_H_
#define BRENOK_PROJECT_PAGE_NAMES_H_

#include <string>
#include <string_view>
#include <vector>

#include "analysis/options.h"
#include "report/report_page.h"

namespace brenok {

// The names of the pages written into a folder, for the reports of files
// named on the command line and for a project report alike. The pages of
// the report of "dir/x.c" are "x.c" + extension, or for a page set "x.c.htm"
// (the frameset), "x.c.index.htm" and "x.c.source.htm"; a report whose names
// are taken takes "x.c-2", "x.c-3", ... for all its pages.

// The name part of a report's pages for `source_path`: its file name with
// the characters that would change the meaning of a link to the page ('#',
// '?', '%', ':', '\', control characters) replaced by '_'; "report" when
// it has none.
std::string ReportStem(std::string_view source_path);

// The file name of the page of `role` of the report named `stem`, numbered
// `number` (1: no number), ending in `extension` (".htm", ".txt").
std::string PageName(std::string_view stem, int number, PageRole role, std::string_view extension);

// The number of `name` as a PageName of `stem`, `role` and `extension`
// (1 for the name without a number); 0 when it is none of them.
int PageNumber(std::string_view name, std::string_view stem, PageRole role,
               std::string_view extension);

// True when the options ask for the text form (the text and clipboard
// targets); false for the HTML forms.
bool IsTextForm(const Options& options);
// True when the options ask for a page set (frameset, index and source).
bool IsPageSet(const Options& options);

// The page names of one report below `folder` ("" or ending in '/') for a
// source named `name`, numbered `number` (1: no number), in the order
// frameset or single page, index page, source page.
std::vector<std::string> ReportPageNames(const std::string& folder, const std::string& name,
                                         int number, const Options& options);

// The folder part of a page's name relative to the output folder
// ("sub/x.c.htm" -> "sub/"), "" or ending in '/'.
std::string_view FolderOf(std::string_view relative);

// The project page: "index.txt" for the text form, else "index.htm".
std::string ProjectPageName(const Options& options);
// The project page's name in the other forms, which a run removes when it
// takes over a folder whose reports were made in them.
std::string OtherProjectPageName(const Options& options);

}  // namespace brenok

#endif  // BRENOK_PROJECT_PAGE_NAMES_H_
