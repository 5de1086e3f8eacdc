#include "report/page_clipboard.h"

#include <string_view>

#include "platform/feedback.h"

namespace brenok {

bool PageClipboard::SetText(const std::string& utf8) {
  ReportPlace::Page page = place_.CreatePage(".txt", PageRole::kReport);
  NullFeedback quiet;  // the clipboard text is one step; nothing to show
  const bool written = WritePage(page, code_page_, quiet, [&](PageWriter& out) {
    if (page.line_end == kCrLf) {
      out.Text(utf8);
      return;
    }
    std::string_view text = utf8;
    for (size_t end; (end = text.find("\r\n")) != std::string_view::npos;) {
      out.Line(text.substr(0, end));
      text.remove_prefix(end + 2);
    }
    out.Text(text);
  });
  if (written) place_.OpenReport(page.path, false);
  return written;
}

}  // namespace brenok
