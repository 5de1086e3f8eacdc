#ifndef BRENOK_REPORT_PROJECT_PAGE_H_
#define BRENOK_REPORT_PROJECT_PAGE_H_

#include <cstddef>
#include <string>
#include <vector>

#include "analysis/analysis_result.h"
#include "report/report_page.h"

namespace brenok {

// The project page of a project report (the index of a whole source tree)
// and the small summary of each file it is built from: the page never needs
// a file's report lines, so a tree of any size is summarised in little
// memory.

// One function of a file's index.
struct ProjectFunction {
  std::string name;  // the text after the entry's last blank
  std::string type;  // the text before it, trimmed
  int number = 0;    // the entry's position in FunctionList, from 1
  // False when the report holds no anchor for it (a function that opens on
  // the first line): links then open the page at its top.
  bool anchored = true;
  // Its cross-references, links relative to the project page; empty when
  // the report has none. The name then links to the definition's line
  // (with the title `definition_title`) rather than to the anchor, and the
  // count of its uses links to their list (`uses_href`, empty when it has
  // no uses).
  std::string definition_href{};
  std::string definition_title{};
  std::string uses_href{};
  size_t uses = 0;
};

// What the project page shows of one reported file.
struct FileSummary {
  std::string relative;     // the source's path in the tree, '/' between folders
  std::string report_page;  // the page to open, relative to the project page
  std::string anchor_page;  // the page holding the function anchors, likewise
  std::string language;     // kLanguageC or kLanguageJava
  size_t lines = 0;
  int deepest = 0;                         // deepest nesting depth shown
  std::vector<ProjectFunction> functions;  // in FunctionList order
};

// The summary of an analysed file; the pages are left to the caller. With
// report lines in HTML form (`plain` false) it notes which functions have their
// anchor.
FileSummary SummariseResult(const AnalysisResult& result, const std::string& relative, bool plain);

// A file of the tree that got no report, and why (a short text).
struct ProjectProblem {
  std::string path;
  std::string reason;
};

struct ProjectPage {
  std::string tree_name;           // the folders and files the tree was made of
  std::string title;               // the page's title: the project's name
  std::string options_text;        // the options the reports were made with
  std::vector<FileSummary> files;  // in the order of the file table
  std::vector<ProjectProblem> problems;
  // The names script of the search (WriteNameSearchBlock), relative to the
  // page; empty: the page has no search.
  std::string name_search;
};

// Reasons shown for files without a report.
inline constexpr char kReasonRefused[] = "登録されていない拡張子です";
inline constexpr char kReasonNotRegular[] = "通常のファイルではありません";
inline constexpr char kReasonUnreadable[] = "読み込めません";
inline constexpr char kReasonTooLarge[] = "レポートが大きすぎます";
inline constexpr char kReasonUnwritten[] = "レポートを書き込めません";
inline constexpr char kReasonUnlisted[] = "フォルダを読めません";

// The project page as HTML, in the reports' plain style and without outside
// resources: "【プロジェクト】" and the tree's name, "【オプション】" and the
// options, "【ファイル一覧】" with one aligned row per file (path linking to
// its report, language, lines, functions, deepest nesting), "【関数一覧】"
// with every function of the project (name linking to its anchor in the
// file's report, type, file), sorted by name comparing UTF-16 code units as
// the sorted index does, then by path and by position in the file, and
// "【処理できなかったファイル】" with each problem and its reason when
// there are any. When any function has cross-references, the index has a
// column "参照" after the name: the count of the function's uses, linking
// to their list (not in the text form, which has no links). Columns are aligned on screen (East
// Asian wide characters count two), long names and types overflowing their column. Text is escaped;
// links are percent-encoded relative paths.
void WriteProjectPageHtml(const ProjectPage& project, PageWriter& page);

// The same tables as plain text, in the text report's style.
void WriteProjectPageText(const ProjectPage& project, PageWriter& page);

}  // namespace brenok

#endif  // BRENOK_REPORT_PROJECT_PAGE_H_
