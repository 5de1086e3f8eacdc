// Writes the program's icon, the drop window's figure with the key colour
// transparent, as a PNG file of SIZE x SIZE pixels: make_icon SIZE OUT.png
//
// The picture is pixel art, so it is scaled by repeating or dropping whole
// pixels: no smoothing, every edge stays sharp at any size.

#include <QImage>
#include <QString>
#include <cstdio>
#include <cstdlib>

#include "gui/qt/picture_image.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s SIZE OUT.png\n", argv[0]);
    return 2;
  }
  const int size = std::atoi(argv[1]);
  if (size < 1 || size > 1024) {
    std::fprintf(stderr, "%s: size out of range: %s\n", argv[0], argv[1]);
    return 2;
  }
  const QImage icon =
      brenok::IconImage().scaled(size, size, Qt::IgnoreAspectRatio, Qt::FastTransformation);
  if (!icon.save(QString::fromLocal8Bit(argv[2]), "PNG")) {
    std::fprintf(stderr, "%s: cannot write %s\n", argv[0], argv[2]);
    return 1;
  }
  return 0;
}
