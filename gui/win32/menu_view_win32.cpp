/*
 * Turns the menu model into a Win32 popup menu and hands the chosen command back to the model. The
 * menu is built anew for each popup, so it shows the items as they are at that moment. A command's
 * number is its place in the built list counted from 1, since 0 from TrackPopupMenu means that
 * nothing was chosen.
 */
#include "gui/win32/menu_view_win32.h"

#include "platform/wide_string_win32.h"

namespace brenok {

namespace {

// A caption as the menu shows it: '&' would be taken for a shortcut mark.
std::wstring Caption(const MenuItem& item) {
  std::wstring caption;
  for (wchar_t c : WideFromUtf8(item.caption)) {
    if (c == L'&') caption += L'&';
    caption += c;
  }
  return caption;
}

void AddItems(HMENU menu, const std::vector<MenuItem>& items, BuiltMenu& built) {
  for (const MenuItem& item : items) {
    if (!item.visible) continue;
    const UINT grey = item.enabled ? 0 : MF_GRAYED;
    if (item.kind == MenuItemKind::kSeparator) {
      AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
      continue;
    }
    const std::wstring caption = Caption(item);
    if (item.kind == MenuItemKind::kSubmenu) {
      HMENU submenu = CreatePopupMenu();
      // The submenu adds to the same list, so numbers run on through all levels and stay unique.
      AddItems(submenu, item.children, built);
      AppendMenuW(menu, MF_POPUP | MF_STRING | grey, reinterpret_cast<UINT_PTR>(submenu),
                  caption.c_str());
      continue;
    }
    // Added before its number is taken from the size: the third command gets 3 and is found again
    // at index 2.
    built.commands.push_back(item.command);
    const UINT check = item.kind == MenuItemKind::kCheck && item.checked ? MF_CHECKED : 0;
    AppendMenuW(menu, MF_STRING | grey | check, built.commands.size(), caption.c_str());
  }
}

}  // namespace

BuiltMenu BuildPopupMenu(const std::vector<MenuItem>& items) {
  BuiltMenu built;
  built.menu = CreatePopupMenu();
  AddItems(built.menu, items, built);
  return built;
}

void Win32MenuView::PopupAt(HWND owner, POINT screen) {
  BuiltMenu built = BuildPopupMenu(model_.Items());
  // The menu closes on a click elsewhere only when its owner is in the
  // foreground.
  SetForegroundWindow(owner);
  const UINT chosen = static_cast<UINT>(
      TrackPopupMenu(built.menu, TPM_RETURNCMD | TPM_RIGHTBUTTON | TPM_LEFTALIGN | TPM_TOPALIGN,
                     screen.x, screen.y, 0, owner, nullptr));
  // Without this empty message the next popup may close as soon as it opens.
  PostMessageW(owner, WM_NULL, 0, 0);
  // Destroys the submenus too, and comes before Choose, so the command runs with the menu gone.
  DestroyMenu(built.menu);
  if (chosen == 0 || chosen > built.commands.size()) return;
  model_.Choose(built.commands[chosen - 1]);
}

}  // namespace brenok
