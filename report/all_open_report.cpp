#include "report/all_open_report.h"

#include "analysis/guarded.h"
#include "report/all_open_style.h"
#include "report/html_parts.h"
#include "report/index_table.h"
#include "report/report_lines.h"

namespace brenok {

bool WriteAllOpenReport(const AnalysisResult& result, const std::string& source_path,
                        const Options& options, ReportPlace& place, CodePage& code_page,
                        Feedback& feedback, const LineLinkSource* links) {
  LetEventsRunAtReportStart(feedback);
  IndexTable table;
  Guarded(feedback, "index table",
          [&] { table = BuildIndexTable(result.FunctionList, options.LSort); });

  if (!options.Frame) {
    ReportPlace::Page page;
    Guarded(feedback, "create page", [&] { page = place.CreatePage(".htm", PageRole::kReport); });
    std::string link_file;
    Guarded(feedback, "link file", [&] { link_file = place.FileNameOf(page.path); });
    const bool written = WritePage(page, code_page, feedback, [&](PageWriter& out) {
      WriteHeadAndIndex(source_path, table, link_file, kSinglePageLinkTail, out, WriteAllOpenStyle);
      out.Line("【ソース】");
      WriteReportLines(result, feedback, out, links);
      out.Line("</pre></body>");
      out.Line("</html>");
    });
    if (written) Guarded(feedback, "open report", [&] { place.OpenReport(page.path, false); });
    return written;
  }

  return WritePageSet(source_path, table, place, code_page, feedback, WriteAllOpenStyle,
                      [&](PageWriter& out) { WriteReportLines(result, feedback, out, links); });
}

}  // namespace brenok
