/*
 * Runs the shared steps of a report under Guarded, one at a time. A step that fails leaves the
 * empty value declared before it, and the next steps carry on with that.
 */
#include "report/report_writing.h"

#include <string>

#include "analysis/guarded.h"

namespace brenok {

IndexTable StartReport(const AnalysisResult& result, const Options& options, Feedback& feedback) {
  feedback.LetEventsRun();
  feedback.LetEventsRun();
  IndexTable table;
  Guarded(feedback, "index table",
          [&] { table = BuildIndexTable(result.FunctionList, options.LSort); });
  return table;
}

bool WriteOnePageReport(ReportPlace& place, std::string_view extension, CodePage& code_page,
                        Feedback& feedback,
                        const std::function<void(PageWriter&, std::string_view)>& write) {
  // Stays empty when its creation fails; WritePage still gets it, and its result alone decides
  // whether the page is opened.
  ReportPlace::Page page;
  Guarded(feedback, "create page", [&] { page = place.CreatePage(extension, PageRole::kReport); });
  std::string link_file;
  Guarded(feedback, "link file", [&] { link_file = place.FileNameOf(page.path); });
  const bool written =
      WritePage(page, code_page, feedback, [&](PageWriter& out) { write(out, link_file); });
  if (written) Guarded(feedback, "open report", [&] { place.OpenReport(page.path, false); });
  return written;
}

}  // namespace brenok
