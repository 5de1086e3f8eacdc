/*
 * Turns the model's item tree into a fresh QMenu for each opening, so the menu shows the state at
 * that moment. AddItems walks one level and AddItem calls it again for a submenu; a chosen command
 * goes back to the model through a zero timer.
 */
#include "gui/qt/menu_view.h"

#include <QTimer>

namespace brenok {

namespace {

// A negative index means no control array, so index 0 still gets its suffix.
QString ObjectName(const MenuItem& item) {
  QString name = QString::fromStdString(item.name);
  if (item.index >= 0) name += QStringLiteral("_%1").arg(item.index);
  return name;
}

// A caption as the menu shows it: '&' would be taken for a shortcut mark.
QString Caption(const MenuItem& item) {
  QString caption = QString::fromStdString(item.caption);
  caption.replace(QLatin1Char('&'), QStringLiteral("&&"));
  return caption;
}

}  // namespace

// The menu has no parent widget to delete it. If it is already gone, the QPointer is null and
// delete does nothing.
MenuView::~MenuView() { delete menu_; }

QMenu* MenuView::Build() {
  // Deletion waits for the event loop, so a menu still handling an event is not destroyed in the
  // middle of it.
  if (menu_) menu_->deleteLater();
  menu_ = new QMenu();
  menu_->setObjectName(QStringLiteral("mpop"));
  AddItems(menu_, model_.Items());
  return menu_;
}

void MenuView::PopupAt(QPoint global) { Build()->popup(global); }

void MenuView::AddItems(QMenu* menu, const std::vector<MenuItem>& items) {
  for (const MenuItem& item : items) {
    QAction* action = AddItem(menu, item);
    action->setObjectName(ObjectName(item));
    action->setVisible(item.visible);
    action->setEnabled(item.enabled);
  }
}

QAction* MenuView::AddItem(QMenu* menu, const MenuItem& item) {
  switch (item.kind) {
    case MenuItemKind::kSeparator:
      return menu->addSeparator();
    case MenuItemKind::kSubmenu: {
      QMenu* submenu = menu->addMenu(Caption(item));
      submenu->setObjectName(ObjectName(item));
      AddItems(submenu, item.children);
      // The submenu's entry in its parent is this action, so AddItems sets visibility and enabling
      // on it as on a plain item.
      return submenu->menuAction();
    }
    case MenuItemKind::kCheck:
    case MenuItemKind::kCommand:
    case MenuItemKind::kDisplay:
      break;
  }
  return AddCommand(menu, item);
}

QAction* MenuView::AddCommand(QMenu* menu, const MenuItem& item) {
  QAction* action = menu->addAction(Caption(item));
  if (item.kind == MenuItemKind::kCheck) {
    action->setCheckable(true);
    action->setChecked(item.checked);
  }
  QObject::connect(action, &QAction::triggered, menu, [this, command = item.command] {
    // After the menu has closed, so that a dialog the command opens does
    // not open under it.
    QTimer::singleShot(0, [this, command] { model_.Choose(command); });
  });
  return action;
}

}  // namespace brenok
