// The settings file on POSIX: the program's own reader and writer on disk,
// and where the file lies.

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <iterator>
#include <string>
#include <vector>

#include "app/settings.h"
#include "platform/code_page.h"
#include "platform/settings_store.h"
#include "support/temp_dir.h"

namespace brenok {
namespace {

using ::testing::ElementsAre;

TEST(ProfileSettingsStore, FileOnDisk) {
  testing::TempDir dir;
  const std::string path = dir / "config/brenok/BRENOKIE.ini";
  ProfileSettingsStore store(path);

  // No file: every key reads empty, nothing is created by reading.
  EXPECT_EQ(store.Read("Option", "Tab"), "");
  Options options;
  LoadOptions(store, options);
  // The first write created the folder and the file.
  EXPECT_EQ(testing::ReadFileBytes(path), "[Extension]\nC=C,CPP\nJAVA=JAVA\n");

  // Hand-edited lines survive every write.
  testing::WriteFileBytes(path, "[Option]\r\n??? junk\r\nTab=1\r\n");
  store.Write("Option", "Tab", "4");
  store.Write("Location", "Left", "15");
  EXPECT_EQ(testing::ReadFileBytes(path),
            "[Option]\r\n??? junk\r\nTab=4\r\n[Location]\r\nLeft=15\r\n");

  // Values are cut to 510 bytes.
  store.Write("Option", "Ifdef", std::string(600, 'x'));
  EXPECT_EQ(store.Read("Option", "Ifdef"), std::string(510, 'x'));
  // A line end in a value cannot break the file into lines.
  store.Write("Option", "IEPath", "/a\nOut=CLIP");
  EXPECT_EQ(store.Read("Option", "Out"), "");
}

TEST(ProfileSettingsStore, WriteReplacesTheFileWholeThroughALink) {
  testing::TempDir dir;
  testing::WriteFileBytes(dir / "kept.ini", "[Option]\nTab=1\n");
  ASSERT_EQ(chmod((dir / "kept.ini").c_str(), 0640), 0);
  ASSERT_EQ(symlink((dir / "kept.ini").c_str(), (dir / "BRENOKIE.ini").c_str()), 0);
  ProfileSettingsStore store(dir / "BRENOKIE.ini");
  store.Write("Option", "Tab", "4");
  EXPECT_EQ(testing::ReadFileBytes(dir / "kept.ini"), "[Option]\nTab=4\n");
  struct stat st;
  ASSERT_EQ(lstat((dir / "BRENOKIE.ini").c_str(), &st), 0);
  EXPECT_TRUE(S_ISLNK(st.st_mode));
  ASSERT_EQ(stat((dir / "kept.ini").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0640u);
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()),
                          std::filesystem::directory_iterator()),
            2);  // nothing left beside them
}

// A link whose file does not exist yet (a managed settings file not made
// yet, named relative to the link's folder) gets the file at its target.
TEST(ProfileSettingsStore, WriteThroughALinkToAMissingFileMakesTheTarget) {
  testing::TempDir dir;
  std::filesystem::create_directories(dir / "dotfiles");
  ASSERT_EQ(symlink("dotfiles/brenok.ini", (dir / "BRENOKIE.ini").c_str()), 0);
  ASSERT_EQ(symlink("BRENOKIE.ini", (dir / "again.ini").c_str()), 0);
  ProfileSettingsStore store(dir / "again.ini");
  store.Write("Option", "Tab", "4");
  EXPECT_EQ(testing::ReadFileBytes(dir / "dotfiles/brenok.ini"), "[Option]\nTab=4\n");
  for (const char* link : {"BRENOKIE.ini", "again.ini"}) {
    struct stat st;
    ASSERT_EQ(lstat((dir / link).c_str(), &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode)) << link;
  }
  EXPECT_EQ(store.Read("Option", "Tab"), "4");
}

TEST(ProfileSettingsStore, UnwritablePlaceIsNoError) {
  testing::TempDir dir;
  testing::WriteFileBytes(dir / "file", "x");
  // The settings folder would have to be made inside a file.
  ProfileSettingsStore store(dir / "file/brenok/BRENOKIE.ini");
  Options options;
  LoadOptions(store, options);
  // The default lists are in force although they could not be stored.
  EXPECT_THAT(options.C, ElementsAre("C", "CPP"));
  EXPECT_THAT(options.JAVA, ElementsAre("JAVA"));
  EXPECT_EQ(options.Tab, 2);
  EXPECT_EQ(store.Read("Extension", "C"), "");
}

