#ifndef BRENOK_TESTS_SUPPORT_PAGE_TEXT_H_
#define BRENOK_TESTS_SUPPORT_PAGE_TEXT_H_

#include <functional>
#include <string>

#include "report/report_page.h"

namespace brenok::testing {

// What `write` writes into a page in UTF-8 with "\n" line ends.
std::string PageText(const std::function<void(PageWriter&)>& write);

}  // namespace brenok::testing

#endif  // BRENOK_TESTS_SUPPORT_PAGE_TEXT_H_
