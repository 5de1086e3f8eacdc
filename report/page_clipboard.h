#ifndef BRENOK_REPORT_PAGE_CLIPBOARD_H_
#define BRENOK_REPORT_PAGE_CLIPBOARD_H_

#include <string>

#include "platform/clipboard.h"
#include "platform/code_page.h"
#include "report/report_page.h"

namespace brenok {

// The clipboard text where reports go into a folder (the command line, a
// project report): written as a ".txt" page of `place` in `code_page`, its
// CR LF line ends turned into the page's, then opened there. A CR LF is
// looked for within each piece of a text. None of the
// references is owned.
class PageClipboard final : public Clipboard {
 public:
  PageClipboard(ReportPlace& place, CodePage& code_page) : place_(place), code_page_(code_page) {}
  // Returns false when the page could not be created or written.
  bool SetText(const std::string& utf8) override;
  // The pieces go into the page as they come: the text is never held whole.
  bool SetTextInPieces(const TextPieces& pieces) override;

 private:
  ReportPlace& place_;
  CodePage& code_page_;
};

}  // namespace brenok

#endif  // BRENOK_REPORT_PAGE_CLIPBOARD_H_
