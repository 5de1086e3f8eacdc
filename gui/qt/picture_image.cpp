/*
 * Copies the picture pixel by pixel into a square QImage, either opaque or with the key pixels
 * made transparent.
 */
#include "gui/qt/picture_image.h"

#include "app/picture.h"

namespace brenok {

QImage PictureImage() {
  QImage image(kPictureSize, kPictureSize, QImage::Format_RGB32);
  for (int y = 0; y < kPictureSize; ++y) {
    for (int x = 0; x < kPictureSize; ++x) image.setPixelColor(x, y, ToQColor(PicturePixel(x, y)));
  }
  return image;
}

QImage IconImage() {
  // The format needs an alpha channel; in RGB32 the key pixels would turn out opaque black.
  QImage image(kPictureSize, kPictureSize, QImage::Format_ARGB32);
  for (int y = 0; y < kPictureSize; ++y) {
    for (int x = 0; x < kPictureSize; ++x) {
      image.setPixelColor(x, y,
                          IsKeyPixel(x, y) ? QColor(0, 0, 0, 0) : ToQColor(PicturePixel(x, y)));
    }
  }
  return image;
}

}  // namespace brenok
