#ifndef BRENOK_GUI_QT_MENU_VIEW_H_
#define BRENOK_GUI_QT_MENU_VIEW_H_

#include <QAction>
#include <QMenu>
#include <QPoint>
#include <QPointer>

#include "app/menu_model.h"

namespace brenok {

// The pop-up menu drawn from its model each time it opens. Actions carry
// the items' names as object names ("mCRLF_1" within a control array); a
// chosen action goes to the model once the menu has closed.
class MenuView {
 public:
  explicit MenuView(PopupMenu& model) : model_(model) {}
  ~MenuView();
  MenuView(const MenuView&) = delete;
  MenuView& operator=(const MenuView&) = delete;

  // Builds the menu as the model stands now (the previous one is dropped).
  QMenu* Build();
  // Builds the menu and opens it at `global` without waiting.
  void PopupAt(QPoint global);
  QMenu* menu() const { return menu_; }

 private:
  void AddItems(QMenu* menu, const std::vector<MenuItem>& items);
  // The action of one item in `menu`; a submenu brings its own items.
  QAction* AddItem(QMenu* menu, const MenuItem& item);
  // An action that passes `command` to the model once the menu has closed.
  QAction* AddCommand(QMenu* menu, const MenuItem& item);

  PopupMenu& model_;
  QPointer<QMenu> menu_;
};

}  // namespace brenok

#endif  // BRENOK_GUI_QT_MENU_VIEW_H_
