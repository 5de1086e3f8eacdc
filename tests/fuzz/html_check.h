#ifndef BRENOK_TESTS_FUZZ_HTML_CHECK_H_
#define BRENOK_TESTS_FUZZ_HTML_CHECK_H_

#include <string>
#include <string_view>

namespace brenok::fuzzing {

// Checks that outside text cannot have escaped into the markup of an HTML
// report page: outside the page's own scripts (<SCRIPT ...> to </SCRIPT>),
// every "<" begins one of the tags the program writes, and no attribute
// value holds a quotation mark or an angle bracket. Returns "" when the page
// passes, else what is wrong and where.
std::string HtmlEscapingFault(std::string_view page);

}  // namespace brenok::fuzzing

#endif  // BRENOK_TESTS_FUZZ_HTML_CHECK_H_
