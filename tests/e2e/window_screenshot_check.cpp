// Takes a screenshot of the drop window's area on the X display and compares
// it with the picture: every figure pixel must show the picture's colour and
// every cut-away pixel the root window's colour (the window shape lets the
// root show through). No key-green pixel may appear.
//
//   window_screenshot_check X Y ROOT_RRGGBB OUT.png
//
// Exit status 0 when the area matches, 1 when it does not, 2 on bad use.

#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <cstdio>
#include <cstdlib>

#include "app/picture.h"

int main(int argc, char** argv) {
  if (argc != 5) {
    std::fprintf(stderr, "usage: %s X Y ROOT_RRGGBB OUT.png\n", argv[0]);
    return 2;
  }
  const int left = std::atoi(argv[1]);
  const int top = std::atoi(argv[2]);
  const unsigned long root = std::strtoul(argv[3], nullptr, 16);
  const QColor root_colour((root >> 16) & 0xff, (root >> 8) & 0xff, root & 0xff);
  int one = 1;
  QGuiApplication app(one, argv);
  QScreen* screen = QGuiApplication::primaryScreen();
  if (screen == nullptr) return 2;
  const QImage shot = screen->grabWindow(0, left, top, brenok::kPictureSize, brenok::kPictureSize)
                          .toImage()
                          .convertToFormat(QImage::Format_RGB32);
  shot.scaled(shot.size() * 8).save(QString::fromLocal8Bit(argv[4]));
  if (shot.width() != brenok::kPictureSize || shot.height() != brenok::kPictureSize) {
    std::fprintf(stderr, "screenshot is %dx%d\n", shot.width(), shot.height());
    return 1;
  }
  int wrong = 0;
  for (int y = 0; y < brenok::kPictureSize; ++y) {
    for (int x = 0; x < brenok::kPictureSize; ++x) {
      const brenok::Rgb p = brenok::PicturePixel(x, y);
      const QColor want = brenok::IsKeyPixel(x, y) ? root_colour : QColor(p.r, p.g, p.b);
      const QColor got = shot.pixelColor(x, y);
      const brenok::Rgb key = brenok::kKeyColour;
      if (got == QColor(key.r, key.g, key.b)) {
        std::fprintf(stderr, "key-green pixel at %d,%d\n", x, y);
        ++wrong;
      } else if (got != want) {
        std::fprintf(stderr, "pixel %d,%d is %s, want %s\n", x, y, qPrintable(got.name()),
                     qPrintable(want.name()));
        ++wrong;
      }
    }
  }
  std::printf("%d of %d pixels differ\n", wrong, brenok::kPictureSize * brenok::kPictureSize);
  return wrong == 0 ? 0 : 1;
}
