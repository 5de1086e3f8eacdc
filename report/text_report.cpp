#include "report/text_report.h"

#include "analysis/guarded.h"
#include "report/index_table.h"
#include "report/report_lines.h"

namespace brenok {

bool WriteTextReport(const AnalysisResult& result, const std::string& source_path,
                     const Options& options, ReportPlace& place, CodePage& code_page,
                     Feedback& feedback) {
  LetEventsRunAtReportStart(feedback);
  IndexTable table;
  Guarded(feedback, "index table",
          [&] { table = BuildIndexTable(result.FunctionList, options.LSort); });
  ReportPlace::Page page;
  Guarded(feedback, "create page", [&] { page = place.CreatePage(".txt", PageRole::kReport); });
  const bool written = WritePage(page, code_page, feedback, [&](PageWriter& out) {
    out.Line("【ファイル名】");
    out.Line(source_path);
    out.Line("");
    out.Line("");
    out.Line("");
    out.Line("【関数一覧】");
    for (const IndexRow& row : table.rows) out.Line(row.aligned);
    out.Line("");
    out.Line("【ソース】");
    WriteReportLines(result, feedback, out);
  });
  if (written) Guarded(feedback, "open report", [&] { place.OpenReport(page.path, false); });
  return written;
}

std::string ClipboardReportText(const AnalysisResult& result, const std::string& source_path,
                                const Options& options, Feedback& feedback) {
  LetEventsRunAtReportStart(feedback);
  std::string text = "【ファイル名】" + source_path + "\r\n\r\n\r\n【関数一覧】\r\n";
  for (const IndexRow& row : BuildIndexTable(result.FunctionList, options.LSort).rows) {
    text.append(row.aligned);
    text.append("\r\n");
  }
  text.append("\r\n【ソース】\r\n");
  AppendReportLines(result, feedback, text);
  return text;
}

}  // namespace brenok
