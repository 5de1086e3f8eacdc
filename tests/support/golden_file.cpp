#include "support/golden_file.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "support/temp_dir.h"

namespace brenok::testing {

void ExpectGolden(const std::string& path, const std::string& actual) {
  if (std::getenv("BRENOK_UPDATE_GOLDEN") != nullptr) {
    WriteFileBytes(path, actual);
    return;
  }
  EXPECT_EQ(actual, ReadFileBytes(path)) << "golden file " << path;
}

}  // namespace brenok::testing