// A settings file that exists but cannot be read whole reads as all keys
// absent and is never replaced; one that is not a regular file is never
// read, and opening it does not wait. The run still has the default lists.
TEST(ProfileSettingsStore, UnreadableFileIsNeverReplaced) {
  testing::TempDir dir;
  ASSERT_EQ(mkfifo((dir / "fifo").c_str(), 0600), 0);
  ASSERT_EQ(mkdir((dir / "folder").c_str(), 0700), 0);
  ASSERT_EQ(symlink("/dev/zero", (dir / "zero").c_str()), 0);
  ASSERT_EQ(symlink("/dev/null", (dir / "null").c_str()), 0);
  // Larger than any settings file is read: not read whole.
  testing::WriteFileBytes(dir / "huge", "[Option]\nTab=8\n" + std::string(size_t{17} << 20, ';'));
  std::vector<std::string> names = {"fifo", "folder", "zero", "null", "huge"};
  if (geteuid() != 0) {  // the superuser reads any file
    testing::WriteFileBytes(dir / "locked", "[Extension]\nC=C,CPP,H\n");
    ASSERT_EQ(chmod((dir / "locked").c_str(), 0), 0);
    names.push_back("locked");
  }
  for (const std::string& name : names) {
    struct stat before;
    ASSERT_EQ(lstat((dir / name).c_str(), &before), 0);
    ProfileSettingsStore store(dir / name);
    Options options;
    LoadOptions(store, options);  // tries to write the default lists
    EXPECT_THAT(options.C, ElementsAre("C", "CPP")) << name;
    EXPECT_THAT(options.JAVA, ElementsAre("JAVA")) << name;
    store.Write("Option", "Tab", "4");
    EXPECT_EQ(store.Read("Option", "Tab"), "") << name;
    struct stat after;
    ASSERT_EQ(lstat((dir / name).c_str(), &after), 0) << name;
    EXPECT_EQ(after.st_ino, before.st_ino) << name;
    EXPECT_EQ(after.st_mode, before.st_mode) << name;
  }
  // Nothing was left beside them.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()),
                          std::filesystem::directory_iterator()),
            static_cast<long>(names.size()));
}

// Names another program could have made beside the file beforehand do not
// stand in the way of a write.
TEST(ProfileSettingsStore, PlantedFilesBesideItDoNotBlockAWrite) {
  testing::TempDir dir;
  const std::string path = dir / "BRENOKIE.ini";
  testing::WriteFileBytes(path, "[Option]\nTab=1\n");
  for (const std::string& suffix : {".new-" + std::to_string(getpid()), std::string(".new"),
                                    std::string(".tmp"), std::string("~")}) {
    testing::WriteFileBytes(path + suffix, "planted");
  }
  ASSERT_EQ(symlink("/nonexistent/place", (path + ".XXXXXX").c_str()), 0);
  ProfileSettingsStore store(path);
  store.Write("Option", "Tab", "4");
  EXPECT_EQ(testing::ReadFileBytes(path), "[Option]\nTab=4\n");
  EXPECT_EQ(testing::ReadFileBytes(path + ".new"), "planted");
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()),
                          std::filesystem::directory_iterator()),
            6);
}

// Within a batch of reads the file is read once; the store's own writes
// still reach the file and are seen.
TEST(ProfileSettingsStore, BatchOfReadsReadsTheFileOnce) {
  testing::TempDir dir;
  const std::string path = dir / "BRENOKIE.ini";
  testing::WriteFileBytes(path, "[Option]\nTab=1\nOut=WWW\n");
  ProfileSettingsStore store(path);
  {
    SettingsReadBatch reads(store);
    EXPECT_EQ(store.Read("Option", "Tab"), "1");
    testing::WriteFileBytes(path, "[Option]\nTab=8\nOut=CLIP\n");  // changed by another program
    EXPECT_EQ(store.Read("Option", "Out"), "WWW");
    store.Write("Option", "Frame", "TRUE");
    EXPECT_EQ(store.Read("Option", "Frame"), "TRUE");
    EXPECT_EQ(testing::ReadFileBytes(path), "[Option]\nTab=1\nOut=WWW\nFrame=TRUE\n");
  }
  testing::WriteFileBytes(path, "[Option]\nTab=8\n");
  EXPECT_EQ(store.Read("Option", "Tab"), "8");  // outside a batch: read afresh
}

TEST(ProfileSettingsStore, StoresTextInTheCodePage) {
  testing::TempDir dir;
  ProfileSettingsStore store(dir / "BRENOKIE.ini");
  auto cp932 = CodePage::Open("CP932");
  ASSERT_NE(cp932, nullptr);
  store.SetCodePage(cp932.get());
  store.Write("Option", "OutputPath", "/home/太郎");
  EXPECT_EQ(testing::ReadFileBytes(dir / "BRENOKIE.ini"),
            "[Option]\n"
            "OutputPath=/home/\x91\xBE\x98\x59\n");
  EXPECT_EQ(store.Read("option", "outputpath"), "/home/太郎");
}

TEST(SettingsFilePath, UnderTheUsersConfigFolder) {
  const char* old_config = std::getenv("XDG_CONFIG_HOME");
  const char* old_home = std::getenv("HOME");
  std::string saved_config = old_config ? old_config : "";
  std::string saved_home = old_home ? old_home : "";

  setenv("HOME", "/home/u", 1);
  setenv("XDG_CONFIG_HOME", "/cfg/", 1);
  EXPECT_EQ(SettingsFilePath(), "/cfg/brenok/BRENOKIE.ini");
  setenv("XDG_CONFIG_HOME", "relative", 1);  // not absolute: ignored
  EXPECT_EQ(SettingsFilePath(), "/home/u/.config/brenok/BRENOKIE.ini");
  unsetenv("XDG_CONFIG_HOME");
  EXPECT_EQ(SettingsFilePath(), "/home/u/.config/brenok/BRENOKIE.ini");

  old_config ? setenv("XDG_CONFIG_HOME", saved_config.c_str(), 1) : unsetenv("XDG_CONFIG_HOME");
  old_home ? setenv("HOME", saved_home.c_str(), 1) : unsetenv("HOME");
}

}  // namespace
}  // namespace brenok
