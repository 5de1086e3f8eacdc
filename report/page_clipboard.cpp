/*
 * Turns clipboard text into a finished text page: SetText is the one-piece case of
 * SetTextInPieces, which creates and writes the page, then opens it.
 */
#include "report/page_clipboard.h"

#include <string_view>

#include "platform/feedback.h"

namespace brenok {

bool PageClipboard::SetText(const std::string& utf8) {
  return SetTextInPieces([&](const std::function<void(std::string_view)>& piece) { piece(utf8); });
}

bool PageClipboard::SetTextInPieces(const TextPieces& pieces) {
  ReportPlace::Page page = place_.CreatePage(".txt", PageRole::kReport);
  NullFeedback quiet;  // the clipboard text is one step; nothing to show
  const bool written = WritePage(page, code_page_, quiet, [&](PageWriter& out) {
    pieces([&](std::string_view text) {
      if (page.line_end == kCrLf) {
        out.Text(text);
        return;
      }
      // For "a\r\nb" this calls Line("a") and leaves "b" to Text below, so a piece without a
      // closing CR LF gains no line end.
      for (size_t end; (end = text.find("\r\n")) != std::string_view::npos;) {
        out.Line(text.substr(0, end));
        text.remove_prefix(end + 2);
      }
      out.Text(text);
    });
  });
  if (written) place_.OpenReport(page.path, false);
  return written;
}

}  // namespace brenok
