/*
 * Shows the extension dialog over a model that holds its whole state: language, entries, selection
 * and text. RunExtensionDialogView runs the modal loop, and Proc hands the DialogState to Create,
 * which makes the controls, and then to Command for each notification. Command passes the user's
 * act to the model, and Refresh writes the model back into the controls. That write can itself
 * raise notifications, so a shared flag keeps them from returning to the model as user input.
 */
#include "gui/win32/extension_dialog_win32.h"

#include <array>
#include <string>

#include "gui/win32/boxes_win32.h"
#include "gui/win32/dialog_frame_win32.h"
#include "platform/wide_string_win32.h"

namespace brenok {

namespace {

using Lang = ExtensionDialog::Language;

// Lives on the stack of RunExtensionDialogView for the whole modal run; the dialog keeps only a
// pointer to it. Both arrays are indexed by Lang, so its two values must stay 0 and 1.
struct DialogState {
  ExtensionDialog& model;
  HWND owner;
  HFONT font = nullptr;
  std::array<HWND, 2> options{};
  std::array<HWND, 2> lists{};
  HWND text = nullptr;
  // True while Refresh writes to the controls; Command then ignores text and selection changes.
  bool refreshing = false;
};

void Refresh(DialogState& s) {
  s.refreshing = true;
  for (Lang language : {Lang::kC, Lang::kJava}) {
    SendMessageW(s.options[language], BM_SETCHECK,
                 s.model.language() == language ? BST_CHECKED : BST_UNCHECKED, 0);
    HWND list = s.lists[language];
    SendMessageW(list, LB_RESETCONTENT, 0, 0);
    // Rows are added in model order to a list box without LBS_SORT, so a row number is also the
    // entry's index in the model. Sorting the box would make Select pick the wrong entry.
    for (const std::string& entry : s.model.entries(language)) {
      SendMessageW(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(WideFromUtf8(entry).c_str()));
    }
    SendMessageW(list, LB_SETCURSEL, static_cast<WPARAM>(s.model.selected(language)), 0);
    EnableWindow(list, s.model.list_enabled(language));
  }
  const std::wstring text = WideFromUtf8(s.model.text());
  // Writing the text moves the caret to the start of the field, so equal text is left alone.
  if (WindowTextOf(s.text) != text) SetWindowTextW(s.text, text.c_str());
  s.refreshing = false;
}

void Create(HWND dialog, DialogState& s) {
  PlaceDialog(dialog, kExtensionDialogSize, s.owner);
  const int add_id = ExtensionControlId(ControlId::kAddButton);
  for (const DialogControl& c : kExtensionDialogControls) {
    const std::wstring caption = WideFromUtf8(c.caption);
    const int id = ExtensionControlId(c.id);
    // The two options form one group, in which the arrow keys choose (an
    // automatic option button is chosen as the focus reaches it); every
    // other control is a group of its own, so that the group ends there.
    switch (c.kind) {
      case ControlKind::kLabel:
        CreateControl(dialog, L"STATIC", caption, SS_LEFT | SS_NOPREFIX | WS_GROUP, id, BoxOf(c),
                      s.font);
        break;
      case ControlKind::kOptionButton:
        // Stored by layout index but read by Lang in Refresh, so the two numberings must agree.
        s.options[c.index] = CreateControl(
            dialog, L"BUTTON", caption,
            BS_AUTORADIOBUTTON | WS_TABSTOP | (c.index == 0 ? WS_GROUP : 0), id, BoxOf(c), s.font);
        break;
      case ControlKind::kListBox:
        s.lists[c.name == "List1" ? Lang::kC : Lang::kJava] = CreateControl(
            dialog, L"LISTBOX", L"", WS_BORDER | WS_VSCROLL | WS_TABSTOP | WS_GROUP | LBS_NOTIFY,
            id, BoxOf(c), s.font);
        break;
      case ControlKind::kTextBox:
        s.text =
            CreateControl(dialog, L"EDIT", L"", WS_BORDER | WS_TABSTOP | WS_GROUP | ES_AUTOHSCROLL,
                          id, BoxOf(c), s.font);
        break;
      case ControlKind::kButton:
        // 登録 is the default button: Enter in the field adds the ending.
        CreateControl(dialog, L"BUTTON", caption,
                      (id == add_id ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON) | WS_TABSTOP | WS_GROUP, id,
                      BoxOf(c), s.font);
        break;
      case ControlKind::kPicture:
      case ControlKind::kLine:
        break;
    }
  }
  // The button style only draws the default look; this tells the dialog manager which button Enter
  // presses.
  SendMessageW(dialog, DM_SETDEFID, static_cast<WPARAM>(add_id), 0);
  Refresh(s);
}

void Command(HWND dialog, DialogState& s, int id, int code) {
  if (id == IDCANCEL) {  // Escape and the close box
    s.model.Cancel();
    EndDialog(dialog, IDCANCEL);
    return;
  }
  // IDOK is 1 and lies below the control numbers: unmapped, it would give 1 - 1000 = -999 in the
  // switch instead of the add button's value.
  if (id == IDOK) id = ExtensionControlId(ControlId::kAddButton);  // Enter, in any case
  switch (static_cast<ControlId>(id - kExtensionControlIdBase)) {
    case ControlId::kLanguageC:
    case ControlId::kLanguageJava:
      if (code == BN_CLICKED) {
        s.model.ChooseLanguage(
            id - kExtensionControlIdBase == static_cast<int>(ControlId::kLanguageC) ? Lang::kC
                                                                                    : Lang::kJava);
        Refresh(s);
      }
      return;
    case ControlId::kCList:
    case ControlId::kJavaList:
      if (code == LBN_SELCHANGE && !s.refreshing) {
        const Lang language = id - kExtensionControlIdBase == static_cast<int>(ControlId::kCList)
                                  ? Lang::kC
                                  : Lang::kJava;
        s.model.Select(language,
                       static_cast<int>(SendMessageW(s.lists[language], LB_GETCURSEL, 0, 0)));
        Refresh(s);
      }
      return;
    case ControlId::kEndingText:
      // The model follows each edit, so Add needs no text passed to it. No Refresh is needed, as
      // the field already shows what was typed.
      if (code == EN_CHANGE && !s.refreshing) s.model.SetText(Utf8FromWide(WindowTextOf(s.text)));
      return;
    case ControlId::kAddButton:
      if (code != BN_CLICKED) return;
      s.model.Add();
      Refresh(s);
      return;
    case ControlId::kDeleteButton:
      if (code != BN_CLICKED) return;
      // A returned text is the reason for refusing and is shown before the controls are refreshed;
      // an empty result shows no box.
      if (std::optional<std::string> refusal = s.model.DeleteSelected()) {
        ShowMessageBox(dialog, *refusal);
      }
      Refresh(s);
      return;
    case ControlId::kOkButton:
      if (code != BN_CLICKED) return;
      s.model.Ok();
      EndDialog(dialog, IDOK);
      return;
    case ControlId::kCancelButton:
      if (code != BN_CLICKED) return;
      s.model.Cancel();
      EndDialog(dialog, IDCANCEL);
      return;
    default:
      return;
  }
}

// Messages that arrive before WM_INITDIALOG find a null state, hence the test under WM_COMMAND.
// The pointer is stored before Create runs because filling the edit field sends WM_COMMAND back
// here at once.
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

// The font must exist before the dialog starts, since Create gives it to the controls, and is
// deleted only after the modal run, when they no longer use it.
void RunExtensionDialogView(HWND owner, ExtensionDialog& model) {
  DialogState state{model, owner};
  state.font = MakeMessageFont();
  RunEmptyDialog(owner, kBoxTitle, WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME, Proc,
                 reinterpret_cast<LPARAM>(&state));
  // Covers a run that ended without the model being closed, as when the dialog could not be
  // created.
  if (!model.closed()) model.Cancel();
  DeleteObject(state.font);
}

}  // namespace brenok
