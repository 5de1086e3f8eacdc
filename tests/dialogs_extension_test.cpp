/*
 * Drives ExtensionDialog without a window: tests type text, choose a language, add or delete
 * entries and close with Ok or Cancel. The dialog edits lists of its own; the Options and the
 * settings store it was given change on Ok, so a cancelled dialog leaves both as they were. One
 * language is chosen at a time, and Add and DeleteSelected work on its list. The last test checks
 * the dialog's measures.
 */
#include "app/dialogs_extension.h"

#include <gtest/gtest.h>

#include "support/platform_fakes.h"

namespace brenok {
namespace {

using Lang = ExtensionDialog::Language;

// Tests may change the options before they build the dialog, which reads its lists from them. Both
// members must outlive the dialog, since Ok writes to them.
struct DialogFixture {
  DialogFixture() {
    options.C = {"C", "CPP"};
    options.JAVA = {"JAVA"};
  }
  testing::MemorySettingsStore settings;
  Options options;
};

TEST(ExtensionDialog, OpensOnTheCurrentListsWithTheFirstEntriesSelected) {
  DialogFixture f;
  // An empty entry counts like the others, so it is the one selected at position 0.
  f.options.C = {"", "C", "CPP"};
  f.options.JAVA = {};
  ExtensionDialog dialog(f.options, f.settings);
  EXPECT_EQ(dialog.language(), Lang::kC);
  EXPECT_EQ(dialog.entries(Lang::kC), (std::vector<std::string>{"", "C", "CPP"}));
  EXPECT_EQ(dialog.selected(Lang::kC), 0);
  EXPECT_EQ(dialog.selected(Lang::kJava), -1);  // an empty list selects nothing
  EXPECT_TRUE(dialog.list_enabled(Lang::kC));
  EXPECT_FALSE(dialog.list_enabled(Lang::kJava));
  EXPECT_EQ(dialog.text(), "");
  dialog.Select(Lang::kJava, 0);  // the disabled list takes no click
  dialog.ChooseLanguage(Lang::kJava);
  EXPECT_TRUE(dialog.list_enabled(Lang::kJava));
  EXPECT_FALSE(dialog.list_enabled(Lang::kC));
  EXPECT_EQ(dialog.selected(Lang::kC), 0);  // each list keeps its selection
}

// Upper-casing is the only change to the typed text: blanks and a leading dot stay, and a
// duplicate such as CPP is added again. Text that is empty or all blanks adds nothing.
TEST(ExtensionDialog, AddsUpperCasedEntriesAsTypedToTheChosenList) {
  struct Case {
    const char* typed;
    std::vector<std::string> list;
  } cases[] = {
      {"h", {"C", "CPP", "H"}},     {" h ", {"C", "CPP", " H "}}, {".hpp", {"C", "CPP", ".HPP"}},
      {"CPP", {"C", "CPP", "CPP"}}, {"   ", {"C", "CPP"}},        {"", {"C", "CPP"}},
  };
  for (const Case& c : cases) {
    DialogFixture f;
    ExtensionDialog dialog(f.options, f.settings);
    dialog.SetText(c.typed);
    dialog.Add();
    EXPECT_EQ(dialog.entries(Lang::kC), c.list) << c.typed;
    // A new entry lands at position 2, behind C and CPP, and is selected. When nothing was added,
    // the list still has two entries and the selection stays at 0.
    EXPECT_EQ(dialog.selected(Lang::kC), static_cast<int>(c.list.size() > 2 ? 2 : 0)) << c.typed;
    if (c.list.size() > 2) {
      EXPECT_EQ(dialog.text(), "");
    }
  }
  DialogFixture f;
  ExtensionDialog dialog(f.options, f.settings);
  dialog.ChooseLanguage(Lang::kJava);
  dialog.SetText("jav");
  dialog.Add();
  EXPECT_EQ(dialog.entries(Lang::kJava), (std::vector<std::string>{"JAVA", "JAV"}));
  EXPECT_EQ(dialog.entries(Lang::kC).size(), 2u);
}

TEST(ExtensionDialog, ProtectsTheFirstEntriesByPosition) {
  DialogFixture f;
  f.options.C = {"C", "CPP", "H", "HPP", "CC"};
  f.options.JAVA = {"JAVA", "JAV"};
  ExtensionDialog dialog(f.options, f.settings);
  for (int position : {0, 1}) {
    dialog.Select(Lang::kC, position);
    EXPECT_EQ(dialog.DeleteSelected(), std::optional<std::string>("C,CPPは削除できません"));
  }
  dialog.Select(Lang::kC, 3);  // in the middle: removed, the last one selected
  EXPECT_EQ(dialog.DeleteSelected(), std::nullopt);
  EXPECT_EQ(dialog.entries(Lang::kC), (std::vector<std::string>{"C", "CPP", "H", "CC"}));
  // Four entries are left, at positions 0 to 3, so 3 is CC, the last.
  EXPECT_EQ(dialog.selected(Lang::kC), 3);

  dialog.ChooseLanguage(Lang::kJava);
  // No Select is needed here, as the list opened with its first entry selected.
  EXPECT_EQ(dialog.DeleteSelected(), std::optional<std::string>("JAVAは削除できません"));
  dialog.Select(Lang::kJava, 1);
  EXPECT_EQ(dialog.DeleteSelected(), std::nullopt);
  EXPECT_EQ(dialog.entries(Lang::kJava), (std::vector<std::string>{"JAVA"}));
  EXPECT_EQ(dialog.selected(Lang::kJava), 0);
  // Deleting changes only the dialog's lists; nothing is stored before Ok.
  EXPECT_TRUE(f.settings.writes.empty());
}

// An empty list has the selection -1, and deleting then gives the same refusal as for a protected
// entry.
TEST(ExtensionDialog, RefusesToDeleteWhenNothingIsSelected) {
  DialogFixture f;
  f.options.JAVA = {};
  ExtensionDialog dialog(f.options, f.settings);
  dialog.ChooseLanguage(Lang::kJava);
  EXPECT_EQ(dialog.DeleteSelected(), std::optional<std::string>("JAVAは削除できません"));
}

TEST(ExtensionDialog, OkWritesBothListsAndCancelWritesNothing) {
  {
    DialogFixture f;
    ExtensionDialog dialog(f.options, f.settings);
    dialog.SetText("h");
    dialog.Add();
    dialog.Cancel();
    EXPECT_TRUE(dialog.closed());
    EXPECT_TRUE(f.settings.writes.empty());
    EXPECT_EQ(f.options.C, (std::vector<std::string>{"C", "CPP"}));
  }
  {
    DialogFixture f;
    ExtensionDialog dialog(f.options, f.settings);
    dialog.SetText("h");
    dialog.Add();
    dialog.Ok();
    EXPECT_TRUE(dialog.closed());
    // Each line reads section/key=value, in the order of writing: C comes before JAVA.
    EXPECT_EQ(f.settings.WriteLines(),
              (std::vector<std::string>{"Extension/C=C,CPP,H", "Extension/JAVA=JAVA"}));
    EXPECT_EQ(f.options.C, (std::vector<std::string>{"C", "CPP", "H"}));
  }
  {
    // Empty entries in front are dropped from the stored text; inner and
    // trailing ones are kept.
    DialogFixture f;
    f.options.C = {"", "C", "", "CPP", ""};
    f.options.JAVA = {"", ""};
    ExtensionDialog dialog(f.options, f.settings);
    dialog.Ok();
    EXPECT_EQ(f.settings.WriteLines(),
              (std::vector<std::string>{"Extension/C=C,,CPP,", "Extension/JAVA="}));
    // The options receive the same shortened list as the stored text, so both agree after Ok.
    EXPECT_EQ(f.options.C, (std::vector<std::string>{"C", "", "CPP", ""}));
    // A list of nothing but empty entries loses them all and is stored as an empty text.
    EXPECT_TRUE(f.options.JAVA.empty());
  }
}

TEST(DialogLayout, TwipsBecomeLogicalPixelsAtFifteenEach) {
  // These lengths are exact multiples of 15, such as 3105 / 15 = 207, so rounding plays no part.
  EXPECT_EQ(TwipsToPixels(480), 32);
  EXPECT_EQ(TwipsToPixels(1500), 100);
  EXPECT_EQ(TwipsToPixels(3105), 207);
  EXPECT_EQ(TwipsToPixels(195), 13);
  // Every control fits in its dialog.
  for (const DialogControl& c : kExtensionDialogControls) {
    // A control may touch the dialog's edge but not cross it.
    EXPECT_LE(c.left + c.width, kExtensionDialogSize.width) << c.name;
    EXPECT_LE(c.top + c.height, kExtensionDialogSize.height) << c.name;
  }
}

}  // namespace
}  // namespace brenok
