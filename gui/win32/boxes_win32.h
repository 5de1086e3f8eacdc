#ifndef BRENOK_GUI_WIN32_BOXES_WIN32_H_
#define BRENOK_GUI_WIN32_BOXES_WIN32_H_

#include <windows.h>

#include <string>

namespace brenok {

// The system's message box: `text`, an OK button only, no icon, the title
// "ブレノク"; every window of the program is disabled while it shows.
// `owner` may be null.
void ShowMessageBox(HWND owner, const std::string& text);

// The input box (the system has none): a dialog titled "ブレノク" with
// `prompt`, a field filled with `initial` and OK / キャンセル, centred on
// the screen. Returns the text entered, or "" when cancelled.
std::string RunInputBox(HWND owner, const std::string& prompt, const std::string& initial);

// The system's folder browser (SHBrowseForFolderW: file-system folders only,
// starting at the desktop) titled `title`. Returns the chosen folder's path,
// or "" when cancelled.
std::string ChooseFolderWithBrowser(HWND owner, const std::string& title);

// The control numbers of the input box, by which tests find its parts.
inline constexpr int kInputBoxFieldId = 100;
inline constexpr int kInputBoxPromptId = 101;

}  // namespace brenok

#endif  // BRENOK_GUI_WIN32_BOXES_WIN32_H_
