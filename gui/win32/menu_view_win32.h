#ifndef BRENOK_GUI_WIN32_MENU_VIEW_WIN32_H_
#define BRENOK_GUI_WIN32_MENU_VIEW_WIN32_H_

#include <windows.h>

#include <vector>

#include "app/menu_model.h"

namespace brenok {

// A pop-up menu built from the model's items: hidden items left out,
// disabled ones greyed, marks as check marks, submenus as pop-ups. Every
// item that is not a submenu or a separator gets an item number, from 1,
// whose command is commands[number - 1] (kNone for the display items).
struct BuiltMenu {
  HMENU menu = nullptr;
  std::vector<MenuCommand> commands;
};
BuiltMenu BuildPopupMenu(const std::vector<MenuItem>& items);

// The pop-up menu `mpop` on Win32: built from the model at each opening,
// shown with TrackPopupMenu, the chosen item's command run once the menu has
// closed.
class Win32MenuView {
 public:
  explicit Win32MenuView(PopupMenu& model) : model_(model) {}

  // Opens the menu at `screen` over `owner` and returns when it has closed
  // and the chosen command (if any) has run.
  void PopupAt(HWND owner, POINT screen);

 private:
  PopupMenu& model_;
};

}  // namespace brenok

#endif  // BRENOK_GUI_WIN32_MENU_VIEW_WIN32_H_
