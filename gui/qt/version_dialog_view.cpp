/*
 * Builds the dialog's widgets in one pass over the layout table, choosing each widget by the
 * control's kind, and paints the rule directly on the dialog's background. Nothing is kept in
 * members: the child widgets belong to the dialog, and the button closes it through accept.
 */
#include "gui/qt/version_dialog_view.h"

#include <QFont>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QStringList>

#include "app/dialogs_version.h"
#include "gui/qt/picture_image.h"
#include "gui/qt/twips_layout.h"

namespace brenok {

namespace {

QFont LabelQFont(const LabelFont& font) {
  QFont qfont;
  QStringList families;
  // The order matters: Qt tries the families from first to last and uses a later one when an
  // earlier one is not available.
  for (const char* family : font.families) families << QString::fromUtf8(family);
  qfont.setFamilies(families);
  qfont.setPointSizeF(font.points);
  qfont.setBold(font.bold);
  return qfont;
}

}  // namespace

VersionDialogView::VersionDialogView(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::MSWindowsFixedSizeDialogHint |
                          Qt::WindowTitleHint | Qt::WindowCloseButtonHint) {
  setWindowTitle(QString::fromUtf8(kVersionDialogCaption));
  setFixedSize(TwipsToPixelSize(kVersionDialogSize));
  for (const DialogControl& c : kVersionDialogControls) {
    const QString caption = QString::fromUtf8(c.caption.data(), static_cast<int>(c.caption.size()));
    QWidget* widget = nullptr;
    if (c.kind == ControlKind::kPicture) {
      auto* picture = new QLabel(this);
      picture->setPixmap(QPixmap::fromImage(IconImage()));
      widget = picture;
    } else if (c.kind == ControlKind::kLabel) {
      auto* label = new QLabel(caption, this);
      // The program name has a font of its own; all other labels share the version font.
      label->setFont(LabelQFont(c.id == ControlId::kProgramName ? kProgramNameFont : kVersionFont));
      widget = label;
    } else if (c.kind == ControlKind::kButton) {
      auto* ok = new QPushButton(caption, this);
      ok->setDefault(true);
      connect(ok, &QPushButton::clicked, this, &QDialog::accept);
      widget = ok;
    }
    // Kinds other than picture, label and button produce no widget and are skipped.
    if (widget == nullptr) continue;
    widget->setObjectName(ControlObjectName(c));
    widget->setGeometry(TwipsToPixelRect(c));
  }
}

// Runs on every repaint, with both lines spanning the full width: one white pixel row, then two
// rows in the palette's text colour. The dark line is painted second, so it would cover the light
// one wherever rounding to pixels made them meet. Child widgets paint later and lie over the rule.
void VersionDialogView::paintEvent(QPaintEvent* event) {
  QDialog::paintEvent(event);
  QPainter painter(this);
  const int light = TwipsToPixels(kRuleLightTopTwips);
  const int dark = TwipsToPixels(kRuleDarkTopTwips);
  painter.fillRect(QRect(0, light, width(), 1), Qt::white);
  painter.fillRect(QRect(0, dark, width(), 2), palette().color(QPalette::WindowText));
}

}  // namespace brenok
