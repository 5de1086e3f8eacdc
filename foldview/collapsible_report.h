#ifndef BRENOK_FOLDVIEW_COLLAPSIBLE_REPORT_H_
#define BRENOK_FOLDVIEW_COLLAPSIBLE_REPORT_H_

#include <string>
#include <string_view>

#include "analysis/analyser.h"
#include "analysis/analysis_result.h"
#include "analysis/options.h"
#include "foldview/block_ids.h"
#include "platform/code_page.h"
#include "platform/feedback.h"
#include "report/report_page.h"

namespace brenok {

class LineLinkSource;

// Writes the HTML report whose nesting levels open and close in the
// browser: the file name, the function index with links into the source,
// and every source line as a block element whose id and class place it in
// the block tree (see BlockNumbering), with the folding script at the top.
// With Options.Frame off the report is one page; with it on, a frameset
// page, an index page and a source page, made in this order. Index entries
// are sorted by name when Options.LSort is on.
//
// REQUIRES: `result` holds report lines in HTML form. The source blocks
// form one physical line of the page and go straight into the page, line by
// line. Draws the blue progress on `feedback`, then, when every page was
// created and written, asks `place` to show the report and returns true.
// With `links`, each source line is written as `links` draws it (the
// blocks are numbered from the line as the analysis made it).
bool WriteCollapsibleReport(const AnalysisResult& result, const std::string& source_path,
                            const Options& options, ReportPlace& place, CodePage& code_page,
                            Feedback& feedback, const LineLinkSource* links = nullptr);

// What the collapsible page writes around each report line: its block
// element, with the id the page gives it. Asked for every line in order, as
// the page numbers them.
class CollapsibleLineCost final : public ReportLineCost {
 public:
  size_t Around(std::string_view report_line) override;

 private:
  BlockNumbering numbering_;
  std::string id_;
  std::string head_;
};

}  // namespace brenok

#endif  // BRENOK_FOLDVIEW_COLLAPSIBLE_REPORT_H_
