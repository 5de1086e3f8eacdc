#ifndef BRENOK_GUI_QT_QT_DESKTOP_H_
#define BRENOK_GUI_QT_QT_DESKTOP_H_

#include <QTimer>
#include <memory>

#include "app/desktop_dialogs.h"
#include "app/desktop_program.h"
#include "gui/qt/drop_window_widget.h"
#include "gui/qt/menu_view.h"

namespace brenok {

// The Qt event loop: runs pending events, and ends QApplication::exec().
class QtEventLoop final : public DesktopEventLoop {
 public:
  void RunPendingEvents() override;
  void Quit() override;
};

// The Qt views of the desktop program: the drop window, its pop-up menu and
// the event loop, with the boxes and dialogs given. Connect forwards what
// the user does to the program; the views decide nothing themselves.
class QtDesktopViews {
 public:
  // `dialogs` is not owned.
  explicit QtDesktopViews(DesktopDialogs& dialogs) : dialogs_(dialogs) {}
  QtDesktopViews(const QtDesktopViews&) = delete;
  QtDesktopViews& operator=(const QtDesktopViews&) = delete;

  // What the program is built over.
  DesktopShell Shell() { return {widget_, widget_, loop_, dialogs_}; }
  // Drops, the close request and the menu go to `program` from now on.
  void Connect(DesktopProgram& program);

  DropWindowWidget& widget() { return widget_; }
  MenuView& menu_view() { return *menu_view_; }

 private:
  DesktopDialogs& dialogs_;
  DropWindowWidget widget_;
  QtEventLoop loop_;
  std::unique_ptr<MenuView> menu_view_;
  QTimer opening_timer_;
};

}  // namespace brenok

#endif  // BRENOK_GUI_QT_QT_DESKTOP_H_
