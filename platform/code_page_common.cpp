// Parts of the code-page layer that are the same on every system.

#include "platform/code_page.h"

namespace brenok {

std::unique_ptr<CodePage> CodePage::OpenOrDefault(std::string_view name) {
  if (auto page = Open(name)) return page;
  if (!name.empty()) {
    if (auto page = Open("")) return page;
  }
  return Open("UTF-8");
}

}  // namespace brenok
