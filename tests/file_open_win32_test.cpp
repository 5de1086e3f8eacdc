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

// Files read one after another into one buffer: each gives its own bytes
// whatever the buffer held before; what is not a file on disk gives none.
TEST(ReadRegularFile, ReadsEachFileWholeIntoTheReusedBuffer) {
  testing::ScratchFolder folder;
  std::string large;
  for (int i = 0; large.size() < 300'000; ++i) large += "line " + std::to_string(i) + "\r\n";
  testing::WriteFileBytes(folder.Child("large.c"), large);
  testing::WriteFileBytes(folder.Child("small.c"), "int x;\n");
  testing::WriteFileBytes(folder.Child("empty.c"), "");
  ASSERT_TRUE(CreateDirectoryW(WideFromUtf8(folder.Child("sub.c")).c_str(), nullptr));
  const struct {
    std::string path;
    bool reads;
    std::string bytes;
  } cases[] = {
      {folder.Child("small.c"), true, "int x;\n"},
      {folder.Child("large.c"), true, large},
      {folder.Child("sub.c"), false, ""},
      {folder.Child("empty.c"), true, ""},
      {"NUL", false, ""},
      {folder.Child("small.c"), true, "int x;\n"},
      {folder.Child("missing.c"), false, ""},
  };
  ReadBuffer buffer;
  for (const auto& c : cases) {
    EXPECT_EQ(ReadRegularFile(c.path, buffer), c.reads) << c.path;
    EXPECT_EQ(buffer.bytes(), c.bytes) << c.path;
  }
}

}  // namespace
}  // namespace brenok
