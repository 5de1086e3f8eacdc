#include "foldview/collapsible_report.h"

#include <string>
#include <string_view>

#include "analysis/guarded.h"
#include "analysis/source_language.h"
#include "foldview/block_ids.h"
#include "foldview/page_script.h"
#include "report/html_head.h"
#include "report/html_parts.h"
#include "report/index_table.h"
#include "report/line_links.h"
#include "report/report_lines.h"
#include "report/report_writing.h"

namespace brenok {
namespace {

constexpr std::string_view kBlockEnd = "</DIV>";

// The start tag of the block element of a line at `level` with `id`.
void BlockHead(int level, const std::string& id, std::string& head) {
  if (level <= 0) {
    head.assign("<DIV>");
    return;
  }
  head.assign("<DIV class=\"ex");
  // A level is 1 to 20.
  if (level >= 10) head.push_back(static_cast<char>('0' + level / 10 % 10));
  head.push_back(static_cast<char>('0' + level % 10));
  head.append("\" id=\"");
  head.append(id);
  head.append("\">");
}

// Every report line and the empty entry after the last one, each as a block
// element, one after the other without a line break.
void WriteSourceBlocks(PageWriter& page, const AnalysisResult& result, Feedback& feedback,
                       const LineLinkSource* links) {
  BlockNumbering numbering;
  std::string id;
  std::string head;
  std::string linked;
  ForEachReportLine(result, feedback, [&](size_t i, std::string_view entry) {
    BlockHead(numbering.Next(entry, id), id, head);
    page.WellFormedText(head);
    linked.clear();
    if (links != nullptr && links->Draw(i, entry, linked)) {
      page.Text(linked);
    } else {
      page.WellFormedText(entry);
    }
    page.WellFormedText(kBlockEnd);
  });
}

void WriteScripts(PageWriter& page, const AnalysisResult& result) {
  WriteStyleScript(page, result.MaxDepth);
  WriteFoldingScript(page, IsJava(result.Language));
}

bool WriteSinglePage(const AnalysisResult& result, const std::string& source_path,
                     const IndexTable& table, ReportPlace& place, CodePage& code_page,
                     Feedback& feedback, const LineLinkSource* links) {
  return WriteOnePageReport(place, ".htm", code_page, feedback,
                            [&](PageWriter& page, std::string_view link_file) {
                              page.Line("<html>");
                              WriteHtmlHead(page, SourceTitle(source_path));
                              WriteScripts(page, result);
                              page.Line("<body>");
                              page.Line("【ファイル名】");
                              page.Line(PathLine(source_path, "<br><br><pre>"));
                              page.Line("【関数一覧】");
                              WriteIndexLines(table, link_file, kSinglePageLinkTail, page);
                              page.Line("<br>");
                              page.Line("【ソース】");
                              WriteSourceBlocks(page, result, feedback, links);
                              // ends the physical line of the source blocks
                              page.Line("</pre></body>");
                              page.Line("</html>");
                            });
}

}  // namespace

size_t CollapsibleLineCost::Around(std::string_view report_line) {
  BlockHead(numbering_.Next(report_line, id_), id_, head_);
  return head_.size() + kBlockEnd.size();
}

bool WriteCollapsibleReport(const AnalysisResult& result, const std::string& source_path,
                            const Options& options, ReportPlace& place, CodePage& code_page,
                            Feedback& feedback, const LineLinkSource* links) {
  const IndexTable table = StartReport(result, options, feedback);
  if (!options.Frame) {
    return WriteSinglePage(result, source_path, table, place, code_page, feedback, links);
  }
  // The index page holds no script; the first "<br>" after the source blocks
  // ends their physical line.
  return WritePageSet(
      source_path, table, place, code_page, feedback,
      [&](PageWriter& page) { WriteScripts(page, result); },
      [&](PageWriter& page) { WriteSourceBlocks(page, result, feedback, links); });
}

}  // namespace brenok
