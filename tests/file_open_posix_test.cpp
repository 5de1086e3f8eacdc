// Opening source files on POSIX: only regular files are read, and opening
// anything else never waits.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <future>
#include <string>

#include "platform/file_open.h"
#include "support/temp_dir.h"

namespace brenok {
namespace {

// Whether OpenFileForReading gives a stream for `path`, within a few
// seconds. A FIFO blocked in open is released by opening its other end, so
// that a regression fails instead of hanging the test program.
bool Opens(const std::string& path) {
  auto opened = std::async(std::launch::async, [&] { return OpenFileForReading(path) != nullptr; });
  if (opened.wait_for(std::chrono::seconds(5)) == std::future_status::timeout) {
    ADD_FAILURE() << "opening " << path << " waits";
    const int fd = ::open(path.c_str(), O_RDWR | O_NONBLOCK);
    const bool result = opened.get();
    if (fd >= 0) ::close(fd);
    return result;
  }
  return opened.get();
}

TEST(OpenFileForReading, ReadsRegularFilesOnly) {
  testing::TempDir dir;
  testing::WriteFileBytes(dir / "a.c", "int x;\n");
  ASSERT_EQ(::symlink((dir / "a.c").c_str(), (dir / "link.c").c_str()), 0);
  ASSERT_EQ(::mkfifo((dir / "p.c").c_str(), 0600), 0);
  ASSERT_EQ(::mkdir((dir / "folder.c").c_str(), 0700), 0);
  ASSERT_EQ(::symlink("/dev/zero", (dir / "z.c").c_str()), 0);
  ASSERT_EQ(::symlink("/dev/urandom", (dir / "u.c").c_str()), 0);
  ASSERT_EQ(::symlink((dir / "p.c").c_str(), (dir / "fifo-link.c").c_str()), 0);

  const struct {
    const char* name;
    bool opens;
  } cases[] = {
      {"a.c", true},  {"link.c", true}, {"p.c", false},         {"folder.c", false},
      {"z.c", false}, {"u.c", false},   {"fifo-link.c", false}, {"missing.c", false},
  };
  for (const auto& c : cases) EXPECT_EQ(Opens(dir / c.name), c.opens) << c.name;
}

TEST(OpenFileForReading, GivesTheBytesOfTheFile) {
  testing::TempDir dir;
  testing::WriteFileBytes(dir / "a.c", "int x;\n");
  FilePtr file = OpenFileForReading(dir / "a.c");
  ASSERT_NE(file, nullptr);
  char buffer[16] = {};
  EXPECT_EQ(std::fread(buffer, 1, sizeof buffer, file.get()), 7u);
  EXPECT_EQ(std::string(buffer, 7), "int x;\n");
}

// Files read one after another into one buffer: each gives its own bytes
// whatever the buffer held before, and what is no regular file gives none,
// without waiting.
TEST(ReadRegularFile, ReadsEachFileWholeIntoTheReusedBuffer) {
  testing::TempDir dir;
  std::string large;
  for (int i = 0; large.size() < 3'000'000; ++i) large += "line " + std::to_string(i) + "\n";
  testing::WriteFileBytes(dir / "large.c", large);
  testing::WriteFileBytes(dir / "small.c", "int x;\n");
  testing::WriteFileBytes(dir / "empty.c", "");
  ASSERT_EQ(::mkfifo((dir / "p.c").c_str(), 0600), 0);
  ASSERT_EQ(::mkdir((dir / "folder.c").c_str(), 0700), 0);
  ASSERT_EQ(::symlink("/dev/zero", (dir / "z.c").c_str()), 0);
  ASSERT_EQ(::symlink((dir / "small.c").c_str(), (dir / "link.c").c_str()), 0);

  const struct {
    const char* name;
    bool reads;
    std::string bytes;
  } cases[] = {
      {"small.c", true, "int x;\n"},
      {"large.c", true, large},
      {"small.c", true, "int x;\n"},
      {"p.c", false, ""},
      {"empty.c", true, ""},
      {"large.c", true, large},
      {"folder.c", false, ""},
      {"link.c", true, "int x;\n"},
      {"z.c", false, ""},
      {"missing.c", false, ""},
  };
  ReadBuffer buffer;
  for (const auto& c : cases) {
    auto read =
        std::async(std::launch::async, [&] { return ReadRegularFile(dir / c.name, buffer); });
    ASSERT_NE(read.wait_for(std::chrono::seconds(5)), std::future_status::timeout) << c.name;
    EXPECT_EQ(read.get(), c.reads) << c.name;
    EXPECT_EQ(buffer.bytes(), c.bytes) << c.name;
  }
#ifdef __linux__
  // A file whose size says nothing of its bytes is read to its end too.
  ASSERT_TRUE(ReadRegularFile("/proc/self/status", buffer));
  EXPECT_NE(buffer.bytes().find("Pid:"), std::string_view::npos);
#endif
}

}  // namespace
}  // namespace brenok
