#include <QApplication>
#include "gui/qt/drop_window_widget.h"
#include "app/window_shape.h"
int main(int argc, char** argv) {
  QApplication app(argc, argv);
  brenok::DropWindowWidget w;
  w.MoveTo({100, 100});
  w.ApplyShape(brenok::ShapeRectangles());
  w.Show();
  w.on_menu_requested = [&](QPoint) { app.exit(0); };
  return app.exec();
}
