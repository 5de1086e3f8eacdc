#ifndef BRENOK_TESTS_SUPPORT_GOLDEN_FILE_H_
#define BRENOK_TESTS_SUPPORT_GOLDEN_FILE_H_

#include <string>

namespace brenok::testing {

// Expects `actual` to be the bytes of the golden file at `path`; with the
// environment variable BRENOK_UPDATE_GOLDEN set, rewrites the file instead.
void ExpectGolden(const std::string& path, const std::string& actual);

}  // namespace brenok::testing

#endif  // BRENOK_TESTS_SUPPORT_GOLDEN_FILE_H_
