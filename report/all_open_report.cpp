/*
 * Builds the report with every level shown by handing callbacks that write the page content to
 * shared page writers. One StartReport call yields the index table that both layouts use.
 * Options.Frame then picks a single page or a page set, and either way the source lines go through
 * WriteReportLines with the caller's links.
 */
#include "report/all_open_report.h"

#include "analysis/guarded.h"
#include "report/all_open_style.h"
#include "report/html_parts.h"
#include "report/index_table.h"
#include "report/report_lines.h"
#include "report/report_writing.h"

namespace brenok {

bool WriteAllOpenReport(const AnalysisResult& result, const std::string& source_path,
                        const Options& options, ReportPlace& place, CodePage& code_page,
                        Feedback& feedback, const LineLinkSource* links) {
  const IndexTable table = StartReport(result, options, feedback);
  if (!options.Frame) {
    return WriteOnePageReport(place, ".htm", code_page, feedback,
                              [&](PageWriter& out, std::string_view link_file) {
                                WriteHeadAndIndex(source_path, table, link_file,
                                                  kSinglePageLinkTail, out, WriteAllOpenStyle);
                                out.Line("【ソース】");
                                WriteReportLines(result, feedback, out, links);
                                // Nothing in this callback opens the elements closed here, so
                                // WriteHeadAndIndex has to leave them open.
                                out.Line("</pre></body>");
                                out.Line("</html>");
                              });
  }
  return WritePageSet(source_path, table, place, code_page, feedback, WriteAllOpenStyle,
                      [&](PageWriter& out) { WriteReportLines(result, feedback, out, links); });
}

}  // namespace brenok
