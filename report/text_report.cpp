/*
 * Writes the plain-text report in two forms, as a page of a ReportPlace and as pieces of text for
 * the clipboard. Both take the index from StartReport first and then pass over the source lines
 * once, so the index can stand above the source without holding the whole report. The headings and
 * their order are spelled out in each form, so a change to the layout has to be made in both.
 */
#include "report/text_report.h"

#include "analysis/guarded.h"
#include "report/index_table.h"
#include "report/report_lines.h"
#include "report/report_writing.h"

namespace brenok {

bool WriteTextReport(const AnalysisResult& result, const std::string& source_path,
                     const Options& options, ReportPlace& place, CodePage& code_page,
                     Feedback& feedback) {
  const IndexTable table = StartReport(result, options, feedback);
  // The link name is ignored, as plain text has no links into itself.
  return WriteOnePageReport(place, ".txt", code_page, feedback,
                            [&](PageWriter& out, std::string_view) {
                              out.Line("【ファイル名】");
                              out.Line(source_path);
                              out.Line("");
                              out.Line("");
                              out.Line("");
                              out.Line("【関数一覧】");
                              for (const IndexRow& row : table.rows) out.Line(row.aligned());
                              out.Line("");
                              out.Line("【ソース】");
                              WriteReportLines(result, feedback, out);
                            });
}

void WriteClipboardReportText(const AnalysisResult& result, const std::string& source_path,
                              const Options& options, Feedback& feedback,
                              const std::function<void(std::string_view)>& piece) {
  const IndexTable table = StartReport(result, options, feedback);
  // The view points into a temporary string, so `piece` must write or copy it before it returns.
  piece("【ファイル名】" + source_path + "\r\n\r\n\r\n【関数一覧】\r\n");
  for (const IndexRow& row : table.rows) {
    piece(row.aligned());
    piece("\r\n");
  }
  piece("\r\n【ソース】\r\n");
  ForEachReportLine(result, feedback, [&](size_t, std::string_view line) {
    piece(line);
    piece("\r\n");
  });
}

std::string ClipboardReportText(const AnalysisResult& result, const std::string& source_path,
                                const Options& options, Feedback& feedback) {
  std::string text;
  // Appending copies each piece, so no view is kept after its call.
  WriteClipboardReportText(result, source_path, options, feedback,
                           [&](std::string_view piece) { text.append(piece); });
  return text;
}

}  // namespace brenok
