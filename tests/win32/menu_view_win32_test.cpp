// The Win32 pop-up menu built from the menu model's items.

#include "gui/win32/menu_view_win32.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/settings.h"
#include "platform/wide_string_win32.h"
#include "support/platform_fakes.h"
#include "support/shell_fakes.h"

namespace brenok {
namespace {

// One line a menu entry: "-" for a separator, else the caption, then
// " [x]" when checked, " (grey)" when disabled, " #N" for a command's
// number; submenu entries indented by two blanks.
void Describe(HMENU menu, const std::string& indent, std::vector<std::string>& out) {
  for (int i = 0; i < GetMenuItemCount(menu); ++i) {
    wchar_t caption[256] = {};
    MENUITEMINFOW info{};
    info.cbSize = sizeof info;
    info.fMask = MIIM_FTYPE | MIIM_STATE | MIIM_ID | MIIM_SUBMENU | MIIM_STRING;
    info.dwTypeData = caption;
    // GetMenuItemInfoW overwrites cch with the caption's length, so the structure is set up afresh
    // for each entry.
    info.cch = 255;
    // TRUE selects by position, since separators and submenus have no command number to ask for.
    GetMenuItemInfoW(menu, static_cast<UINT>(i), TRUE, &info);
    if (info.fType & MFT_SEPARATOR) {
      out.push_back(indent + "-");
      continue;
    }
    std::string line = indent + Utf8FromWide(caption);
    if (info.fState & MFS_CHECKED) line += " [x]";
    if (info.fState & MFS_GRAYED) line += " (grey)";
    if (info.hSubMenu == nullptr) line += " #" + std::to_string(info.wID);
    out.push_back(line);
    // A submenu's entries follow its own line directly, which keeps the list in the order a reader
    // sees.
    if (info.hSubMenu != nullptr) Describe(info.hSubMenu, indent + "  ", out);
  }
}

// Fills in what the tests vary; visible and enabled keep their defaults until a test changes them
// on the result.
MenuItem Item(std::string name, std::string caption, MenuItemKind kind, MenuCommand command,
              bool checked = false) {
  MenuItem item;
  item.name = std::move(name);
  item.command = command;
  item.caption = std::move(caption);
  item.kind = kind;
  item.checked = checked;
  return item;
}

// Command numbers run from 1 in menu order over the entries that are neither separators nor
// submenus, and number N belongs to commands[N - 1]: 2 gives kTab2, 4 gives kEnd. The hidden
// submenu takes its child with it, and neither uses up a number. The grey entry does take number
// 3, although its command is kNone.
TEST(Win32MenuView, BuildsEveryVisibleItemWithItsMarkAndCommand) {
  using enum MenuCommand;
  MenuItem tab = Item("mtab", "タブサイズ", MenuItemKind::kSubmenu, kNone);
  tab.children = {Item("mtab1", "1", MenuItemKind::kCheck, kTab1),
                  Item("mtab2", "2", MenuItemKind::kCheck, kTab2, true)};
  MenuItem hidden = Item("mkaigyou", "改行コード種別", MenuItemKind::kSubmenu, kNone);
  hidden.visible = false;
  hidden.children = {Item("mCRLF", "CRLF/CR", MenuItemKind::kCheck, kLineEndsCrLf, true)};
  MenuItem grey = Item("IE", "C:\\A&B\\ie.exe", MenuItemKind::kDisplay, kNone);
  grey.enabled = false;
  const std::vector<MenuItem> items = {tab, hidden, grey,
                                       Item("sep001", "", MenuItemKind::kSeparator, kNone),
                                       Item("mend", "終了", MenuItemKind::kCommand, kEnd)};
  BuiltMenu built = BuildPopupMenu(items);
  std::vector<std::string> lines;
  Describe(built.menu, "", lines);
  // The path's "&" comes out doubled: a single one would be taken as a mnemonic mark and not
  // shown.
  EXPECT_EQ(lines, (std::vector<std::string>{"タブサイズ", "  1 #1", "  2 [x] #2",
                                             "C:\\A&&B\\ie.exe (grey) #3", "-", "終了 #4"}));
  EXPECT_EQ(built.commands, (std::vector<MenuCommand>{kTab1, kTab2, kNone, kEnd}));
  // The caller owns the built menu; destroying it also destroys its submenus.
  DestroyMenu(built.menu);
}

// Satisfies the model's constructor; no command is carried out in these tests.
class NoActions final : public MenuActions {
 public:
  void OpenExtensionDialog() override {}
  void OpenVersionDialog() override {}
  void EndProgram() override {}
};

// Joins the real model to the view. SetBatchRunning has to come before Items(), because the native
// menu is built from the list as it stands at that call. What remains must also have no doubled
// separators where groups fell away.
TEST(Win32MenuView, DuringABatchTheMenuHoldsOnlyWhatStaysAvailable) {
  testing::MemorySettingsStore settings;
  RecordingShell shell;
  NoActions actions;
  Options options;
  LoadOptions(settings, options);
  PopupMenu menu(options, settings, shell, actions, "C:\\Temp\\");
  menu.SetBatchRunning(true);
  BuiltMenu built = BuildPopupMenu(menu.Items());
  std::vector<std::string> top;
  for (int i = 0; i < GetMenuItemCount(built.menu); ++i) {
    wchar_t caption[256] = {};
    GetMenuStringW(built.menu, static_cast<UINT>(i), caption, 255, MF_BYPOSITION);
    // A separator has no string and leaves the buffer empty, which is how it is told apart here.
    top.push_back(caption[0] == 0 ? "-" : Utf8FromWide(caption));
  }
  EXPECT_EQ(top, (std::vector<std::string>{"IEのパス設定", "-", "拡張子登録", "-", "バージョン情報",
                                           "-", "終了"}));
  DestroyMenu(built.menu);
}

}  // namespace
}  // namespace brenok
