/*
 * Drives the popup menu without a window: tests look items up by name in the tree that Items()
 * returns, choose their commands and compare the results. Effects show up in the options, in the
 * writes of an in-memory settings store and in the calls noted by a fake shell and fake actions.
 * The tree is a snapshot, so tests fetch it again after a command to see new marks and captions.
 */
#include "app/menu_model.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "app/settings.h"
#include "support/platform_fakes.h"
#include "support/shell_fakes.h"

namespace brenok {
namespace {

// Notes each call as a word in one list, so a test can compare both which actions ran and in what
// order.
class RecordingActions final : public MenuActions {
 public:
  void OpenExtensionDialog() override { calls.push_back("extension"); }
  void OpenVersionDialog() override { calls.push_back("version"); }
  void EndProgram() override { calls.push_back("end"); }
  std::vector<std::string> calls;
};

// A menu with settings, shell, actions and options of its own, so no state passes from one test to
// the next. Keys of `stored` have the form "Option/Tab".
struct MenuFixture {
  explicit MenuFixture(std::map<std::string, std::string> stored = {}) {
    for (const auto& [name, value] : stored) {
      size_t slash = name.find('/');
      // Splits at the first slash: "Option/Tab" gives "Option" and "Tab". A key needs that slash,
      // since without one npos + 1 wraps to 0 and the whole name would be used for both parts.
      settings.Set(name.substr(0, slash), name.substr(slash + 1), value);
    }
    // The menu member already exists when this body runs, so it sees the loaded values only
    // because it reads `options` later, when asked for its items.
    LoadOptions(settings, options);
    // Drops what the setup itself recorded, so that a test finds only the writes its own commands
    // caused.
    settings.writes.clear();
  }
  testing::MemorySettingsStore settings;
  RecordingShell shell;
  RecordingActions actions;
  Options options;
  // Stays the last member: its initializer uses the members above, and members are constructed in
  // the order of their declaration.
  PopupMenu menu{options, settings, shell, actions, "/tmp/"};
};

// Searches depth first and returns null when nothing matches. The pointer leads into `items`, so
// that vector must outlive its use. Hidden items are found like the others. The default index of
// -1 fits items outside a numbered group; the line-end items share the name "mCRLF" and are told
// apart by index.
const MenuItem* Find(const std::vector<MenuItem>& items, const std::string& name, int index = -1) {
  for (const MenuItem& item : items) {
    if (item.name == name && item.index == index) return &item;
    if (const MenuItem* inner = Find(item.children, name, index)) return inner;
  }
  return nullptr;
}

// What a view does when the user picks the item `name`.
void Click(PopupMenu& menu, const std::string& name, int index = -1) {
  const std::vector<MenuItem> items = menu.Items();  // Find points into it
  const MenuItem* item = Find(items, name, index);
  // A failed ASSERT leaves only this helper, not the calling test, but it does keep the null
  // pointer from being used below.
  ASSERT_NE(item, nullptr) << name;
  // The item may be hidden, as Find does not look at visibility. Refusing it is left to Choose,
  // and the batch test relies on that.
  menu.Choose(item->command);
}

// The visible top-level entries, separators as "-".
std::vector<std::string> VisibleTopLevel(const PopupMenu& menu) {
  std::vector<std::string> shown;
  for (const MenuItem& item : menu.Items()) {
    if (item.visible) shown.push_back(item.kind == MenuItemKind::kSeparator ? "-" : item.caption);
  }
  return shown;
}

// Lists a parent before its children, in menu order, and adds the index of a numbered item to its
// name: "mCRLF" with index 0 reads "mCRLF0". Hidden items count too, so the mark in the invisible
// line-end group appears in the expected lists.
std::vector<std::string> CheckedNames(const std::vector<MenuItem>& items) {
  std::vector<std::string> names;
  for (const MenuItem& item : items) {
    if (item.checked)
      names.push_back(item.name + (item.index >= 0 ? std::to_string(item.index) : ""));
    for (const std::string& inner : CheckedNames(item.children)) names.push_back(inner);
  }
  return names;
}

TEST(PopupMenu, ShowsTheDefaultsOfAnEmptySettingsFile) {
  MenuFixture f;
  const auto items = f.menu.Items();
  EXPECT_EQ(VisibleTopLevel(f.menu),
            (std::vector<std::string>{"#ifdef", "タブサイズ", "出力先", "ブラウザ時の設定",
                                      "一時ファイル格納フォルダ", "IEのパス設定", "-",
                                      "関数一覧をソートして表示", "-", "拡張子登録", "-",
                                      "バージョン情報", "-", "終了"}));
  EXPECT_EQ(CheckedNames(items), (std::vector<std::string>{"mtab2", "mtextfile", "mCRLF0"}));
  EXPECT_EQ(Find(items, "mifdeftext")->caption, "WIN32");
  EXPECT_EQ(Find(items, "IE")->caption, "(通常使うブラウザ)");
  EXPECT_EQ(Find(items, "mFolderName")->caption, "/tmp/");
  const MenuItem* line_ends = Find(items, "mkaigyou");
  EXPECT_FALSE(line_ends->visible);
  EXPECT_FALSE(line_ends->enabled);
  ASSERT_EQ(line_ends->children.size(), 3u);
  EXPECT_EQ(line_ends->children[2].caption, "自動判定");
}

// Stored texts must match exactly to have an effect. "clip" in small letters leaves the text file
// as the target, "True" does not switch comments on, and a tab size of "3" or "04" or a line end
// of "7" marks no item of its group.
TEST(PopupMenu, MarksAndCaptionsFollowTheStoredSettings) {
  struct Case {
    std::map<std::string, std::string> stored;
    std::vector<std::string> checked;
  } cases[] = {
      {{{"Option/Out", "WWWX"}, {"Option/Tab", "4"}, {"Option/CRLF", "2"}},
       {"mtab4", "mwwwx", "mCRLF2"}},
      {{{"Option/Out", "clip"}, {"Option/Tab", "3"}, {"Option/CRLF", "7"}}, {"mtextfile"}},
      {{{"Option/Tab", "04"}}, {"mtextfile", "mCRLF0"}},
      {{{"Option/Out", "CLIP"},
        {"Option/Comment", "TRUE"},
        {"Option/Frame", "TRUE"},
        {"Option/LSort", "TRUE"}},
       {"mtab2", "mclip", "mComment", "mFrame", "mCRLF0", "mListSort"}},
      {{{"Option/Comment", "True"}, {"Option/Out", "WWW"}}, {"mtab2", "mWWW", "mCRLF0"}},
  };
  for (const Case& c : cases) {
    MenuFixture f(c.stored);
    EXPECT_EQ(CheckedNames(f.menu.Items()), c.checked);
  }
  // A tab-size command gives its item the mark a hand-edited text had not.
  {
    MenuFixture f(std::map<std::string, std::string>{{"Option/Tab", "04"}});
    Click(f.menu, "mtab4");
    EXPECT_EQ(CheckedNames(f.menu.Items()),
              (std::vector<std::string>{"mtab4", "mtextfile", "mCRLF0"}));
  }
  MenuFixture f({{"Option/IEPath", "/usr/bin/firefox"},
                 {"Option/OutputPath", "/home/u/tmp"},
                 {"Option/Ifdef", "_DEBUG"}});
  EXPECT_EQ(Find(f.menu.Items(), "IE")->caption, "/usr/bin/firefox");
  EXPECT_EQ(Find(f.menu.Items(), "mFolderName")->caption, "/home/u/tmp");
  EXPECT_EQ(Find(f.menu.Items(), "mifdeftext")->caption, "_DEBUG");
}

// A shell may use the command as the item's identifier.
TEST(PopupMenu, EveryCommandItemHasItsOwnCommandAndOthersNone) {
  MenuFixture f;
  std::vector<MenuCommand> seen;
  // A std::function, so that the lambda can call itself by name for the children.
  std::function<void(const std::vector<MenuItem>&)> walk = [&](const std::vector<MenuItem>& items) {
    for (const MenuItem& item : items) {
      const bool runs = item.kind == MenuItemKind::kCommand || item.kind == MenuItemKind::kCheck;
      EXPECT_EQ(item.command == MenuCommand::kNone, !runs) << item.name;
      if (runs) {
        EXPECT_EQ(std::count(seen.begin(), seen.end(), item.command), 0) << item.name;
        seen.push_back(item.command);
      }
      walk(item.children);
    }
  };
  walk(f.menu.Items());
  // Commands are unique and never kNone, so the count equals the value of kEnd only if each value
  // from 1 up to kEnd has an item. A new command placed before kEnd therefore needs a menu item as
  // well.
  EXPECT_EQ(seen.size(), static_cast<size_t>(MenuCommand::kEnd));
}

TEST(PopupMenu, DuringABatchOnlyTheBrowserPathDialogsAndEndStay) {
  MenuFixture f;
  f.menu.SetBatchRunning(true);
  EXPECT_EQ(VisibleTopLevel(f.menu),
            (std::vector<std::string>{"IEのパス設定", "-", "拡張子登録", "-", "バージョン情報", "-",
                                      "終了"}));
  // Hidden entries do not run.
  Click(f.menu, "mtab4");
  // These clicks reach Choose with valid commands, and the unchanged defaults below show that it
  // ignored them.
  Click(f.menu, "mListSort");
  Click(f.menu, "mclip");
  EXPECT_EQ(f.options.Tab, 2);
  EXPECT_FALSE(f.options.LSort);
  EXPECT_EQ(f.options.Out, OutputTarget::TEXT);
  EXPECT_TRUE(f.settings.writes.empty());
  Click(f.menu, "mJavaC");
  Click(f.menu, "mend");
  EXPECT_EQ(f.actions.calls, (std::vector<std::string>{"extension", "end"}));
  f.menu.SetBatchRunning(false);
  // The same 14 entries, separators included, that the test of the defaults spells out.
  EXPECT_EQ(VisibleTopLevel(f.menu).size(), 14u);
}

TEST(PopupMenu, OptionCommandsWriteTheirKeyAtOnceExceptTheTarget) {
  MenuFixture f;
  Click(f.menu, "mclip");
  Click(f.menu, "mclip");  // already marked: stays, nothing written
  EXPECT_EQ(f.options.Out, OutputTarget::CLIP);
  // The target has changed in memory only; choosing it writes no key.
  EXPECT_TRUE(f.settings.writes.empty());
  Click(f.menu, "mtab4");
  Click(f.menu, "mComment");
  Click(f.menu, "mComment");
  Click(f.menu, "mFrame");
  Click(f.menu, "mListSort");
  Click(f.menu, "mCRLF", 1);                    // the group is hidden: unreachable
  // RunCommand skips the visibility check that Choose makes. The single "Option/CRLF=1" among the
  // writes below shows that the click before it had no effect.
  f.menu.RunCommand(MenuCommand::kLineEndsLf);  // but its command exists
  EXPECT_EQ(f.settings.WriteLines(),
            (std::vector<std::string>{"Option/Tab=4", "Option/Comment=TRUE", "Option/Comment=FALSE",
                                      "Option/Frame=TRUE", "Option/LSort=TRUE", "Option/CRLF=1"}));
  EXPECT_EQ(CheckedNames(f.menu.Items()),
            (std::vector<std::string>{"mtab4", "mclip", "mFrame", "mCRLF1", "mListSort"}));
  // Display items do nothing.
  Click(f.menu, "mifdeftext");
  Click(f.menu, "IE");
  Click(f.menu, "mFolderName");
  // Still the six writes listed above; the two for the comment switch cancel each other, which is
  // why mComment has no mark.
  EXPECT_EQ(f.settings.writes.size(), 6u);
  EXPECT_TRUE(f.shell.prompts.empty());
}

TEST(PopupMenu, EachTargetItemChoosesItsOwnTargetAndEachActionItemItsOwnAction) {
  MenuFixture f;
  const std::pair<const char*, OutputTarget> targets[] = {
      {"mWWW", OutputTarget::WWW},
      {"mwwwx", OutputTarget::WWWX},
      {"mclip", OutputTarget::CLIP},
      {"mtextfile", OutputTarget::TEXT},
  };
  // The text file is the default target, so its item comes last in the table; at the start it
  // would pass without changing anything.
  for (const auto& [name, target] : targets) {
    Click(f.menu, name);
    EXPECT_EQ(f.options.Out, target) << name;
  }
  Click(f.menu, "mver");
  Click(f.menu, "mJavaC");
  Click(f.menu, "mend");
  EXPECT_EQ(f.actions.calls, (std::vector<std::string>{"version", "extension", "end"}));
}

TEST(PopupMenu, IfdefBoxPresetsTheSymbolAndIgnoresCancel) {
  MenuFixture f;
  // With no answer queued, the fake shell acts as if the box was cancelled. The prompt is recorded
  // all the same, so the next one has index 1.
  Click(f.menu, "mifdefset");  // cancelled
  EXPECT_EQ(f.options.Ifdef, "WIN32");
  f.shell.input_answers = {" _UNIX "};
  Click(f.menu, "mifdefset");
  ASSERT_EQ(f.shell.prompts.size(), 2u);
  EXPECT_EQ(f.shell.prompts[1], (std::pair<std::string, std::string>{kIfdefPrompt, "WIN32"}));
  EXPECT_EQ(f.options.Ifdef, " _UNIX ");  // as entered
  EXPECT_EQ(Find(f.menu.Items(), "mifdeftext")->caption, " _UNIX ");
  EXPECT_EQ(f.settings.WriteLines(), (std::vector<std::string>{"Option/Ifdef= _UNIX "}));
}

TEST(PopupMenu, BrowserPathBoxTakesAPathOrAnAsteriskForTheDefault) {
  MenuFixture f;
  // Each click takes the next answer: a path, then nothing, then an asterisk whose surrounding
  // blanks do not matter.
  f.shell.input_answers = {"/opt/browser", "", "  *  "};
  Click(f.menu, "IESetting");
  EXPECT_EQ(f.shell.prompts[0].second, "");  // not the default caption
  EXPECT_EQ(Find(f.menu.Items(), "IE")->caption, "/opt/browser");
  Click(f.menu, "IESetting");  // empty: unchanged
  EXPECT_EQ(f.shell.prompts[1].second, "/opt/browser");
  EXPECT_EQ(f.options.IEPath, "/opt/browser");
  Click(f.menu, "IESetting");
  EXPECT_EQ(f.options.IEPath, "");
  EXPECT_EQ(Find(f.menu.Items(), "IE")->caption, "(通常使うブラウザ)");
  // Three clicks, two writes: the empty answer wrote nothing, while the asterisk stored an empty
  // path.
  EXPECT_EQ(f.settings.WriteLines(),
            (std::vector<std::string>{"Option/IEPath=/opt/browser", "Option/IEPath="}));
  // A path in the double quotation marks of Explorer's "パスのコピー" is
  // taken without them at once; a quotation mark inside a path stays.
  f.shell.input_answers = {" \"C:\\tools\\x.exe\" ", "C:\\a \"b\"\\x.exe", "\""};
  Click(f.menu, "IESetting");
  EXPECT_EQ(f.options.IEPath, "C:\\tools\\x.exe");
  Click(f.menu, "IESetting");
  EXPECT_EQ(f.options.IEPath, "C:\\a \"b\"\\x.exe");
  Click(f.menu, "IESetting");
  // A single quotation mark is not a pair around a path, so it is kept.
  EXPECT_EQ(f.options.IEPath, "\"");
  EXPECT_EQ(
      f.shell.prompts[0].first.find("IE(iexplore.exe)を完全パス名で設定してください。\r\n例) "),
      0u);
}

TEST(PopupMenu, FolderChooserSetsTheTemporaryFolderUnlessCancelled) {
  MenuFixture f;
  Click(f.menu, "mFolderset");
  EXPECT_EQ(f.options.OutputPath, "");
  EXPECT_EQ(Find(f.menu.Items(), "mFolderName")->caption, "/tmp/");
  f.shell.folder_answers = {"/"};
  Click(f.menu, "mFolderset");
  EXPECT_EQ(f.shell.folder_titles,
            (std::vector<std::string>{"一時ファイル作成フォルダ", "一時ファイル作成フォルダ"}));
  EXPECT_EQ(f.options.OutputPath, "/");
  EXPECT_EQ(Find(f.menu.Items(), "mFolderName")->caption, "/");
  // The chooser opens at the folder the reports go to now.
  Click(f.menu, "mFolderset");
  // The start folder is "/tmp/", the one handed to the menu, until a folder is chosen. The third
  // click finds no answer left and counts as cancelled, hence the single write below.
  EXPECT_EQ(f.shell.folder_starts, (std::vector<std::string>{"/tmp/", "/tmp/", "/"}));
  EXPECT_EQ(f.settings.WriteLines(), (std::vector<std::string>{"Option/OutputPath=/"}));
}

}  // namespace
}  // namespace brenok
