// A window that drags files: pressing the left button in it starts a drag of
// the files named on the command line (as file URLs), so that an X11 drop
// onto another program can be driven with xdotool. It prints "drag started"
// when the drag begins, "drag accepted" each time the window under the
// mouse says it would take the files, and how the drag ended, so that the
// driver can wait for each instead of for a fixed time.
//
//   drag_source X Y FILE...   (the window's top-left corner, 40 x 40)

#include <QApplication>
#include <QDrag>
#include <QMimeData>
#include <QMouseEvent>
#include <QUrl>
#include <QWidget>
#include <cstdio>
#include <cstdlib>

namespace {

void Say(const char* line) {
  std::printf("%s\n", line);
  std::fflush(stdout);
}

class DragSource final : public QWidget {
 public:
  explicit DragSource(QList<QUrl> urls) : urls_(std::move(urls)) {}

 protected:
  void mousePressEvent(QMouseEvent* event) override {
    if (event->button() != Qt::LeftButton) return;
    auto* drag = new QDrag(this);
    auto* data = new QMimeData;
    data->setUrls(urls_);
    drag->setMimeData(data);
    QObject::connect(drag, &QDrag::actionChanged, [](Qt::DropAction action) {
      if (action == Qt::CopyAction) Say("drag accepted");
    });
    Say("drag started");
    const Qt::DropAction done = drag->exec(Qt::CopyAction);
    Say(done == Qt::CopyAction ? "drag ended: copied" : "drag ended: not taken");
  }

 private:
  QList<QUrl> urls_;
};

}  // namespace

int main(int argc, char** argv) {
  if (argc < 4) {
    std::fprintf(stderr, "usage: %s X Y FILE...\n", argv[0]);
    return 2;
  }
  int qt_argc = 1;
  QApplication application(qt_argc, argv);
  QList<QUrl> urls;
  for (int i = 3; i < argc; ++i) urls << QUrl::fromLocalFile(QString::fromLocal8Bit(argv[i]));
  DragSource source(urls);
  source.setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
  source.setGeometry(std::atoi(argv[1]), std::atoi(argv[2]), 40, 40);
  source.setStyleSheet(QStringLiteral("background: #00aaff"));
  source.show();
  return QApplication::exec();
}
