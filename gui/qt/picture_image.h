#ifndef BRENOK_GUI_QT_PICTURE_IMAGE_H_
#define BRENOK_GUI_QT_PICTURE_IMAGE_H_

#include <QColor>
#include <QImage>

#include "platform/feedback.h"

namespace brenok {

inline QColor ToQColor(Rgb c) { return QColor(c.r, c.g, c.b); }

// The drop window's picture as an opaque image, key colour included.
QImage PictureImage();
// The program's icon: the picture's figure with the key colour transparent.
QImage IconImage();

}  // namespace brenok

#endif  // BRENOK_GUI_QT_PICTURE_IMAGE_H_
