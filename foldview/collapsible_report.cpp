#include "foldview/collapsible_report.h"

#include <optional>
#include <string>
#include <string_view>

#include "analysis/guarded.h"
#include "foldview/block_ids.h"
#include "foldview/page_script.h"
#include "report/html_parts.h"
#include "report/index_table.h"
#include "report/report_lines.h"

namespace brenok {
namespace {

constexpr int kTrailingBreaks = 67;  // room below the last line of a source page

// One page of the report while it is written. A page that could not be
// created writes nothing.
class OpenPage {
 public:
  OpenPage(ReportPlace& place, PageRole role, CodePage& code_page) {
    Guarded([&] { page_ = place.CreatePage(".htm", role); });
    if (page_.sink) writer_.emplace(*page_.sink, code_page);
  }
  const std::string& path() const { return page_.path; }

  // Runs `write` on the page's writer, then closes the page. Returns true
  // when the page exists and every write reached it.
  template <typename Write>
  bool WriteAndClose(Write&& write) {
    if (!writer_) return false;
    const bool ran = Guarded([&] { write(*writer_); });
    const bool finished = writer_->Finish();
    return ran && finished;
  }

 private:
  ReportPlace::Page page_;
  std::optional<PageWriter> writer_;
};

// Every report line and the empty entry after the last one, each as a block
// element, one after the other without a line break.
void WriteSourceBlocks(PageWriter& page, const AnalysisResult& result, Feedback& feedback) {
  const size_t count = result.ReportLineCount;
  BlockNumbering numbering;
  std::string id;
  std::string head;
  for (size_t i = 0; i <= count; ++i) {
    ShowWritingProgress(feedback, i, count);
    Guarded([&] {
      const std::string_view entry =
          i < result.ReportLines.size() ? result.ReportLines[i] : std::string_view();
      const int level = numbering.Next(entry, id);
      if (level > 0) {
        head.assign("<DIV class=\"ex");
        head.append(std::to_string(level));
        head.append("\" id=\"");
        head.append(id);
        head.append("\">");
        page.Text(head);
      } else {
        page.Text("<DIV>");
      }
      page.Text(entry);
      page.Text("</DIV>");
    });
    feedback.LetEventsRun();
  }
}

void WriteScripts(PageWriter& page, const AnalysisResult& result) {
  WriteStyleScript(page, result.MaxDepth);
  WriteFoldingScript(page, result.Language == "J");
}

bool WriteSinglePage(const AnalysisResult& result, const std::string& source_path,
                     const IndexTable& table, ReportPlace& place, CodePage& code_page,
                     Feedback& feedback) {
  OpenPage report(place, PageRole::kReport, code_page);
  std::string link_file;
  Guarded([&] { link_file = place.FileNameOf(report.path()); });
  const bool written = report.WriteAndClose([&](PageWriter& page) {
    page.Line("<html>");
    WriteScripts(page, result);
    page.Line("<body>");
    page.Line("【ファイル名】");
    page.Line(PathLine(source_path, "<br><br><pre>"));
    page.Line("【関数一覧】");
    WriteIndexLines(table, link_file, kSinglePageLinkTail, page);
    page.Line("<br>");
    page.Line("【ソース】");
    WriteSourceBlocks(page, result, feedback);
    page.Line("</pre></body>");  // ends the physical line of the source blocks
    page.Line("</html>");
  });
  Guarded([&] { place.OpenReport(report.path(), 0); });
  return written;
}

bool WritePageSet(const AnalysisResult& result, const std::string& source_path,
                  const IndexTable& table, ReportPlace& place, CodePage& code_page,
                  Feedback& feedback) {
  OpenPage frameset(place, PageRole::kFrameset, code_page);
  OpenPage index(place, PageRole::kIndex, code_page);
  OpenPage source(place, PageRole::kSource, code_page);

  const bool frameset_written = frameset.WriteAndClose(
      [&](PageWriter& page) { WriteFramesetPage(index.path(), source.path(), page); });

  std::string link_file;
  Guarded([&] { link_file = place.FileNameOf(source.path()); });
  // The index page holds no script: it is the index page of the all-open
  // report.
  const bool index_written = index.WriteAndClose(
      [&](PageWriter& page) { WriteIndexPage(source_path, table, link_file, page); });

  const bool source_written = source.WriteAndClose([&](PageWriter& page) {
    page.Line("<html>");
    WriteScripts(page, result);
    page.Line("<body><pre>");
    page.Line("【ソース】");
    WriteSourceBlocks(page, result, feedback);
    // The first break ends the physical line of the source blocks.
    for (int i = 0; i < kTrailingBreaks; ++i) page.Line("<br>");
    page.Line("</pre></body>");
    page.Line("</html>");
  });

  Guarded([&] { place.OpenReport(frameset.path(), 1); });
  return frameset_written && index_written && source_written;
}

}  // namespace

bool WriteCollapsibleReport(const AnalysisResult& result, const std::string& source_path,
                            const Options& options, ReportPlace& place, CodePage& code_page,
                            Feedback& feedback) {
  feedback.LetEventsRun();
  feedback.LetEventsRun();
  IndexTable table;
  Guarded([&] { table = BuildIndexTable(result.FunctionList, options.LSort); });
  return options.Frame ? WritePageSet(result, source_path, table, place, code_page, feedback)
                       : WriteSinglePage(result, source_path, table, place, code_page, feedback);
}

}  // namespace brenok
