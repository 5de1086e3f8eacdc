#include "report/project_page.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <numeric>
#include <string_view>

#include "analysis/function_anchor.h"
#include "analysis/html_escape.h"
#include "analysis/source_language.h"
#include "analysis/text_rules.h"
#include "platform/ascii_text.h"
#include "platform/utf8.h"
#include "report/html_head.h"
#include "report/line_links.h"
#include "report/link_names.h"
#include "report/name_search.h"
#include "report/utf16_text.h"

namespace brenok {
namespace {

// One cell of an aligned table: its text, and in HTML the link it carries
// and the link's title.
struct Cell {
  std::string text;
  std::string link;    // URL text; empty: no link
  std::string title;   // empty: none
  bool right = false;  // aligned to the right of its column
};
using Row = std::vector<Cell>;

// The rows of a table, made one at a time: `fill(i, row)` gives row i
// (the heading is row 0), so that the tens of thousands of rows of a large
// tree's function index are never all held as cells.
struct TableRows {
  size_t count = 0;
  std::function<void(size_t, Row&)> fill;
};

constexpr size_t kColumnGap = 2;
// The widest a column is padded to: in the file table (paths), and in the
// function index, whose tens of thousands of rows would otherwise all take
// the width of the longest name or type.
constexpr size_t kWidestPath = 80;
constexpr size_t kWidestName = 32;

// The columns a text takes in a fixed-width font: two for the wide and
// full-width characters of East Asian scripts, one for the others, so that
// the columns line up on screen whatever the names hold.
size_t DisplayWidth(std::string_view utf8) {
  if (IsAscii(utf8)) return utf8.size();
  const std::u16string units = ToUtf16(utf8);
  size_t width = 0;
  for (size_t i = 0; i < units.size(); ++i) {
    char32_t c = units[i];
    if (c >= 0xD800 && c < 0xDC00 && i + 1 < units.size()) {
      c = 0x10000 + ((c - 0xD800) << 10) + (units[++i] - 0xDC00);
    }
    const bool wide = (c >= 0x1100 && c <= 0x115F) || (c >= 0x2E80 && c <= 0xA4CF) ||
                      (c >= 0xAC00 && c <= 0xD7A3) || (c >= 0xF900 && c <= 0xFAFF) ||
                      (c >= 0xFE30 && c <= 0xFE4F) || (c >= 0xFF00 && c <= 0xFF60) ||
                      (c >= 0xFFE0 && c <= 0xFFE6) || (c >= 0x20000 && c <= 0x3FFFD);
    width += wide ? 2 : 1;
  }
  return width;
}

// Each column's width: that of its widest cell on screen, but at most
// `most`.
std::vector<size_t> ColumnWidths(const TableRows& rows, size_t most) {
  std::vector<size_t> widths;
  Row row;
  for (size_t r = 0; r < rows.count; ++r) {
    rows.fill(r, row);
    if (widths.size() < row.size()) widths.resize(row.size(), 0);
    for (size_t i = 0; i < row.size(); ++i) {
      widths[i] = std::max(widths[i], std::min(DisplayWidth(row[i].text), most));
    }
  }
  return widths;
}

// A cell's text, in HTML escaped and inside its link when it has one.
void AppendCellText(const Cell& cell, bool html, std::string& line) {
  if (!html) {
    line.append(cell.text);
    return;
  }
  if (cell.link.empty()) {
    AppendHtmlText(cell.text, line);
    return;
  }
  line.append("<a href='");
  AppendHtmlAttribute(cell.link, line);
  if (!cell.title.empty()) {
    line.append("' title='");
    AppendHtmlAttribute(cell.title, line);
  }
  line.append("'>");
  AppendHtmlText(cell.text, line);
  line.append("</a>");
}

// Writes `rows` as lines whose cells form columns: each column as wide as
// its widest cell on screen, but at most `most` (a longer cell pushes the
// rest of its row to the right), two blanks apart; the last column is not
// padded on the right.
void WriteTable(const TableRows& rows, size_t most, bool html, PageWriter& page) {
  const std::vector<size_t> widths = ColumnWidths(rows, most);
  std::string line;
  Row row;
  for (size_t r = 0; r < rows.count; ++r) {
    rows.fill(r, row);
    line.clear();
    for (size_t i = 0; i < row.size(); ++i) {
      const Cell& cell = row[i];
      const size_t padding = widths[i] - std::min(widths[i], DisplayWidth(cell.text));
      if (cell.right) line.append(padding, ' ');
      AppendCellText(cell, html, line);
      if (i + 1 < row.size()) {
        if (!cell.right) line.append(padding, ' ');
        line.append(kColumnGap, ' ');
      }
    }
    page.Line(line);
  }
}

void SetCell(Cell& cell, std::string_view text, bool right = false) {
  cell.text.assign(text);
  cell.link.clear();
  cell.title.clear();
  cell.right = right;
}

std::string LanguageName(const std::string& language) { return IsJava(language) ? "Java" : "C"; }

TableRows FileRows(const ProjectPage& project) {
  return {project.files.size() + 1, [&project](size_t r, Row& row) {
            row.resize(5);
            if (r == 0) {
              SetCell(row[0], "ファイル");
              SetCell(row[1], "言語");
              SetCell(row[2], "行数", true);
              SetCell(row[3], "関数", true);
              SetCell(row[4], "深さ", true);
              return;
            }
            const FileSummary& file = project.files[r - 1];
            SetCell(row[0], file.relative);
            row[0].link = RelativeLink(file.report_page);
            SetCell(row[1], LanguageName(file.language));
            SetCell(row[2], std::to_string(file.lines), true);
            SetCell(row[3], std::to_string(file.functions.size()), true);
            SetCell(row[4], std::to_string(file.deepest), true);
          }};
}

TableRows ProblemRows(const ProjectPage& project) {
  return {project.problems.size(), [&project](size_t r, Row& row) {
            row.resize(2);
            SetCell(row[0], project.problems[r].path);
            SetCell(row[1], project.problems[r].reason);
          }};
}

// Compares an ASCII text with a text in UTF-16 code unit by code unit.
int CompareAsciiWithUtf16(std::string_view ascii, std::u16string_view utf16) {
  const size_t common = std::min(ascii.size(), utf16.size());
  for (size_t i = 0; i < common; ++i) {
    const char16_t unit = static_cast<unsigned char>(ascii[i]);
    if (unit != utf16[i]) return unit < utf16[i] ? -1 : 1;
  }
  return ascii.size() < utf16.size() ? -1 : ascii.size() > utf16.size() ? 1 : 0;
}

// One entry of the function index: the function and the index of its file
// in ProjectPage::files.
struct IndexEntry {
  const ProjectFunction* function;
  uint32_t file;
  bool ascii;  // the name is ASCII; else `key` holds it in UTF-16
  std::u16string key;
};

// Every function of the project, sorted by name in the order of its UTF-16
// code units (as --sort sorts), then by path, then in the order of the
// files and functions.
std::vector<IndexEntry> SortedFunctions(const ProjectPage& project) {
  std::vector<IndexEntry> entries;
  size_t count = 0;
  for (const FileSummary& file : project.files) count += file.functions.size();
  entries.reserve(count);
  for (size_t f = 0; f < project.files.size(); ++f) {
    for (const ProjectFunction& function : project.files[f].functions) {
      const bool ascii = IsAscii(function.name);
      entries.push_back(
          {&function, static_cast<uint32_t>(f), ascii, ascii ? u"" : ToUtf16(function.name)});
    }
  }
  const auto compare_names = [](const IndexEntry& a, const IndexEntry& b) {
    if (a.ascii && b.ascii) return a.function->name.compare(b.function->name);
    if (a.ascii) return CompareAsciiWithUtf16(a.function->name, b.key);
    if (b.ascii) return -CompareAsciiWithUtf16(b.function->name, a.key);
    return a.key.compare(b.key);
  };
  std::sort(entries.begin(), entries.end(), [&](const IndexEntry& a, const IndexEntry& b) {
    if (const int order = compare_names(a, b); order != 0) return order < 0;
    if (a.file != b.file) {
      const int order = project.files[a.file].relative.compare(project.files[b.file].relative);
      if (order != 0) return order < 0;
      return a.file < b.file;  // the same path twice: table order
    }
    return a.function->number < b.function->number;
  });
  return entries;
}

// True when the index leads to definitions and uses: it then has a column
// of the uses.
bool HasCrossReferences(const ProjectPage& project) {
  for (const FileSummary& file : project.files) {
    for (const ProjectFunction& function : file.functions) {
      if (!function.definition_href.empty() || !function.uses_href.empty()) return true;
    }
  }
  return false;
}

// The name cell of an entry: linked to its definition's line when the
// cross-references give it, else to its anchor in its file's report (to
// the page alone when the report has no anchor for it).
void SetNameCell(const ProjectFunction& function, const std::string& file_link, Cell& cell) {
  SetCell(cell, function.name);
  if (!function.definition_href.empty()) {
    cell.link = function.definition_href;
    cell.title = function.definition_title;
  } else if (function.anchored) {
    cell.link = file_link + "#" + FunctionAnchorName(function.number, function.name);
  } else {
    cell.link = file_link;
  }
}

// The function index: "関数", in HTML with cross-references "参照" (the
// count of uses, linking to their list), "型", "ファイル".
TableRows FunctionRows(const ProjectPage& project, const std::vector<IndexEntry>& entries,
                       const std::vector<std::string>& file_links, bool html) {
  const bool uses = html && HasCrossReferences(project);
  return {entries.size() + 1, [&project, &entries, &file_links, uses](size_t r, Row& row) {
            row.resize(uses ? 4 : 3);
            Cell* cell = row.data();
            if (r == 0) {
              SetCell(*cell++, "関数");
              if (uses) SetCell(*cell++, "参照", true);
              SetCell(*cell++, "型");
              SetCell(*cell, "ファイル");
              return;
            }
            const IndexEntry& entry = entries[r - 1];
            const ProjectFunction& function = *entry.function;
            SetNameCell(function, file_links[entry.file], *cell++);
            if (uses) {
              Cell& count = *cell++;
              SetCell(count, function.uses == 0 ? "" : std::to_string(function.uses), true);
              count.link = function.uses_href;
              if (!count.link.empty()) count.title = UsesTitle(function.uses);
            }
            SetCell(*cell++, function.type);
            SetCell(*cell, project.files[entry.file].relative);
          }};
}

// The function index as WriteTable writes it; the link to each file's page
// is made once.
void WriteFunctionTable(const ProjectPage& project, bool html, PageWriter& page) {
  const std::vector<IndexEntry> entries = SortedFunctions(project);
  std::vector<std::string> file_links(project.files.size());
  if (html) {
    for (size_t f = 0; f < file_links.size(); ++f) {
      file_links[f] = RelativeLink(project.files[f].anchor_page);
    }
  }
  WriteTable(FunctionRows(project, entries, file_links, html), kWidestName, html, page);
}

}  // namespace

FileSummary SummariseResult(const AnalysisResult& result, const std::string& relative, bool plain) {
  FileSummary summary;
  summary.relative = relative;
  summary.language = result.Language;
  summary.lines = result.ReportLineCount;
  summary.deepest = result.DeepestDepth;
  summary.functions.reserve(result.FunctionList.size());
  int number = 0;
  for (const std::string& entry : result.FunctionList) {
    const TypeAndName parts = SplitTypeAndName(entry);
    ProjectFunction function;
    function.number = ++number;
    function.name = std::string(TrimBlanks(parts.name));
    function.type = std::string(TrimBlanks(parts.type));
    // HTML: where the analysis placed its anchor.
    function.anchored =
        plain || (static_cast<size_t>(number - 1) < result.FunctionAnchored.size() &&
                  result.FunctionAnchored[number - 1]);
    summary.functions.push_back(std::move(function));
  }
  return summary;
}

void WriteProjectPageHtml(const ProjectPage& project, PageWriter& page) {
  page.Line("<html>");
  WriteHtmlHead(page, project.title.empty() ? project.tree_name : project.title);
  WriteLinkStyle(page);
  page.Line("<body><pre>");
  if (!project.name_search.empty()) WriteNameSearchBlock(project.name_search, page);
  page.Line("【プロジェクト】");
  page.Line(EscapeHtmlText(project.tree_name) + "<br>");
  page.Line("【オプション】");
  page.Line(EscapeHtmlText(project.options_text) + "<br>");
  page.Line("【ファイル一覧】");
  WriteTable(FileRows(project), kWidestPath, true, page);
  page.Line("<br>");
  page.Line("【関数一覧】");
  WriteFunctionTable(project, true, page);
  if (!project.problems.empty()) {
    page.Line("<br>");
    page.Line("【処理できなかったファイル】");
    WriteTable(ProblemRows(project), kWidestPath, true, page);
  }
  page.Line("</pre></body>");
  page.Line("</html>");
}

void WriteProjectPageText(const ProjectPage& project, PageWriter& page) {
  page.Line("【プロジェクト】");
  page.Line(project.tree_name);
  page.Line("");
  page.Line("【オプション】");
  page.Line(project.options_text);
  page.Line("");
  page.Line("【ファイル一覧】");
  WriteTable(FileRows(project), kWidestPath, false, page);
  page.Line("");
  page.Line("【関数一覧】");
  WriteFunctionTable(project, false, page);
  if (!project.problems.empty()) {
    page.Line("");
    page.Line("【処理できなかったファイル】");
    WriteTable(ProblemRows(project), kWidestPath, false, page);
  }
}

}  // namespace brenok
