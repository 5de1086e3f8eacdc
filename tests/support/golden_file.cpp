/*
 * Finds files under the test data folder set at build time and compares results with them byte for
 * byte. One environment variable turns the comparison into a rewrite.
 */
#include "support/golden_file.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>

#include "support/temp_dir.h"

namespace brenok::testing {

std::string TestDataPath(const std::string& relative) {
  return std::string(BRENOK_TEST_DATA_DIR) + "/" + relative;
}

std::string ReadTestData(const std::string& relative) {
  const std::string path = TestDataPath(relative);
  // Binary mode keeps line ends as they are on disk, so a golden file with CR LF also compares
  // exactly on Windows.
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    ADD_FAILURE() << "cannot read the test data file " << path;
    return {};
  }
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void ExpectGolden(const std::string& relative, const std::string& actual) {
  if (std::getenv("BRENOK_UPDATE_GOLDEN") != nullptr) {
    WriteFileBytes(TestDataPath(relative), actual);
    return;
  }
  EXPECT_EQ(actual, ReadTestData(relative)) << "golden file " << relative;
}

}  // namespace brenok::testing
