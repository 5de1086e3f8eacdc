#include "report/project_page.h"

#include <algorithm>
#include <cstdint>
#include <numeric>
#include <string_view>

#include "analysis/html_escape.h"
#include "platform/ascii_text.h"
#include "platform/utf8.h"
#include "report/html_head.h"
#include "report/link_names.h"
#include "report/name_search.h"
#include "report/utf16_text.h"

namespace brenok {
namespace {

// One cell of an aligned table: its text, and the link it carries in HTML.
struct Cell {
  std::string text;
  std::string link;    // URL text; empty: no link
  bool right = false;  // aligned to the right of its column
  size_t width = 0;    // of the text on screen
};
using Row = std::vector<Cell>;

size_t DisplayWidth(std::string_view utf8);

Cell Left(std::string text, std::string link = {}) {
  const size_t width = DisplayWidth(text);
  return Cell{std::move(text), std::move(link), false, width};
}
Cell Right(std::string text) {
  const size_t width = DisplayWidth(text);
  return Cell{std::move(text), {}, true, width};
}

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

// Writes `rows` as lines whose cells form columns: each column as wide as
// its widest cell on screen, but at most `most` (a longer cell pushes the
// rest of its row to the right), two blanks apart; the last column is not
// padded on the right.
void WriteTable(const std::vector<Row>& rows, size_t most, bool html, PageWriter& page) {
  std::vector<size_t> widths;
  for (const Row& row : rows) {
    if (widths.size() < row.size()) widths.resize(row.size(), 0);
    for (size_t i = 0; i < row.size(); ++i) {
      widths[i] = std::max(widths[i], std::min(row[i].width, most));
    }
  }
  std::string line;
  for (const Row& row : rows) {
    line.clear();
    for (size_t i = 0; i < row.size(); ++i) {
      const Cell& cell = row[i];
      const size_t padding = widths[i] - std::min(widths[i], cell.width);
      if (cell.right) line.append(padding, ' ');
      if (html && !cell.link.empty()) {
        line.append("<a href='");
        AppendHtmlAttribute(cell.link, line);
        line.append("'>");
        AppendHtmlText(cell.text, line);
        line.append("</a>");
      } else if (html) {
        AppendHtmlText(cell.text, line);
      } else {
        line.append(cell.text);
      }
      if (i + 1 < row.size()) {
        if (!cell.right) line.append(padding, ' ');
        line.append(kColumnGap, ' ');
      }
    }
    page.Line(line);
  }
}

std::string LanguageName(const std::string& language) { return language == "J" ? "Java" : "C"; }

std::vector<Row> FileRows(const ProjectPage& project) {
  std::vector<Row> rows;
  rows.reserve(project.files.size() + 1);
  rows.push_back({Left("ファイル"), Left("言語"), Right("行数"), Right("関数"), Right("深さ")});
  for (const FileSummary& file : project.files) {
    rows.push_back({Left(file.relative, RelativeLink(file.report_page)),
                    Left(LanguageName(file.language)), Right(std::to_string(file.lines)),
                    Right(std::to_string(file.functions.size())),
                    Right(std::to_string(file.deepest))});
  }
  return rows;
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

// The function index, written as WriteTable writes its rows: the name
// (linking to the function), its type and its file, sorted by name in the
// order of its UTF-16 code units (as --sort sorts), then by path, then in
// the order of the files and functions. The tens of thousands of rows of a
// large tree are written straight from the summaries, with no row or cell
// made for them.
void WriteFunctionTable(const ProjectPage& project, bool html, PageWriter& page) {
  struct Entry {
    const ProjectFunction* function;
    uint32_t file;  // index in project.files
    bool ascii;     // the name is ASCII; else `key` holds it in UTF-16
    std::u16string key;
  };
  std::vector<Entry> entries;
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
  const auto compare_names = [](const Entry& a, const Entry& b) {
    if (a.ascii && b.ascii) return a.function->name.compare(b.function->name);
    if (a.ascii) return CompareAsciiWithUtf16(a.function->name, b.key);
    if (b.ascii) return -CompareAsciiWithUtf16(b.function->name, a.key);
    return a.key.compare(b.key);
  };
  std::sort(entries.begin(), entries.end(), [&](const Entry& a, const Entry& b) {
    if (const int order = compare_names(a, b); order != 0) return order < 0;
    if (a.file != b.file) {
      const int order = project.files[a.file].relative.compare(project.files[b.file].relative);
      if (order != 0) return order < 0;
      return a.file < b.file;  // the same path twice: table order
    }
    return a.function->number < b.function->number;
  });

  // The link to each file's page, once.
  std::vector<std::string> links(html ? project.files.size() : 0);
  for (size_t f = 0; f < links.size(); ++f) links[f] = RelativeLink(project.files[f].anchor_page);
  const std::string_view heads[] = {"関数", "型", "ファイル"};
  size_t widths[2] = {std::min(DisplayWidth(heads[0]), kWidestName),
                      std::min(DisplayWidth(heads[1]), kWidestName)};
  std::vector<size_t> name_widths(entries.size());
  std::vector<size_t> type_widths(entries.size());
  for (size_t i = 0; i < entries.size(); ++i) {
    name_widths[i] = DisplayWidth(entries[i].function->name);
    type_widths[i] = DisplayWidth(entries[i].function->type);
    widths[0] = std::max(widths[0], std::min(name_widths[i], kWidestName));
    widths[1] = std::max(widths[1], std::min(type_widths[i], kWidestName));
  }
  std::string line;
  const auto pad = [&](size_t column, size_t width) {
    line.append(widths[column] - std::min(widths[column], width) + kColumnGap, ' ');
  };
  line.clear();
  for (size_t column = 0; column < 3; ++column) {
    if (html) {
      AppendHtmlText(heads[column], line);
    } else {
      line.append(heads[column]);
    }
    if (column < 2) pad(column, DisplayWidth(heads[column]));
  }
  page.Line(line);
  for (size_t i = 0; i < entries.size(); ++i) {
    const ProjectFunction& function = *entries[i].function;
    const FileSummary& file = project.files[entries[i].file];
    line.clear();
    if (html) {
      const std::string& link = links[entries[i].file];
      if (link.empty() && !function.anchored) {
        AppendHtmlText(function.name, line);
      } else {
        line.append("<a href='");
        AppendHtmlAttribute(link, line);
        if (function.anchored) {
          line.push_back('#');
          line.append(std::to_string(function.number));
          AppendHtmlAttribute(function.name, line);
        }
        line.append("'>");
        AppendHtmlText(function.name, line);
        line.append("</a>");
      }
      pad(0, name_widths[i]);
      AppendHtmlText(function.type, line);
      pad(1, type_widths[i]);
      AppendHtmlText(file.relative, line);
    } else {
      line.append(function.name);
      pad(0, name_widths[i]);
      line.append(function.type);
      pad(1, type_widths[i]);
      line.append(file.relative);
    }
    page.Line(line);
  }
}

std::vector<Row> ProblemRows(const ProjectPage& project) {
  std::vector<Row> rows;
  for (const ProjectProblem& problem : project.problems) {
    rows.push_back({Left(problem.path), Left(problem.reason)});
  }
  return rows;
}

}  // namespace

FileSummary SummariseResult(const AnalysisResult& result, const std::string& relative, int plain) {
  FileSummary summary;
  summary.relative = relative;
  summary.language = result.Language;
  summary.lines = result.ReportLineCount;
  summary.deepest = result.DeepestDepth;
  summary.functions.reserve(result.FunctionList.size());
  int number = 0;
  for (const std::string& entry : result.FunctionList) {
    const std::string_view text(entry);
    const size_t blank = text.rfind(' ');
    ProjectFunction function;
    function.number = ++number;
    function.name = std::string(TrimBlanks(blank == text.npos ? text : text.substr(blank + 1)));
    if (blank != text.npos) function.type = std::string(TrimBlanks(text.substr(0, blank)));
    function.anchored = plain != 0;  // HTML: as the anchors below show
    summary.functions.push_back(std::move(function));
  }
  if (plain != 0) return summary;
  // The anchors "<a name='" + k + name + "'></a>" that the analysis placed.
  constexpr std::string_view kAnchor = "<a name='";
  for (size_t i = 0; i < result.ReportLineCount && i < result.ReportLines.size(); ++i) {
    const std::string_view line = result.ReportLines[i];
    for (size_t at = line.find(kAnchor); at != line.npos; at = line.find(kAnchor, at + 1)) {
      size_t k = 0;
      size_t digit = at + kAnchor.size();
      for (; digit < line.size() && line[digit] >= '0' && line[digit] <= '9'; ++digit) {
        k = k * 10 + static_cast<size_t>(line[digit] - '0');
        if (k > summary.functions.size()) break;
      }
      if (k >= 1 && k <= summary.functions.size()) summary.functions[k - 1].anchored = true;
    }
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
