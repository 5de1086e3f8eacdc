#include "foldview/collapsible_report.h"

#include <cstring>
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

// The start tag of the block element of a line at `level` (at most
// BlockNumbering::kMaxLevel) with `id`, made in a buffer and assigned at
// once: every line of the page has one.
void BlockHead(int level, const std::string& id, std::string& head) {
  if (level <= 0) {
    head.assign("<DIV>");
    return;
  }
  constexpr std::string_view kStart = "<DIV class=\"ex";
  constexpr std::string_view kId = "\" id=\"";
  constexpr std::string_view kEnd = "\">";
  char buffer[kStart.size() + 2 + kId.size() + 128 + kEnd.size()];
  if (id.size() > 128 || level > 99) {  // beyond any level and id that the numbering gives
    head.assign(kStart).append(std::to_string(level)).append(kId).append(id).append(kEnd);
    return;
  }
  char* at = buffer;
  const auto put = [&at](std::string_view text) {
    std::memcpy(at, text.data(), text.size());
    at += text.size();
  };
  put(kStart);
  if (level >= 10) *at++ = static_cast<char>('0' + level / 10);
  *at++ = static_cast<char>('0' + level % 10);
  put(kId);
  put(id);
  put(kEnd);
  head.assign(buffer, static_cast<size_t>(at - buffer));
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
