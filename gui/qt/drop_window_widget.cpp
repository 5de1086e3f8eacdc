#include "gui/qt/drop_window_widget.h"

#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QRegion>
#include <QScreen>
#include <QTimer>
#include <QUrl>
#include <QWindow>

#include "app/dialogs_version.h"
#include "app/picture.h"
#include "gui/qt/picture_image.h"
#include "gui/qt/x11_window_state.h"

namespace brenok {

DropWindowWidget::DropWindowWidget(QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint),
      image_(PictureImage()) {
  setWindowTitle(QString::fromUtf8(kProgramName));
  setAcceptDrops(true);
  setAttribute(Qt::WA_OpaquePaintEvent);
  setFixedSize(kPictureSize, kPictureSize);
  // Keys reach the window once it is active (the Menu key opens the menu).
  setFocusPolicy(Qt::StrongFocus);
}

void DropWindowWidget::MoveTo(PixelPoint top_left) { move(top_left.x, top_left.y); }

PixelPoint DropWindowWidget::Position() const { return {pos().x(), pos().y()}; }

bool DropWindowWidget::IsOnScreen(PixelPoint point) const {
  const QPoint p(point.x, point.y);
  for (const QScreen* screen : QGuiApplication::screens()) {
    if (screen->geometry().contains(p)) return true;
  }
  return false;
}

ShapeOutcome DropWindowWidget::ApplyShape(const std::array<ShapeRect, kShapeRectCount>& rects) {
  setFixedSize(kPictureSize, kPictureSize);
  QRegion region;
  for (const ShapeRect& r : rects)
    region += QRect(r.left, r.top, r.right - r.left, r.bottom - r.top);
  region &= QRect(0, 0, kPictureSize, kPictureSize);
  if (region.isEmpty()) return ShapeOutcome::kRegionFailed;
  setMask(region);
  return mask() == region ? ShapeOutcome::kShaped : ShapeOutcome::kWindowRefused;
}

void DropWindowWidget::Show() {
  if (!taskbar_state_set_) {
    winId();  // the native window must exist before its state is set
    taskbar_state_set_ = SetSkipTaskbarAndPager(this);
  }
  show();
}

void DropWindowWidget::Hide() { hide(); }

void DropWindowWidget::RaiseTopmost() {
  if (QWindow* window = windowHandle()) window->setFlag(Qt::WindowStaysOnTopHint, true);
  Show();
  raise();
}

void DropWindowWidget::LowerToBottom() {
  // QWidget::setWindowFlag would recreate the visible native window; the
  // flag is changed on the QWindow instead.
  if (QWindow* window = windowHandle()) window->setFlag(Qt::WindowStaysOnTopHint, false);
  lower();
}

void DropWindowWidget::FillBand(const ShapeRect& rect, Rgb colour) {
  const QRect area(rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top);
  {
    QPainter painter(&image_);
    painter.fillRect(area, ToQColor(colour));
  }
  // At once: during a batch the event loop runs only now and then.
  if (isVisible()) repaint(area);
}

std::vector<std::string> DropWindowWidget::LocalFilePaths(const QMimeData* data) {
  std::vector<std::string> paths;
  if (data == nullptr || !data->hasUrls()) return paths;
  for (const QUrl& url : data->urls()) {
    if (!url.isLocalFile()) continue;
    const QByteArray path = QFile::encodeName(url.toLocalFile());
    paths.emplace_back(path.constData(), static_cast<size_t>(path.size()));
  }
  return paths;
}

void DropWindowWidget::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.drawImage(0, 0, image_);
}

void DropWindowWidget::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return;
  // The window manager's own move loop; without a window manager it is
  // refused and the window follows the mouse by hand until release.
  QWindow* window = windowHandle();
  if (window != nullptr && window->startSystemMove()) return;
  moving_by_hand_ = true;
  grab_offset_ = event->globalPosition().toPoint() - pos();
}

void DropWindowWidget::mouseMoveEvent(QMouseEvent* event) {
  if (moving_by_hand_ && (event->buttons() & Qt::LeftButton)) {
    move(event->globalPosition().toPoint() - grab_offset_);
  }
}

void DropWindowWidget::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) moving_by_hand_ = false;
  if (event->button() == Qt::RightButton && on_menu_requested) {
    on_menu_requested(event->globalPosition().toPoint());
  }
}

void DropWindowWidget::keyPressEvent(QKeyEvent* event) {
  const WindowKey key = event->key() == Qt::Key_Menu  ? WindowKey::kMenu
                        : event->key() == Qt::Key_F10 ? WindowKey::kF10
                                                      : WindowKey::kOther;
  if (!KeyOpensMenu(key, event->modifiers() == Qt::ShiftModifier)) {
    QWidget::keyPressEvent(event);
    return;
  }
  event->accept();
  const QPoint top_left = mapToGlobal(QPoint(0, 0));
  const PixelPoint at = KeyboardMenuPoint({top_left.x(), top_left.y()}, height());
  if (on_menu_requested) on_menu_requested(QPoint(at.x, at.y));
}

void DropWindowWidget::dragEnterEvent(QDragEnterEvent* event) {
  if (!LocalFilePaths(event->mimeData()).empty()) event->acceptProposedAction();
}

void DropWindowWidget::dragMoveEvent(QDragMoveEvent* event) {
  if (!LocalFilePaths(event->mimeData()).empty()) event->acceptProposedAction();
}

void DropWindowWidget::dropEvent(QDropEvent* event) {
  std::vector<std::string> paths = LocalFilePaths(event->mimeData());
  if (paths.empty()) return;  // text and other data: nothing happens
  event->acceptProposedAction();
  // The work starts after the drop has been answered, so that the program
  // the files came from is not kept waiting for the whole batch.
  QTimer::singleShot(0, this, [this, paths = std::move(paths)]() mutable {
    if (on_files_dropped) on_files_dropped(std::move(paths));
  });
}

void DropWindowWidget::closeEvent(QCloseEvent* event) {
  event->accept();
  if (on_close_requested) on_close_requested();
}

}  // namespace brenok
