/*
 * Runs the callback on a page writer over a string sink, finishes the page, then returns the
 * collected text.
 */
#include "support/page_text.h"

#include <memory>

#include "platform/code_page.h"

namespace brenok::testing {

std::string PageText(const std::function<void(PageWriter&)>& write) {
  const std::unique_ptr<CodePage> code_page = CodePage::Open("UTF-8");
  StringSink sink;
  PageWriter page(sink, *code_page, "\n");
  write(page);
  page.Finish();
  return sink.text();
}

}  // namespace brenok::testing
