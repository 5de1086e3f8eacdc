#ifndef BRENOK_TESTS_SUPPORT_GOLDEN_FILE_H_
#define BRENOK_TESTS_SUPPORT_GOLDEN_FILE_H_

#include <string>

namespace brenok::testing {

// The path of `relative` under tests/data.
std::string TestDataPath(const std::string& relative);

// The bytes of the file `relative` under tests/data: a fixture or a golden
// file. A file that cannot be opened fails the test (and gives no bytes).
std::string ReadTestData(const std::string& relative);

// Expects `actual` to be the bytes of the golden file `relative` under
// tests/data; with the environment variable BRENOK_UPDATE_GOLDEN set,
// rewrites the file instead.
void ExpectGolden(const std::string& relative, const std::string& actual);

}  // namespace brenok::testing

#endif  // BRENOK_TESTS_SUPPORT_GOLDEN_FILE_H_
