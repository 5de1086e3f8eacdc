#ifndef BRENOK_GUI_QT_DROP_WINDOW_WIDGET_H_
#define BRENOK_GUI_QT_DROP_WINDOW_WIDGET_H_

#include <QImage>
#include <QMimeData>
#include <QPoint>
#include <QWidget>
#include <functional>
#include <string>
#include <vector>

#include "app/window_feedback.h"
#include "app/window_view.h"

namespace brenok {

// The drop window on Qt: a frameless 32 x 32 window that stays on top, shows
// the picture from its persistent image (the progress band is drawn into that
// image), takes file drops, moves with the left button and asks for the menu
// on right-button release. It holds no rule: what a drop, a close or a menu
// does is decided by whoever is given the callbacks.
class DropWindowWidget final : public QWidget, public DropWindowView, public BandCanvas {
  Q_OBJECT

 public:
  explicit DropWindowWidget(QWidget* parent = nullptr);

  // The local paths of a drop, in the order the drop delivered them; called
  // from the event loop after the drop has finished.
  std::function<void(std::vector<std::string>)> on_files_dropped;
  // The right button was released at `global` (logical desktop pixels), or
  // the Menu key or Shift+F10 was pressed (then `global` is the window's
  // bottom-left corner).
  std::function<void(QPoint global)> on_menu_requested;
  // The window is asked to close (by the window manager or the system); the
  // callback runs the closing steps.
  std::function<void()> on_close_requested;

  // DropWindowView
  void MoveTo(PixelPoint top_left) override;
  PixelPoint Position() const override;
  // Qt places windows in logical pixels, 96 to the logical inch.
  int Dpi() const override { return 96; }
  bool IsOnScreen(PixelPoint point) const override;
  ShapeOutcome ApplyShape(const std::array<ShapeRect, kShapeRectCount>& rects) override;
  void Show() override;
  void Hide() override;
  void RaiseTopmost() override;
  void LowerToBottom() override;

  // BandCanvas: draws into the persistent image and repaints at once.
  void FillBand(const ShapeRect& rect, Rgb colour) override;

  const QImage& image() const { return image_; }
  // The local file paths offered by drag data; empty when it offers none.
  static std::vector<std::string> LocalFilePaths(const QMimeData* data);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dragMoveEvent(QDragMoveEvent* event) override;
  void dropEvent(QDropEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  QImage image_;
  bool moving_by_hand_ = false;
  QPoint grab_offset_;
  bool taskbar_state_set_ = false;
};

}  // namespace brenok

#endif  // BRENOK_GUI_QT_DROP_WINDOW_WIDGET_H_
