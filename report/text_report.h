#ifndef BRENOK_REPORT_TEXT_REPORT_H_
#define BRENOK_REPORT_TEXT_REPORT_H_

#include <functional>
#include <string>
#include <string_view>

#include "analysis/analysis_result.h"
#include "analysis/options.h"
#include "platform/code_page.h"
#include "platform/feedback.h"
#include "report/report_page.h"

namespace brenok {

// The plain-text report of one analysed file (report lines in plain form):
// "【ファイル名】", the source path on its own line and three empty lines,
// "【関数一覧】" and the aligned index (sorted by name when Options.LSort
// is on), an empty line, "【ソース】" and the report lines. One ".txt"
// page of `place`, encoded in `code_page`, every line ending in CR LF, then
// opened with OpenReport(path, false) when it was created and written whole.
// Returns true then.
bool WriteTextReport(const AnalysisResult& result, const std::string& source_path,
                     const Options& options, ReportPlace& place, CodePage& code_page,
                     Feedback& feedback);

// The clipboard report as UTF-8 text with CR LF line ends (the clipboard
// service or standard output takes it from there): as the text report, but
// the path follows "【ファイル名】" on the same line, and two empty lines
// follow it.
std::string ClipboardReportText(const AnalysisResult& result, const std::string& source_path,
                                const Options& options, Feedback& feedback);

// The same text handed to `piece` a piece at a time, in order, as its
// lines are made; no CR LF is split between two pieces.
void WriteClipboardReportText(const AnalysisResult& result, const std::string& source_path,
                              const Options& options, Feedback& feedback,
                              const std::function<void(std::string_view)>& piece);

}  // namespace brenok

#endif  // BRENOK_REPORT_TEXT_REPORT_H_
