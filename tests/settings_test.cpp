/*
 * Checks how LoadOptions turns stored texts into Options and how SaveOptionsOnExit turns them
 * back, with a fake store in place of the settings file. The tests fill the store with Set or the
 * options by hand, run the load or the save, and compare the fields or the recorded writes, whose
 * order counts. The tab size links both directions: loading sets TabMarked by the exact text, and
 * saving writes the number only for a marked menu size.
 */
#include "app/settings.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "support/platform_fakes.h"

namespace brenok {
namespace {

using ::testing::ElementsAre;
using testing::MemorySettingsStore;
using Write = MemorySettingsStore::Written;

TEST(LoadOptions, MissingFileGivesEveryDefaultAndWritesTheLists) {
  MemorySettingsStore store;
  Options options;
  // These three start away from their defaults, so the checks show that a missing key resets a
  // field and does not leave the caller's value.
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
  EXPECT_EQ(options.Analysis, AnalysisKind::kClassic);
  // Only the two extension lists are written back; the other defaults are set in the options
  // without being stored.
  EXPECT_THAT(store.writes,
              ElementsAre(Write{"Extension", "C", "C,CPP"}, Write{"Extension", "JAVA", "JAVA"}));
}

// C decides for both lists. If it holds text, a missing JAVA stays empty and nothing is written;
// if it is empty, both defaults apply, and even a stored JAVA,JAV gives way to JAVA.
TEST(LoadOptions, ExtensionDefaultsHangOnCAlone) {
  MemorySettingsStore only_c;
  only_c.Set("Extension", "C", "C,,CPP");
  Options options;
  LoadOptions(only_c, options);
  // The empty item between the two commas is kept as an entry of its own.
  EXPECT_THAT(options.C, ElementsAre("C", "", "CPP"));
  EXPECT_TRUE(options.JAVA.empty());
  EXPECT_TRUE(only_c.writes.empty());

  MemorySettingsStore empty_c;
  empty_c.Set("Extension", "C", "");
  empty_c.Set("Extension", "JAVA", "JAVA,JAV");
  // The options still hold the lists of the first load, so this load must replace them, not add to
  // them.
  LoadOptions(empty_c, options);
  EXPECT_THAT(options.C, ElementsAre("C", "CPP"));
  EXPECT_THAT(options.JAVA, ElementsAre("JAVA"));
}

// Names such as CLIP and Precise match only in their exact case, and other text gives the default.
// Numbers are read from the front: "8 blanks" gives 8, "wide" gives 0 and not the default 2, and
// 99999999999 stops at INT32_MAX. An empty Tab counts as the default 2, with its mark.
TEST(LoadOptions, ParsesEachKeyByItsRule) {
  struct Case {
    const char* key;
    const char* value;
    // A predicate, because the fields differ in type and some Tab cases look at TabMarked too.
    std::function<bool(const Options&)> holds;
  } cases[] = {
      {"Out", "WWW", [](const Options& o) { return o.Out == OutputTarget::WWW; }},
      {"Out", "WWWX", [](const Options& o) { return o.Out == OutputTarget::WWWX; }},
      {"Out", "CLIP", [](const Options& o) { return o.Out == OutputTarget::CLIP; }},
      {"Out", "clip", [](const Options& o) { return o.Out == OutputTarget::TEXT; }},
      {"Out", "", [](const Options& o) { return o.Out == OutputTarget::TEXT; }},
      {"Analysis", "Precise",
       [](const Options& o) { return o.Analysis == AnalysisKind::kPrecise; }},
      {"Analysis", "Classic",
       [](const Options& o) { return o.Analysis == AnalysisKind::kClassic; }},
      {"Analysis", "precise",
       [](const Options& o) { return o.Analysis == AnalysisKind::kClassic; }},
      {"Analysis", "", [](const Options& o) { return o.Analysis == AnalysisKind::kClassic; }},
      {"Tab", "4", [](const Options& o) { return o.Tab == 4 && o.TabMarked; }},
      {"Tab", "3", [](const Options& o) { return o.Tab == 3 && !o.TabMarked; }},
      // Only an item's own text gets its mark.
      {"Tab", "04", [](const Options& o) { return o.Tab == 4 && !o.TabMarked; }},
      {"Tab", " 2", [](const Options& o) { return o.Tab == 2 && !o.TabMarked; }},
      {"Tab", "8 blanks", [](const Options& o) { return o.Tab == 8; }},
      {"Tab", "wide", [](const Options& o) { return o.Tab == 0; }},
      {"Tab", "", [](const Options& o) { return o.Tab == 2 && o.TabMarked; }},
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
    // A C list with text keeps LoadOptions from falling back to the default lists and storing
    // them, so the case turns on its one Option key.
    store.Set("Extension", "C", "C");
    store.Set("Option", c.key, c.value);
    Options options;
    LoadOptions(store, options);
    EXPECT_TRUE(c.holds(options)) << c.key << "=" << c.value;
  }
}

// Blanks and a sign may lead, text after the number is dropped, and text without a number gives 0.
// The values have exact float forms, so they can be compared for equality.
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
  // TabMarked stays as Options starts it; the "4" expected below depends on that mark being set.
  options.Tab = 4;
  SaveOptionsOnExit(store, options);
  EXPECT_THAT(store.writes,
              ElementsAre(Write{"Option", "Ifdef", "UNIX"}, Write{"Location", "Left", "1500"},
                          Write{"Location", "Top", "22.5"}, Write{"Option", "Out", "WWWX"},
                          Write{"Option", "Tab", "4"}));

  // A tab size without a menu item is written empty, so the next start uses 2.
  options.Tab = 3;
  // Negative zero must be stored as plain 0, without its sign.
  options.Left = -0.0f;
  // The store adds each save to the same list, so it is emptied to make positions 1 and 4 below
  // those of this save, in the order checked above.
  store.writes.clear();
  SaveOptionsOnExit(store, options);
  EXPECT_EQ(store.writes[1], (Write{"Location", "Left", "0"}));
  EXPECT_EQ(store.writes[4], (Write{"Option", "Tab", ""}));
  // So is one read from a text that is no item's own ("04"), whose item
  // carries no mark.
  options.Tab = 4;
  // The size is again 4, which was written as "4" in the first save, so the missing mark alone
  // makes the value empty. The next load then gives 2, not 4.
  options.TabMarked = false;
  store.writes.clear();
  SaveOptionsOnExit(store, options);
  EXPECT_EQ(store.writes[4], (Write{"Option", "Tab", ""}));
}

}  // namespace
}  // namespace brenok
