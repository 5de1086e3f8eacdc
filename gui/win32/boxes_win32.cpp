/*
 * Three modal boxes that take and return UTF-8 text and convert it to UTF-16 for the system calls.
 * The message box and the folder browser wrap the system's own; the input box is a dialog whose
 * controls are created at run time. RunInputBox keeps an InputBoxState on its stack and hands its
 * address to InputBoxProc, which measures the prompt, lays out the controls and writes the entered
 * text back into that state. The call is modal, so the state and its font outlive the dialog.
 */
#include "gui/win32/boxes_win32.h"

#include <shlobj.h>

#include <array>

#include "app/dialogs_layout.h"
#include "gui/win32/dialog_frame_win32.h"
#include "platform/wide_string_win32.h"

namespace brenok {

namespace {

// The input box's layout in twips: the prompt at the top left, OK and
// キャンセル at the right, the field across the bottom.
constexpr TwipsSize kInputBoxSize{6000, 2400};
constexpr TwipsBox kPrompt{120, 120, 4500, 1300};
constexpr TwipsBox kField{120, 1500, 5580, 330};
constexpr TwipsBox kOk{4740, 120, 1080, 360};
constexpr TwipsBox kCancel{4740, 570, 1080, 360};
constexpr char kCancelCaption[] = "キャンセル";

// The layout grown to fit `prompt` in `font`: the prompt's lines are never
// wrapped (a Japanese line would break inside a word), so the box widens
// by what its longest line needs beyond the prompt's place, and heightens
// by what its lines need below it.
struct InputBoxLayout {
  TwipsSize size = kInputBoxSize;
  TwipsBox prompt = kPrompt;
  TwipsBox field = kField;
  TwipsBox ok = kOk;
  TwipsBox cancel = kCancel;
};

// Measures the prompt in pixels and converts the excess to twips; the layout only grows, never
// shrinks. At 96 DPI a pixel is 15 twips, so a 339-pixel line needs 340 * 15 = 5100, which is 600
// more than the prompt's 4500: the box becomes 6600 wide and both buttons move right to 5340.
InputBoxLayout FitPrompt(HWND dialog, const std::wstring& prompt, HFONT font) {
  InputBoxLayout layout;
  HDC dc = GetDC(dialog);
  HGDIOBJ old = SelectObject(dc, font);
  RECT text{0, 0, 0, 0};
  // DT_CALCRECT draws nothing and only sets the rectangle. Without DT_WORDBREAK lines end only at
  // the text's own breaks, and DT_NOPREFIX counts "&" as a character, as SS_NOPREFIX shows it.
  DrawTextW(dc, prompt.c_str(), -1, &text, DT_CALCRECT | DT_NOPREFIX | DT_EXPANDTABS);
  SelectObject(dc, old);
  ReleaseDC(dialog, dc);
  const int dpi = static_cast<int>(WindowDpi(dialog));
  // One pixel to spare against rounding between twips and pixels.
  const int wider = MulDiv(text.right + 1, 1440, dpi) - kPrompt.width;
  const int taller = MulDiv(text.bottom + 1, 1440, dpi) - kPrompt.height;
  if (wider > 0) {
    layout.size.width += wider;
    layout.prompt.width += wider;
    layout.field.width += wider;
    layout.ok.left += wider;
    layout.cancel.left += wider;
  }
  // Only the field moves down; the buttons stay level with the top of the prompt.
  if (taller > 0) {
    layout.size.height += taller;
    layout.prompt.height += taller;
    layout.field.top += taller;
  }
  return layout;
}

// Carries the texts and font into the dialog and the answer out; `result` is written only on OK.
struct InputBoxState {
  std::wstring prompt;
  std::wstring initial;
  std::wstring result;
  HFONT font = nullptr;
};

INT_PTR CALLBACK InputBoxProc(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam) {
  auto* state = reinterpret_cast<InputBoxState*>(GetWindowLongPtrW(dialog, DWLP_USER));
  switch (message) {
    case WM_INITDIALOG: {
      state = reinterpret_cast<InputBoxState*>(lparam);
      // Later messages do not carry the pointer, so it is kept in the dialog's user slot; until
      // then `state` is null.
      SetWindowLongPtrW(dialog, DWLP_USER, lparam);
      const InputBoxLayout layout = FitPrompt(dialog, state->prompt, state->font);
      PlaceDialog(dialog, layout.size, nullptr);
      CreateControl(dialog, L"STATIC", state->prompt, SS_LEFT | SS_NOPREFIX, kInputBoxPromptId,
                    layout.prompt, state->font);
      HWND field =
          CreateControl(dialog, L"EDIT", state->initial, WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL,
                        kInputBoxFieldId, layout.field, state->font);
      CreateControl(dialog, L"BUTTON", L"OK", BS_DEFPUSHBUTTON | WS_TABSTOP, IDOK, layout.ok,
                    state->font);
      CreateControl(dialog, L"BUTTON", WideFromUtf8(kCancelCaption), BS_PUSHBUTTON | WS_TABSTOP,
                    IDCANCEL, layout.cancel, state->font);
      // Selects the whole initial text, so that typing replaces it.
      SendMessageW(field, EM_SETSEL, 0, -1);
      SetFocus(field);
      return FALSE;  // the focus is set
    }
    case WM_COMMAND:
      if (LOWORD(wparam) == IDOK) {
        state->result = WindowTextOf(GetDlgItem(dialog, kInputBoxFieldId));
        EndDialog(dialog, IDOK);
        return TRUE;
      }
      // Escape and the caption's close button arrive here too, as the dialog manager turns both
      // into IDCANCEL.
      if (LOWORD(wparam) == IDCANCEL) {
        EndDialog(dialog, IDCANCEL);
        return TRUE;
      }
      return FALSE;
    default:
      return FALSE;
  }
}

}  // namespace

// With a null owner there is no window for the box to disable, so MB_TASKMODAL disables the
// thread's top-level windows instead.
void ShowMessageBox(HWND owner, const std::string& text) {
  MessageBoxW(owner, WideFromUtf8(text).c_str(), kBoxTitle,
              MB_OK | MB_SETFOREGROUND | (owner == nullptr ? MB_TASKMODAL : 0));
}

std::string RunInputBox(HWND owner, const std::string& prompt, const std::string& initial) {
  InputBoxState state{WideFromUtf8(prompt), WideFromUtf8(initial), L"", MakeMessageFont()};
  const INT_PTR result =
      RunEmptyDialog(owner, kBoxTitle, WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME,
                     InputBoxProc, reinterpret_cast<LPARAM>(&state));
  // The controls use the font without owning it, so it is deleted only once the dialog has ended.
  DeleteObject(state.font);
  return result == IDOK ? Utf8FromWide(state.result) : std::string();
}

std::string ChooseFolderWithBrowser(HWND owner, const std::string& title) {
  const std::wstring wide_title = WideFromUtf8(title);
  BROWSEINFOW request{};
  request.hwndOwner = owner;
  request.lpszTitle = wide_title.c_str();
  request.ulFlags = BIF_RETURNONLYFSDIRS | BIF_DONTGOBELOWDOMAIN;
  PIDLIST_ABSOLUTE item = SHBrowseForFolderW(&request);
  // Null means cancelled. Otherwise the item list belongs to the caller and is freed below,
  // whether or not it yields a path.
  if (item == nullptr) return "";
  std::array<wchar_t, MAX_PATH + 1> path{};
  const bool found = SHGetPathFromIDListW(item, path.data()) != 0;
  CoTaskMemFree(item);
  return found ? Utf8FromWide(path.data()) : std::string();
}

}  // namespace brenok
