// Parts of the code-page layer that are the same on every system.

#include "platform/ascii_text.h"
#include "platform/code_page.h"
#include "platform/utf8.h"

namespace brenok {

std::unique_ptr<CodePage> CodePage::Open(std::string_view name, OpenFailure* failure) {
  if (AsciiUpperCase(name) != "AUTO") return OpenNamed(name, failure);
  std::unique_ptr<CodePage> page = OpenNamed("", failure);
  // The page's name() gives the resolved system code page, not "auto".
  if (page) page->automatic_ = true;
  return page;
}

std::unique_ptr<CodePage> CodePage::OpenOrDefault(std::string_view name) {
  if (auto page = Open(name)) return page;
  if (!name.empty()) {
    if (auto page = Open("")) return page;
  }
  return Open("UTF-8");
}

CodePage& CodePage::SourceCodePage(std::string_view bytes) {
  // Bytes in a legacy code page that hold anything beyond ASCII are
  // practically never valid UTF-8, and ASCII reads the same in every code
  // page this opens: a valid UTF-8 source is read as UTF-8 whatever this is.
  if (IsValidUtf8(bytes)) {
    if (!utf8_) utf8_ = OpenNamed("UTF-8", nullptr);
    if (utf8_) return *utf8_;
  }
  if (automatic_ && DecodesAsCp932(bytes)) return *cp932_;
  return *this;
}

bool CodePage::DecodesAsCp932(std::string_view bytes) {
  // A failed open leaves this null, so the next call tries again.
  if (!cp932_) cp932_ = OpenNamed("CP932", nullptr);
  return cp932_ && cp932_->DecodesWhole(bytes);
}

}  // namespace brenok
