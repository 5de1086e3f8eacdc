#include "report/all_open_report.h"

#include "report/html_parts.h"
#include "report/index_table.h"
#include "report/report_lines.h"

namespace brenok {
namespace {

// The lines at the end of a page set's source page.
constexpr int kTrailingBreaks = 67;

}  // namespace

bool WriteAllOpenReport(const AnalysisResult& result, const std::string& source_path,
                        const Options& options, ReportPlace& place, CodePage& code_page,
                        Feedback& feedback) {
  feedback.LetEventsRun();
  feedback.LetEventsRun();
  const IndexTable table = BuildIndexTable(result.FunctionList, options.LSort);

  if (!options.Frame) {
    ReportPlace::Page page = place.CreatePage(".htm", PageRole::kReport);
    const std::string link_file = place.FileNameOf(page.path);
    const bool written = WritePage(page, code_page, [&](PageWriter& out) {
      WriteHeadAndIndex(source_path, table, link_file, kSinglePageLinkTail, out);
      out.Line("【ソース】");
      WriteReportLines(result, feedback, out);
      out.Line("</pre></body>");
      out.Line("</html>");
    });
    place.OpenReport(page.path, 0);
    return written;
  }

  ReportPlace::Page frameset = place.CreatePage(".htm", PageRole::kFrameset);
  ReportPlace::Page index = place.CreatePage(".htm", PageRole::kIndex);
  ReportPlace::Page source = place.CreatePage(".htm", PageRole::kSource);
  bool written = WritePage(frameset, code_page, [&](PageWriter& out) {
    WriteFramesetPage(index.path, source.path, out);
  });
  const std::string link_file = place.FileNameOf(source.path);
  written &= WritePage(index, code_page, [&](PageWriter& out) {
    WriteIndexPage(source_path, table, link_file, out);
  });
  written &= WritePage(source, code_page, [&](PageWriter& out) {
    out.Line("<html>");
    out.Line("<body><pre>");
    out.Line("【ソース】");
    WriteReportLines(result, feedback, out);
    for (int i = 0; i < kTrailingBreaks; ++i) out.Line("<br>");
    out.Line("</pre></body>");
    out.Line("</html>");
  });
  place.OpenReport(frameset.path, 1);
  return written;
}

}  // namespace brenok
