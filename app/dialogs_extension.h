#ifndef BRENOK_APP_DIALOGS_EXTENSION_H_
#define BRENOK_APP_DIALOGS_EXTENSION_H_

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "analysis/options.h"
#include "app/dialogs_layout.h"
#include "platform/settings_store.h"

namespace brenok {

inline constexpr char kCannotDeleteCMessage[] = "C,CPPは削除できません";
inline constexpr char kCannotDeleteJavaMessage[] = "JAVAは削除できません";

// The extension registration dialog: two lists of file endings, one
// per language, of which the chosen language's list is editable. Entries
// are added upper-cased and deleted except the first two of the C/C++ list
// and the first of the Java list; nothing is stored until OK.
class ExtensionDialog {
 public:
  enum Language { kC = 0, kJava = 1 };  // the option buttons `Option1` 0 and 1

  // Opens the dialog on the current lists: "C" chosen, the text box empty,
  // the first entry of each list selected (none when a list is empty).
  ExtensionDialog(Options& options, SettingsStore& settings);

  Language language() const { return language_; }
  void ChooseLanguage(Language language) { language_ = language; }
  // `List1` (C/C++) and `List2` (Java).
  const std::vector<std::string>& entries(Language language) const { return lists_[language]; }
  // The selected position in a list, -1 for none.
  int selected(Language language) const { return selected_[language]; }
  // Only the chosen language's list takes clicks; the other is shown greyed.
  bool list_enabled(Language language) const { return language == language_; }
  // A click on entry `position` of an enabled list.
  void Select(Language language, int position);

  // `Text1`.
  const std::string& text() const { return text_; }
  void SetText(std::string text) { text_ = std::move(text); }

  // "登録": appends the text, upper-cased with its blanks kept, to the chosen
  // list and selects it, then empties the text. A text of blanks only does
  // nothing.
  void Add();
  // "選択項目を削除": removes the selected entry of the chosen list and
  // selects the last one. Returns the refusal message, shown as a plain box,
  // when the entry is protected or nothing is selected.
  std::optional<std::string> DeleteSelected();
  // "OK": writes "C" and then "JAVA", sets Options.C and Options.JAVA, closes.
  void Ok();
  // "キャンセル" and the close box: closes without writing.
  void Cancel() { closed_ = true; }
  bool closed() const { return closed_; }

 private:
  Options& options_;
  SettingsStore& settings_;
  std::array<std::vector<std::string>, 2> lists_;
  std::array<int, 2> selected_{-1, -1};
  Language language_ = kC;
  std::string text_;
  bool closed_ = false;
};

// The dialog's layout: outer size and controls, in twips. Caption "ブレノク",
// fixed border, centred over the window that opened it.
inline constexpr TwipsSize kExtensionDialogSize{3105, 2580};
inline constexpr std::array<DialogControl, 11> kExtensionDialogControls = {{
    {ControlId::kLanguageLabel, "Label2", -1, ControlKind::kLabel, "言語の構文分類", 45, 45, 1350,
     255},
    {ControlId::kLanguageC, "Option1", 0, ControlKind::kOptionButton, "C", 1440, 30, 480, 195},
    {ControlId::kLanguageJava, "Option1", 1, ControlKind::kOptionButton, "JAVA", 2235, 15, 840,
     195},
    {ControlId::kCList, "List1", -1, ControlKind::kListBox, "", 1425, 240, 780, 1500},
    {ControlId::kJavaList, "List2", -1, ControlKind::kListBox, "", 2250, 240, 780, 1500},
    {ControlId::kEndingLabel, "Label1", -1, ControlKind::kLabel, "登録する拡張子", 45, 630, 1275,
     210},
    {ControlId::kEndingText, "Text1", -1, ControlKind::kTextBox, "", 45, 900, 690, 270},
    {ControlId::kAddButton, "Command1", -1, ControlKind::kButton, "登録", 795, 900, 585, 285},
    {ControlId::kDeleteButton, "Command5", -1, ControlKind::kButton, "選択項目を削除", 1425, 1770,
     1620, 285},
    {ControlId::kOkButton, "Command3", -1, ControlKind::kButton, "OK", 330, 2250, 1035, 285},
    {ControlId::kCancelButton, "Command4", -1, ControlKind::kButton, "キャンセル", 1440, 2250, 1020,
     285},
}};

}  // namespace brenok

#endif  // BRENOK_APP_DIALOGS_EXTENSION_H_
