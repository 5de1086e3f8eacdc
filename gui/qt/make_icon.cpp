// Writes the program's 32 x 32 icon, the drop window's figure with the key
// colour transparent, as a PNG file: make_icon OUT.png

#include <QImage>
#include <QString>
#include <cstdio>

#include "gui/qt/picture_image.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s OUT.png\n", argv[0]);
    return 2;
  }
  if (!brenok::IconImage().save(QString::fromLocal8Bit(argv[1]), "PNG")) {
    std::fprintf(stderr, "%s: cannot write %s\n", argv[0], argv[1]);
    return 1;
  }
  return 0;
}
