#include "gui/qt/qt_desktop.h"

#include <QCoreApplication>

namespace brenok {

void QtEventLoop::RunPendingEvents() { QCoreApplication::processEvents(); }

// exit(), not quit(): quit() would close the window a second time.
void QtEventLoop::Quit() { QCoreApplication::exit(0); }

void QtDesktopViews::Connect(DesktopProgram& program) {
  menu_view_ = std::make_unique<MenuView>(program.menu());
  widget_.on_files_dropped = [&program](std::vector<std::string> paths) {
    program.OnFilesDropped(std::move(paths));
  };
  widget_.on_menu_requested = [this](QPoint global) { menu_view_->PopupAt(global); };
  widget_.on_close_requested = [&program] { program.OnCloseRequested(); };
  // Whether a report's opening failed shows after a moment; the timer asks
  // while the window waits and while a batch lets events run.
  opening_timer_.setInterval(static_cast<int>(kOpeningLookMs));
  QObject::connect(&opening_timer_, &QTimer::timeout, [&program] { program.CheckOpenings(); });
  opening_timer_.start();
}

}  // namespace brenok
