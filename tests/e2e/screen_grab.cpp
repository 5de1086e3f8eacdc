// Saves a screenshot of an area of the X display as a PNG file, for the
// Windows desktop program's end-to-end test (its menu, its dialogs), and
// tells how many of the area's pixels differ from the root's colour.
//
//   screen_grab X Y WIDTH HEIGHT ROOT_RRGGBB OUT.png
//
// Exit status 0 when the file was written, 2 on bad use or failure.

#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
  if (argc != 7) {
    std::fprintf(stderr, "usage: %s X Y WIDTH HEIGHT ROOT_RRGGBB OUT.png\n", argv[0]);
    return 2;
  }
  const unsigned long root = std::strtoul(argv[5], nullptr, 16);
  const QColor root_colour((root >> 16) & 0xff, (root >> 8) & 0xff, root & 0xff);
  int one = 1;
  QGuiApplication app(one, argv);
  QScreen* screen = QGuiApplication::primaryScreen();
  if (screen == nullptr) return 2;
  const QImage shot = screen
                          ->grabWindow(0, std::atoi(argv[1]), std::atoi(argv[2]),
                                       std::atoi(argv[3]), std::atoi(argv[4]))
                          .toImage()
                          .convertToFormat(QImage::Format_RGB32);
  if (!shot.save(QString::fromLocal8Bit(argv[6]))) return 2;
  long other = 0;
  for (int y = 0; y < shot.height(); ++y) {
    for (int x = 0; x < shot.width(); ++x) other += shot.pixelColor(x, y) != root_colour;
  }
  std::printf("%ld pixels differ from the root\n", other);
  return 0;
}
