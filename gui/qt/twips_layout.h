/*
 * Converts the twips layout of the dialogs into Qt pixel sizes, rectangles and object names,
 * shared by the dialog views.
 */
#ifndef BRENOK_GUI_QT_TWIPS_LAYOUT_H_
#define BRENOK_GUI_QT_TWIPS_LAYOUT_H_

#include <QRect>
#include <QSize>
#include <QString>

#include "app/dialogs_layout.h"

namespace brenok {

inline QSize TwipsToPixelSize(TwipsSize size) {
  return QSize(TwipsToPixels(size.width), TwipsToPixels(size.height));
}

inline QRect TwipsToPixelRect(const DialogControl& c) {
  // Position and size are converted separately, so the right edge is the converted left plus the
  // converted width.
  return QRect(TwipsToPixels(c.left), TwipsToPixels(c.top), TwipsToPixels(c.width),
               TwipsToPixels(c.height));
}

// "List1", or "Option1_0" for a member of a control array.
inline QString ControlObjectName(const DialogControl& c) {
  QString name = QString::fromLatin1(c.name.data(), static_cast<int>(c.name.size()));
  if (c.index >= 0) name += QStringLiteral("_%1").arg(c.index);
  return name;
}

}  // namespace brenok

#endif  // BRENOK_GUI_QT_TWIPS_LAYOUT_H_
