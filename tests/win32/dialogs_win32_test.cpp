// The Win32 boxes and dialogs, driven as a user would: the input box, the
// extension dialog over its model, the version dialog.

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <shlobj.h>

#include <string>
#include <vector>

#include "app/dialogs_extension.h"
#include "app/dialogs_version.h"
#include "app/menu_model.h"
#include "app/settings.h"
#include "dialog_driver_win32.h"
#include "gui/win32/boxes_win32.h"
#include "gui/win32/dialog_frame_win32.h"
#include "gui/win32/extension_dialog_win32.h"
#include "gui/win32/version_dialog_win32.h"
#include "platform/wide_string_win32.h"
#include "support/platform_fakes.h"

namespace brenok {
namespace {

using testing::BoxText;
using testing::Click;
using testing::DialogDriver;
using testing::WindowText;

SIZE ClientSize(HWND window) {
  RECT r{};
  GetClientRect(window, &r);
  return {r.right - r.left, r.bottom - r.top};
}

// RunInputBox blocks in its modal loop until the driver's step clicks a button, so the step can
// only copy what it sees into the locals, and they are compared after the call has returned.
TEST(Win32InputBox, ShowsPromptAndPresetAndGivesWhatWasEnteredOrNothing) {
  struct Case {
    std::wstring typed;  // L"" keeps the preset
    int button;
    std::string expected;
  };
  // An entered text counts only with OK: the third case types MY_SYMBOL, cancels and gets an empty
  // string. The last case ends in a space, which must come back untrimmed.
  const std::vector<Case> cases = {
      {L"MY_SYMBOL", IDOK, "MY_SYMBOL"},
      {L"", IDOK, "WIN32"},
      {L"MY_SYMBOL", IDCANCEL, ""},
      {L"日本語 ", IDOK, "日本語 "},
  };
  for (const Case& c : cases) {
    std::wstring prompt, preset;
    // A driver runs each step once, so every case needs a new one, built before the box opens
    // because RunInputBox does not return while the box is up.
    DialogDriver driver({{L"ブレノク", [&](HWND box) {
                            prompt = WindowText(GetDlgItem(box, kInputBoxPromptId));
                            HWND field = GetDlgItem(box, kInputBoxFieldId);
                            preset = WindowText(field);
                            if (!c.typed.empty()) SetWindowTextW(field, c.typed.c_str());
                            Click(box, c.button);
                          }}});
    const std::string got = RunInputBox(nullptr, "#ifdefの文字列を設定してください。", "WIN32");
    // Exactly one step must have run. With none, prompt and preset would still be empty and the
    // comparisons below would say nothing about the box.
    EXPECT_EQ(driver.done(), 1u);
    EXPECT_EQ(prompt, L"#ifdefの文字列を設定してください。");
    EXPECT_EQ(preset, L"WIN32");
    EXPECT_EQ(got, c.expected) << Utf8FromWide(c.typed);
  }
}

// The browser path's prompt has lines longer than the box's usual width:
// the box widens so that no line wraps, and so does every other prompt
// that needs it.
TEST(Win32InputBox, APromptsLongestLineFitsUnwrapped) {
  LONG prompt_width = 0, longest_line = 0, prompt_height = 0, lines_height = 0;
  DialogDriver driver({{L"ブレノク", [&](HWND box) {
                          HWND prompt = GetDlgItem(box, kInputBoxPromptId);
                          // A client rectangle starts at 0,0, so its right and bottom are the
                          // control's width and height.
                          RECT place{};
                          GetClientRect(prompt, &place);
                          prompt_width = place.right;
                          prompt_height = place.bottom;
                          // A fresh device context has the system font selected, so the control's
                          // own font goes in first; otherwise the measured width would belong to
                          // other glyphs than the ones shown.
                          HDC dc = GetDC(prompt);
                          HGDIOBJ old = SelectObject(
                              dc, reinterpret_cast<HFONT>(SendMessageW(prompt, WM_GETFONT, 0, 0)));
                          RECT text{0, 0, 0, 0};
                          const std::wstring shown = WindowText(prompt);
                          // DT_CALCRECT only measures, growing the rectangle to the text. Without
                          // DT_WORDBREAK lines end just at the prompt's own line breaks, so right
                          // becomes the longest line's width and bottom the height of all lines.
                          // DT_NOPREFIX measures an ampersand as a character.
                          DrawTextW(dc, shown.c_str(), -1, &text, DT_CALCRECT | DT_NOPREFIX);
                          // The previous font goes back in before the context is released, so the
                          // control's font is no longer selected in it.
                          SelectObject(dc, old);
                          ReleaseDC(prompt, dc);
                          longest_line = text.right;
                          lines_height = text.bottom;
                          Click(box, IDCANCEL);
                        }}});
  RunInputBox(nullptr, kBrowserPathPrompt, "");
  EXPECT_EQ(driver.done(), 1u);
  // Guards the two comparisons below: a measured width of 0 would let any control pass them.
  EXPECT_GT(longest_line, 0);
  EXPECT_GE(prompt_width, longest_line);
  EXPECT_GE(prompt_height, lines_height);
}

TEST(Win32FolderChooser, ShowsItsTitleAndGivesNothingWhenCancelled) {
  std::wstring shown;
  // The step gives no title and so takes whatever dialog the chooser opens; the text passed to
  // ChooseFolderWithBrowser is looked for among the dialog's static texts, not in its caption.
  DialogDriver driver({{L"", [&](HWND browser) {
                          shown = BoxText(browser);
                          Click(browser, IDCANCEL);
                        }}});
  EXPECT_EQ(ChooseFolderWithBrowser(nullptr, "一時ファイル作成フォルダ"), "");
  EXPECT_EQ(driver.done(), 1u);
  EXPECT_EQ(shown, L"一時ファイル作成フォルダ");
}

TEST(Win32FolderChooser, GivesTheChosenFoldersPathWithABackslashOnlyAtADriveRoot) {
  for (const std::wstring folder : {L"C:\\windows", L"C:\\"}) {
    DialogDriver driver({{L"", [&](HWND browser) {
                            // TRUE in wparam says that lparam is a path string; with FALSE the
                            // browser would read it as an item ID list. The message is sent, so
                            // the selection has been handled before OK is clicked.
                            SendMessageW(browser, BFFM_SETSELECTIONW, TRUE,
                                         reinterpret_cast<LPARAM>(folder.c_str()));
                            Click(browser, IDOK);
                          }}});
    EXPECT_EQ(WideFromUtf8(ChooseFolderWithBrowser(nullptr, "一時ファイル作成フォルダ")), folder);
  }
}

// Options loaded from an in-memory store. The recorded writes are cleared after loading, so
// `writes` holds only what the test causes; the cancel test relies on this when it expects it to
// be empty.
struct ExtensionFixture {
  ExtensionFixture() {
    LoadOptions(settings, options);
    settings.writes.clear();
  }
  testing::MemorySettingsStore settings;
  Options options;
};

HWND Control(HWND dialog, ControlId id) { return GetDlgItem(dialog, ExtensionControlId(id)); }

TEST(Win32ExtensionDialog, AddsAnEndingAndStoresTheListsOnOk) {
  ExtensionFixture f;
  ExtensionDialog model(f.options, f.settings);
  std::vector<std::wstring> shown;
  DialogDriver driver(
      {{L"ブレノク", [&](HWND dialog) {
          // The layout at 96 DPI: 15 twips a pixel.
          const SIZE client = ClientSize(dialog);
          EXPECT_EQ(client.cx, TwipsToDevicePixels(kExtensionDialogSize.width, WindowDpi(dialog)));
          EXPECT_EQ(client.cy, TwipsToDevicePixels(kExtensionDialogSize.height, WindowDpi(dialog)));
          // The dialog opens with C chosen, and the list of the language not chosen is disabled.
          EXPECT_FALSE(IsWindowEnabled(Control(dialog, ControlId::kJavaList)));
          SetWindowTextW(Control(dialog, ControlId::kEndingText), L"h");
          Click(dialog, ExtensionControlId(ControlId::kAddButton));
          HWND list = Control(dialog, ControlId::kCList);
          // The entries are copied while the dialog is still open, since the list box is gone once
          // RunExtensionDialogView returns.
          for (int i = 0; i < SendMessageW(list, LB_GETCOUNT, 0, 0); ++i) {
            wchar_t entry[64] = {};
            SendMessageW(list, LB_GETTEXT, i, reinterpret_cast<LPARAM>(entry));
            shown.push_back(entry);
          }
          // Indexes count from 0, so 2 is the third entry, the H just added: adding an ending also
          // selects it.
          EXPECT_EQ(SendMessageW(list, LB_GETCURSEL, 0, 0), 2);
          EXPECT_EQ(WindowText(Control(dialog, ControlId::kEndingText)), L"");
          Click(dialog, ExtensionControlId(ControlId::kOkButton));
        }}});
  RunExtensionDialogView(nullptr, model);
  EXPECT_EQ(driver.done(), 1u);
  // The ending was typed as a small h and is listed and stored as H.
  EXPECT_EQ(shown, (std::vector<std::wstring>{L"C", L"CPP", L"H"}));
  EXPECT_EQ(f.options.C, (std::vector<std::string>{"C", "CPP", "H"}));
  // OK writes both languages' lists, including the JAVA list that was not changed.
  EXPECT_EQ(f.settings.WriteLines(),
            (std::vector<std::string>{"Extension/C=C,CPP,H", "Extension/JAVA=JAVA"}));
}

// Keys as a user presses them, through the dialog's own key handling.
void PressKey(HWND control, WPARAM key) {
  // The dialog's key handling starts from the control that has the focus, so this comes before the
  // keys are posted.
  SetFocus(control);
  // Posted, not sent: the key must pass through the modal loop, where Enter and the arrows get
  // their dialog meaning. Nothing has happened yet when this function returns, so a caller checks
  // the effect in a later step.
  PostMessageW(control, WM_KEYDOWN, key, 0);
  // Bits 30 and 31 are set in a key release: the key was down before and is now going up.
  PostMessageW(control, WM_KEYUP, key, 0xC0000000);
}

// Reads a list box in display order. LB_GETTEXT is given no buffer size, so an entry must fit in
// 63 characters and its NUL.
std::vector<std::wstring> ListEntries(HWND list) {
  std::vector<std::wstring> entries;
  for (int i = 0; i < SendMessageW(list, LB_GETCOUNT, 0, 0); ++i) {
    wchar_t entry[64] = {};
    SendMessageW(list, LB_GETTEXT, i, reinterpret_cast<LPARAM>(entry));
    entries.push_back(entry);
  }
  return entries;
}

// Enter in the field adds the ending (登録 is the default button), and the
// arrow keys move between the two languages and choose them.
TEST(Win32ExtensionDialog, EnterAddsTheEndingAndArrowKeysChooseTheLanguage) {
  ExtensionFixture f;
  ExtensionDialog model(f.options, f.settings);
  std::vector<std::wstring> c_list;
  bool java_chosen = false, c_chosen_again = false;
  // One dialog, four steps: each key is posted in one step and its effect read in the next, which
  // gives the modal loop time to handle it in between. Merging two steps would read the state
  // before the key.
  DialogDriver driver({{L"ブレノク",
                        [&](HWND dialog) {
                          SetWindowTextW(Control(dialog, ControlId::kEndingText), L"hpp");
                          PressKey(Control(dialog, ControlId::kEndingText), VK_RETURN);
                        }},
                       {L"ブレノク",
                        [&](HWND dialog) {
                          c_list = ListEntries(Control(dialog, ControlId::kCList));
                          PressKey(Control(dialog, ControlId::kLanguageC), VK_RIGHT);
                        }},
                       {L"ブレノク",
                        [&](HWND dialog) {
                          // Three signs must agree that the arrow did more than move the focus:
                          // the Java list is enabled, the C list is disabled and the Java button
                          // is checked.
                          java_chosen = IsWindowEnabled(Control(dialog, ControlId::kJavaList)) &&
                                        !IsWindowEnabled(Control(dialog, ControlId::kCList)) &&
                                        SendMessageW(Control(dialog, ControlId::kLanguageJava),
                                                     BM_GETCHECK, 0, 0) == BST_CHECKED;
                          PressKey(Control(dialog, ControlId::kLanguageJava), VK_UP);
                        }},
                       {L"ブレノク", [&](HWND dialog) {
                          c_chosen_again = IsWindowEnabled(Control(dialog, ControlId::kCList)) &&
                                           SendMessageW(Control(dialog, ControlId::kLanguageJava),
                                                        BM_GETCHECK, 0, 0) == BST_UNCHECKED;
                          Click(dialog, ExtensionControlId(ControlId::kOkButton));
                        }}});
  RunExtensionDialogView(nullptr, model);
  EXPECT_EQ(driver.done(), 4u);
  EXPECT_EQ(c_list, (std::vector<std::wstring>{L"C", L"CPP", L"HPP"}));
  EXPECT_TRUE(java_chosen);
  EXPECT_TRUE(c_chosen_again);
  EXPECT_EQ(f.options.C, (std::vector<std::string>{"C", "CPP", "HPP"}));
}

TEST(Win32ExtensionDialog, RefusesToDeleteAProtectedEntryInABoxAndCancelStoresNothing) {
  ExtensionFixture f;
  ExtensionDialog model(f.options, f.settings);
  std::wstring refusal;
  DialogDriver driver({{L"ブレノク",
                        [&](HWND dialog) {
                          Click(dialog, ExtensionControlId(ControlId::kLanguageJava));
                          EXPECT_TRUE(IsWindowEnabled(Control(dialog, ControlId::kJavaList)));
                          EXPECT_FALSE(IsWindowEnabled(Control(dialog, ControlId::kCList)));
                          // The refusal is modal, so this click does not return until the second
                          // step has dismissed the box; the cancel below then reaches a dialog
                          // that is enabled again.
                          Click(dialog,
                                ExtensionControlId(ControlId::kDeleteButton));  // opens the refusal
                          Click(dialog, ExtensionControlId(ControlId::kCancelButton));
                        }},
                       {L"ブレノク", [&](HWND found) {
                          // The box and the dialog share a title, so the search may find either.
                          // From the dialog, GW_ENABLEDPOPUP leads to the box it owns; if that
                          // gives nothing, the window found is taken as the box.
                          HWND box = GetWindow(found, GW_ENABLEDPOPUP);
                          if (box == nullptr) box = found;
                          refusal = BoxText(box);
                          // Posted so that this step can return first; the box then closes from
                          // its own message loop.
                          PostMessageW(box, WM_COMMAND, IDOK, 0);
                        }}});
  RunExtensionDialogView(nullptr, model);
  EXPECT_EQ(driver.done(), 2u);
  EXPECT_EQ(refusal, L"JAVAは削除できません");
  EXPECT_TRUE(f.settings.writes.empty());
  EXPECT_EQ(f.options.JAVA, (std::vector<std::string>{"JAVA"}));
}

TEST(Win32VersionDialog, HasItsCaptionAndLayoutAndClosesWithEnter) {
  SIZE client{};
  std::wstring name, version, name_face;
  LRESULT default_button = 0;
  DialogDriver driver({{L"バージョン情報", [&](HWND dialog) {
                          client = ClientSize(dialog);
                          default_button = SendMessageW(dialog, DM_GETDEFID, 0, 0);
                          // The labels are found by their text among the direct children, so the
                          // test depends on no control ids.
                          for (HWND child = GetWindow(dialog, GW_CHILD); child != nullptr;
                               child = GetWindow(child, GW_HWNDNEXT)) {
                            const std::wstring text = WindowText(child);
                            if (text == L"ブレノク") {
                              name = text;
                              LOGFONTW font{};
                              GetObjectW(
                                  reinterpret_cast<HFONT>(SendMessageW(child, WM_GETFONT, 0, 0)),
                                  sizeof font, &font);
                              // GetObjectW gives the face the font was created with, even if the
                              // system draws with a substitute. That is why the end of the test
                              // asks the system whether this face exists.
                              name_face = font.lfFaceName;
                            }
                            if (text == L"Version 1.4.2") version = text;
                          }
                          SendMessageW(dialog, WM_COMMAND, IDOK, 0);  // what Enter sends
                        }}});
  RunVersionDialogView(nullptr);
  EXPECT_EQ(driver.done(), 1u);
  EXPECT_EQ(client.cx, TwipsToDevicePixels(kVersionDialogSize.width, USER_DEFAULT_SCREEN_DPI));
  EXPECT_EQ(client.cy, TwipsToDevicePixels(kVersionDialogSize.height, USER_DEFAULT_SCREEN_DPI));
  // DM_GETDEFID packs two values: the high word says that there is a default button, the low word
  // is its id.
  EXPECT_EQ(HIWORD(default_button), DC_HASDEFID);
  EXPECT_EQ(LOWORD(default_button), IDOK);
  EXPECT_EQ(name, L"ブレノク");
  EXPECT_EQ(version, L"Version 1.4.2");
  // The name's face is an installed Japanese one, whether or not the face
  // the dialog was laid out for is there.
  ASSERT_FALSE(name_face.empty());
  HDC dc = GetDC(nullptr);
  LOGFONTW wanted{};
  // With both charset and face set, the enumeration reports a font only if it has this name and
  // covers Japanese.
  wanted.lfCharSet = SHIFTJIS_CHARSET;
  // The copy stops one short of the array, and the structure was zeroed, so the name stays
  // NUL-terminated.
  name_face.copy(wanted.lfFaceName, LF_FACESIZE - 1);
  bool installed = false;
  // The callback must be a plain function pointer, so the lambda captures nothing and gets the
  // flag's address through the last parameter.
  EnumFontFamiliesExW(
      dc, &wanted,
      [](const LOGFONTW*, const TEXTMETRICW*, DWORD, LPARAM found) -> int {
        *reinterpret_cast<bool*>(found) = true;
        // Returning 0 ends the enumeration; one match is enough.
        return 0;
      },
      reinterpret_cast<LPARAM>(&installed), 0);
  ReleaseDC(nullptr, dc);
  EXPECT_TRUE(installed) << name_face;
}

}  // namespace
}  // namespace brenok
