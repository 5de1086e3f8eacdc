/*
 * Routes one output target to the report writer that serves it, and to the cost model that tells
 * the analysis how much that writer adds around each line. The two choices are made separately, so
 * a new target needs both looked at.
 */
#include "foldview/report_dispatch.h"

#include <functional>
#include <string_view>

#include "foldview/collapsible_report.h"
#include "report/all_open_report.h"
#include "report/text_report.h"

namespace brenok {

bool WriteReport(OutputTarget target, const ReportContext& context) {
  // Names bind by position, so they must match the number and order of ReportContext's fields.
  const auto& [result, path, options, place, clipboard, code_page, feedback, links] = context;
  switch (target) {
    case OutputTarget::TEXT:
      return WriteTextReport(result, path, options, place, code_page, feedback);
    case OutputTarget::WWW:
      return WriteAllOpenReport(result, path, options, place, code_page, feedback, links);
    case OutputTarget::WWWX:
      return WriteCollapsibleReport(result, path, options, place, code_page, feedback, links);
    case OutputTarget::CLIP: {
      // Stays false unless SetTextInPieces returns true; it is read only after Guarded has run the
      // lambda.
      bool set = false;
      // Bound names cannot be captured by every compiler yet: the lambdas
      // read the context itself.
      return Guarded(context.feedback, "clipboard text",
                     [&] {
                       set = context.clipboard.SetTextInPieces(
                           [&](const std::function<void(std::string_view)>& piece) {
                             WriteClipboardReportText(context.result, context.source_path,
                                                      context.options, context.feedback, piece);
                           });
                     }) &&
             set;
    }
  }
  // Reached only by a value outside the four cases.
  return false;
}

std::unique_ptr<ReportLineCost> LineCostOf(OutputTarget target) {
  if (target == OutputTarget::WWWX) return std::make_unique<CollapsibleLineCost>();
  // The text, clipboard and all-open reports end each line, nothing more.
  return std::make_unique<FixedLineCost>(kLineEndBytes);
}

}  // namespace brenok
