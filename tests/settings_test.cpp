#include "app/settings.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <iterator>

#include "support/platform_fakes.h"
#include "support/temp_dir.h"

namespace brenok {
namespace {

using ::testing::ElementsAre;
using testing::MemorySettingsStore;
using Write = MemorySettingsStore::Written;

TEST(LoadOptions, MissingFileGivesEveryDefaultAndWritesTheLists) {
  MemorySettingsStore store;
  Options options;
  options.C = {};
  options.Tab = 7;
  options.Comment = true;
  LoadOptions(store, options);
  EXPECT_THAT(options.C, ElementsAre("C", "CPP"));
  EXPECT_THAT(options.JAVA, ElementsAre("JAVA"));
  EXPECT_EQ(options.IEPath, "");
  EXPECT_EQ(options.OutputPath, "");
  EXPECT_EQ(options.Ifdef, "WIN32");
  EXPECT_EQ(options.Out, OutputTarget::TEXT);
  EXPECT_EQ(options.Tab, 2);
  EXPECT_EQ(options.CRLF, 0);
  EXPECT_FALSE(options.Comment);
  EXPECT_FALSE(options.Frame);
  EXPECT_FALSE(options.LSort);
  EXPECT_EQ(options.Left, 0);
  EXPECT_EQ(options.Top, 0);
  EXPECT_EQ(options.CodePage, "");
  EXPECT_THAT(store.writes,
              ElementsAre(Write{"Extension", "C", "C,CPP"}, Write{"Extension", "JAVA", "JAVA"}));
}

TEST(LoadOptions, ExtensionDefaultsHangOnCAlone) {
  MemorySettingsStore only_c;
  only_c.Set("Extension", "C", "C,,CPP");
  Options options;
  LoadOptions(only_c, options);
  EXPECT_THAT(options.C, ElementsAre("C", "", "CPP"));
  EXPECT_TRUE(options.JAVA.empty());
  EXPECT_TRUE(only_c.writes.empty());

  MemorySettingsStore empty_c;
  empty_c.Set("Extension", "C", "");
  empty_c.Set("Extension", "JAVA", "JAVA,JAV");
  LoadOptions(empty_c, options);
  EXPECT_THAT(options.C, ElementsAre("C", "CPP"));
  EXPECT_THAT(options.JAVA, ElementsAre("JAVA"));
}

TEST(LoadOptions, ParsesEachKeyByItsRule) {
  struct Case {
    const char* key;
    const char* value;
    std::function<bool(const Options&)> holds;
  } cases[] = {
      {"Out", "WWW", [](const Options& o) { return o.Out == OutputTarget::WWW; }},
      {"Out", "WWWX", [](const Options& o) { return o.Out == OutputTarget::WWWX; }},
      {"Out", "CLIP", [](const Options& o) { return o.Out == OutputTarget::CLIP; }},
      {"Out", "clip", [](const Options& o) { return o.Out == OutputTarget::TEXT; }},
      {"Out", "", [](const Options& o) { return o.Out == OutputTarget::TEXT; }},
      {"Tab", "4", [](const Options& o) { return o.Tab == 4; }},
      {"Tab", "3", [](const Options& o) { return o.Tab == 3 && !IsTabItem(o.Tab); }},
      {"Tab", "8 blanks", [](const Options& o) { return o.Tab == 8; }},
      {"Tab", "wide", [](const Options& o) { return o.Tab == 0; }},
      {"Tab", "", [](const Options& o) { return o.Tab == 2; }},
      {"Tab", "99999999999", [](const Options& o) { return o.Tab == INT32_MAX; }},
      {"CRLF", "2", [](const Options& o) { return o.CRLF == 2; }},
      {"CRLF", "7x", [](const Options& o) { return o.CRLF == 7; }},
      {"Comment", "TRUE", [](const Options& o) { return o.Comment; }},
      {"Comment", "True", [](const Options& o) { return !o.Comment; }},
      {"Frame", "TRUE", [](const Options& o) { return o.Frame; }},
      {"Frame", "yes", [](const Options& o) { return !o.Frame; }},
      {"LSort", "TRUE", [](const Options& o) { return o.LSort; }},
      {"Ifdef", "_DEBUG", [](const Options& o) { return o.Ifdef == "_DEBUG"; }},
      {"IEPath", "/opt/my browser/run",
       [](const Options& o) { return o.IEPath == "/opt/my browser/run"; }},
      {"OutputPath", "/srv/reports",
       [](const Options& o) { return o.OutputPath == "/srv/reports"; }},
      {"CodePage", "CP932", [](const Options& o) { return o.CodePage == "CP932"; }},
  };
  for (const auto& c : cases) {
    MemorySettingsStore store;
    store.Set("Extension", "C", "C");
    store.Set("Option", c.key, c.value);
    Options options;
    LoadOptions(store, options);
    EXPECT_TRUE(c.holds(options)) << c.key << "=" << c.value;
  }
}

TEST(LoadOptions, LocationIsTheLeadingNumber) {
  struct Case {
    const char* text;
    float value;
  } cases[] = {{"1440", 1440}, {"  -75", -75}, {"12.5", 12.5f}, {"300twips", 300},
               {"", 0},        {"x1", 0},      {"+15", 15}};
  for (const auto& c : cases) {
    MemorySettingsStore store;
    store.Set("Location", "Left", c.text);
    store.Set("Location", "Top", c.text);
    Options options;
    LoadOptions(store, options);
    EXPECT_EQ(options.Left, c.value) << c.text;
    EXPECT_EQ(options.Top, c.value) << c.text;
  }
}

TEST(SaveOptionsOnExit, WritesTheExitKeysInOrder) {
  MemorySettingsStore store;
  Options options;
  options.Ifdef = "UNIX";
  options.Left = 1500;
  options.Top = 22.5f;
  options.Out = OutputTarget::WWWX;
  options.Tab = 4;
  SaveOptionsOnExit(store, options);
  EXPECT_THAT(store.writes,
              ElementsAre(Write{"Option", "Ifdef", "UNIX"}, Write{"Location", "Left", "1500"},
                          Write{"Location", "Top", "22.5"}, Write{"Option", "Out", "WWWX"},
                          Write{"Option", "Tab", "4"}));

  // A tab size without a menu item is written empty, so the next start uses 2.
  options.Tab = 3;
  options.Left = -0.0f;
  store.writes.clear();
  SaveOptionsOnExit(store, options);
  EXPECT_EQ(store.writes[1], (Write{"Location", "Left", "0"}));
  EXPECT_EQ(store.writes[4], (Write{"Option", "Tab", ""}));
}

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

TEST(ProfileSettingsStore, UnwritablePlaceIsNoError) {
  testing::TempDir dir;
  testing::WriteFileBytes(dir / "file", "x");
  // The settings folder would have to be made inside a file.
  ProfileSettingsStore store(dir / "file/brenok/BRENOKIE.ini");
  Options options;
  LoadOptions(store, options);
  EXPECT_THAT(options.C, ElementsAre());  // the default write was lost: nothing reads back
  EXPECT_EQ(options.Tab, 2);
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
