#include "report/html_parts.h"

#include <string>

#include "analysis/guarded.h"
#include "analysis/html_escape.h"
#include "report/html_head.h"

namespace brenok {
namespace {

constexpr int kTrailingBreaks = 67;  // room below the last line of a source page

// The page is declared outside the guarded step, so a default Page is returned when creation does
// not finish.
ReportPlace::Page CreateHtmlPage(ReportPlace& place, PageRole role, Feedback& feedback) {
  ReportPlace::Page page;
  Guarded(feedback, "create page", [&] { page = place.CreatePage(".htm", role); });
  return page;
}

}  // namespace

namespace {

// "<a href='" + F + "#", F being `link_file` escaped: the same for every
// line of an index.
std::string IndexLinkStart(std::string_view link_file) {
  std::string start = "<a href='";
  AppendHtmlAttribute(link_file, start);
  start.push_back('#');
  return start;
}

// Appends the index line of `row` after `link_start` to `line`. The anchor
// name is the row's number and name, as FunctionAnchorName makes it: its
// digits need no escaping, so the name is escaped after them.
void AppendIndexLine(const IndexRow& row, std::string_view link_start, std::string_view tail,
                     std::string& line) {
  line.append(link_start);
  line.append(std::to_string(row.number));
  AppendHtmlAttribute(row.name, line);
  line.append(tail);
  AppendHtmlText(row.aligned(), line);
  line.append("</a>");
}

}  // namespace

std::string IndexLine(const IndexRow& row, std::string_view link_file, std::string_view tail) {
  std::string line;
  AppendIndexLine(row, IndexLinkStart(link_file), tail, line);
  return line;
}

void WriteIndexLines(const IndexTable& table, std::string_view link_file, std::string_view tail,
                     PageWriter& page) {
  const std::string link_start = IndexLinkStart(link_file);
  std::string line;  // one buffer for every line
  for (const IndexRow& row : table.rows) {
    line.clear();
    AppendIndexLine(row, link_start, tail, line);
    page.Line(line);
  }
}

// Only the path is escaped; `ending` is markup and goes in as given.
std::string PathLine(std::string_view source_path, std::string_view ending) {
  std::string line = EscapeHtmlText(source_path);
  line.append(ending);
  return line;
}

void WriteFramesetPage(std::string_view title, const std::string& index_source,
                       const std::string& main_source, PageWriter& page) {
  page.Line("<HTML>");
  WriteHtmlHead(page, title);
  page.Line("<FRAMESET COLS=\"200,*\" FRAMEBORDER=yes BORDER=1 FRAMESPACING=1>");
  page.Line("<FRAME SRC=\"" + EscapeHtmlAttribute(index_source) +
            "\" NAME=\"menu\" MERGINHIGHT=0 MERGINWIDTH=0>");
  page.Line("<FRAME SRC=\"" + EscapeHtmlAttribute(main_source) + "\" NAME=\"main\">");
  page.Line("</FRAMESET><HTML>");
}

void WriteHeadAndIndex(std::string_view source_path, const IndexTable& table,
                       std::string_view link_file, std::string_view tail, PageWriter& page,
                       const std::function<void(PageWriter&)>& before_body) {
  page.Line("<html>");
  WriteHtmlHead(page, SourceTitle(source_path));
  WriteLinkStyle(page);
  before_body(page);
  page.Line("<body><pre>");
  page.Line("【ファイル名】");
  page.Line(PathLine(source_path));
  page.Line("【関数一覧】");
  WriteIndexLines(table, link_file, tail, page);
  page.Line("<br>");
}

void WriteIndexPage(std::string_view source_path, const IndexTable& table,
                    std::string_view link_file, PageWriter& page) {
  WriteHeadAndIndex(source_path, table, link_file, kPageSetLinkTail, page, [](PageWriter&) {});
  page.Line("</pre></body>");
  page.Line("</html>");
}

bool WritePageSet(std::string_view source_path, const IndexTable& table, ReportPlace& place,
                  CodePage& code_page, Feedback& feedback,
                  const std::function<void(PageWriter&)>& before_body,
                  const std::function<void(PageWriter&)>& source_lines) {
  ReportPlace::Page frameset = CreateHtmlPage(place, PageRole::kFrameset, feedback);
  ReportPlace::Page index = CreateHtmlPage(place, PageRole::kIndex, feedback);
  ReportPlace::Page source = CreateHtmlPage(place, PageRole::kSource, feedback);

  std::string index_source;
  std::string main_source;
  Guarded(feedback, "frame sources", [&] {
    index_source = place.FrameSource(index.path);
    main_source = place.FrameSource(source.path);
  });
  bool written = WritePage(frameset, code_page, feedback, [&](PageWriter& out) {
    WriteFramesetPage(SourceTitle(source_path), index_source, main_source, out);
  });
  std::string link_file;
  Guarded(feedback, "link file", [&] { link_file = place.FileNameOf(source.path); });
  written &= WritePage(index, code_page, feedback, [&](PageWriter& out) {
    WriteIndexPage(source_path, table, link_file, out);
  });
  written &= WritePage(source, code_page, feedback, [&](PageWriter& out) {
    out.Line("<html>");
    WriteHtmlHead(out, SourceTitle(source_path));
    before_body(out);
    out.Line("<body><pre>");
    out.Line("【ソース】");
    source_lines(out);
    for (int i = 0; i < kTrailingBreaks; ++i) out.Line("<br>");
    out.Line("</pre></body>");
    out.Line("</html>");
  });
  if (written) Guarded(feedback, "open report", [&] { place.OpenReport(frameset.path, true); });
  return written;
}

}  // namespace brenok
