#include "gui/win32/extension_dialog_win32.h"

#include <array>
#include <string>

#include "gui/win32/boxes_win32.h"
#include "gui/win32/dialog_frame_win32.h"
#include "platform/wide_string_win32.h"

namespace brenok {

namespace {

using Lang = ExtensionDialog::Language;

struct DialogState {
  ExtensionDialog& model;
  HWND owner;
  HFONT font = nullptr;
  std::array<HWND, 2> options{};
  std::array<HWND, 2> lists{};
  HWND text = nullptr;
  bool refreshing = false;
};

// What each control of the layout is, by name.
enum class Role { kOther, kAdd, kDelete, kOk, kCancel };
Role RoleOf(const DialogControl& c) {
  if (c.name == "Command1") return Role::kAdd;
  if (c.name == "Command5") return Role::kDelete;
  if (c.name == "Command3") return Role::kOk;
  if (c.name == "Command4") return Role::kCancel;
  return Role::kOther;
}

void Refresh(DialogState& s) {
  s.refreshing = true;
  for (Lang language : {Lang::kC, Lang::kJava}) {
    SendMessageW(s.options[language], BM_SETCHECK,
                 s.model.language() == language ? BST_CHECKED : BST_UNCHECKED, 0);
    HWND list = s.lists[language];
    SendMessageW(list, LB_RESETCONTENT, 0, 0);
    for (const std::string& entry : s.model.entries(language)) {
      SendMessageW(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(WideFromUtf8(entry).c_str()));
    }
    SendMessageW(list, LB_SETCURSEL, static_cast<WPARAM>(s.model.selected(language)), 0);
    EnableWindow(list, s.model.list_enabled(language));
  }
  const std::wstring text = WideFromUtf8(s.model.text());
  std::wstring shown(static_cast<size_t>(GetWindowTextLengthW(s.text)) + 1, L'\0');
  shown.resize(
      static_cast<size_t>(GetWindowTextW(s.text, shown.data(), static_cast<int>(shown.size()))));
  if (shown != text) SetWindowTextW(s.text, text.c_str());
  s.refreshing = false;
}

void Create(HWND dialog, DialogState& s) {
  PlaceDialog(dialog, kExtensionDialogSize, s.owner);
  for (size_t i = 0; i < kExtensionDialogControls.size(); ++i) {
    const DialogControl& c = kExtensionDialogControls[i];
    const std::wstring caption = WideFromUtf8(c.caption);
    const int id = ExtensionControlId(i);
    switch (c.kind) {
      case ControlKind::kLabel:
        CreateControl(dialog, L"STATIC", caption, SS_LEFT | SS_NOPREFIX, id, c, s.font);
        break;
      case ControlKind::kOptionButton:
        s.options[c.index] = CreateControl(
            dialog, L"BUTTON", caption, BS_RADIOBUTTON | WS_TABSTOP | (c.index == 0 ? WS_GROUP : 0),
            id, c, s.font);
        break;
      case ControlKind::kListBox:
        s.lists[c.name == "List1" ? Lang::kC : Lang::kJava] =
            CreateControl(dialog, L"LISTBOX", L"", WS_BORDER | WS_VSCROLL | WS_TABSTOP | LBS_NOTIFY,
                          id, c, s.font);
        break;
      case ControlKind::kTextBox:
        s.text = CreateControl(dialog, L"EDIT", L"", WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL, id, c,
                               s.font);
        break;
      case ControlKind::kButton:
        CreateControl(dialog, L"BUTTON", caption, BS_PUSHBUTTON | WS_TABSTOP, id, c, s.font);
        break;
      case ControlKind::kPicture:
      case ControlKind::kLine:
        break;
    }
  }
  Refresh(s);
}

void Command(HWND dialog, DialogState& s, int id, int code) {
  if (id == IDCANCEL) {  // Escape and the close box
    s.model.Cancel();
    EndDialog(dialog, IDCANCEL);
    return;
  }
  const int position = id - kExtensionControlIdBase;
  if (position < 0 || position >= static_cast<int>(kExtensionDialogControls.size())) return;
  const DialogControl& c = kExtensionDialogControls[static_cast<size_t>(position)];
  switch (c.kind) {
    case ControlKind::kOptionButton:
      if (code == BN_CLICKED) {
        s.model.ChooseLanguage(static_cast<Lang>(c.index));
        Refresh(s);
      }
      return;
    case ControlKind::kListBox:
      if (code == LBN_SELCHANGE && !s.refreshing) {
        const Lang language = c.name == "List1" ? Lang::kC : Lang::kJava;
        s.model.Select(language,
                       static_cast<int>(SendMessageW(s.lists[language], LB_GETCURSEL, 0, 0)));
        Refresh(s);
      }
      return;
    case ControlKind::kTextBox:
      if (code == EN_CHANGE && !s.refreshing) {
        std::wstring text(static_cast<size_t>(GetWindowTextLengthW(s.text)) + 1, L'\0');
        text.resize(static_cast<size_t>(
            GetWindowTextW(s.text, text.data(), static_cast<int>(text.size()))));
        s.model.SetText(Utf8FromWide(text));
      }
      return;
    case ControlKind::kButton:
      if (code != BN_CLICKED) return;
      switch (RoleOf(c)) {
        case Role::kAdd:
          s.model.Add();
          break;
        case Role::kDelete:
          if (std::optional<std::string> refusal = s.model.DeleteSelected()) {
            ShowMessageBox(dialog, *refusal);
          }
          break;
        case Role::kOk:
          s.model.Ok();
          EndDialog(dialog, IDOK);
          return;
        case Role::kCancel:
          s.model.Cancel();
          EndDialog(dialog, IDCANCEL);
          return;
        case Role::kOther:
          break;
      }
      Refresh(s);
      return;
    default:
      return;
  }
}

INT_PTR CALLBACK Proc(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam) {
  auto* state = reinterpret_cast<DialogState*>(GetWindowLongPtrW(dialog, DWLP_USER));
  switch (message) {
    case WM_INITDIALOG:
      SetWindowLongPtrW(dialog, DWLP_USER, lparam);
      Create(dialog, *reinterpret_cast<DialogState*>(lparam));
      return TRUE;
    case WM_COMMAND:
      if (state != nullptr) Command(dialog, *state, LOWORD(wparam), HIWORD(wparam));
      return TRUE;
    default:
      return FALSE;
  }
}

}  // namespace

void RunExtensionDialogView(HWND owner, ExtensionDialog& model) {
  DialogState state{model, owner};
  state.font = MakeMessageFont();
  RunEmptyDialog(owner, kBoxTitle, WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME, Proc,
                 reinterpret_cast<LPARAM>(&state));
  if (!model.closed()) model.Cancel();
  DeleteObject(state.font);
}

}  // namespace brenok
