// Opening source files on Windows: only files on disk are read; devices,
// pipes and folders are not.

#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "platform/file_open.h"
#include "platform/wide_string_win32.h"
#include "support/scratch_folder_win32.h"
#include "support/temp_dir.h"

namespace brenok {
namespace {

TEST(OpenFileForReading, ReadsFilesOnDiskOnly) {
  testing::ScratchFolder folder;
  testing::WriteFileBytes(folder.Child("a.c"), "int x;\n");
  ASSERT_TRUE(CreateDirectoryW(WideFromUtf8(folder.Child("sub.c")).c_str(), nullptr));

  FilePtr file = OpenFileForReading(folder.Child("a.c"));
  ASSERT_NE(file, nullptr);
  char buffer[16] = {};
  EXPECT_EQ(std::fread(buffer, 1, sizeof buffer, file.get()), 7u);
  file.reset();

  for (const std::string& path :
       {folder.Child("sub.c"), folder.Child("missing.c"), std::string("NUL"),
        std::string("\\\\.\\NUL"), std::string("CON")}) {
    EXPECT_EQ(OpenFileForReading(path), nullptr) << path;
  }
}

}  // namespace
}  // namespace brenok
