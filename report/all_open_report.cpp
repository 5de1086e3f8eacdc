#include "report/all_open_report.h"

#include "report/html_parts.h"
#include "report/index_table.h"
#include "report/report_lines.h"

namespace brenok {

bool WriteAllOpenReport(const AnalysisResult& result, const std::string& source_path,
                        const Options& options, ReportPlace& place, CodePage& code_page,
                        Feedback& feedback) {
  LetEventsRunAtReportStart(feedback);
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
    if (written) place.OpenReport(page.path, 0);
    return written;
  }

  return WritePageSet(
      source_path, table, place, code_page, [](PageWriter&) {},
      [&](PageWriter& out) { WriteReportLines(result, feedback, out); });
}

}  // namespace brenok
