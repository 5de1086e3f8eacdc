/*
 * Tests the small picture-shaped window on its own, without the program behind it. Input goes in
 * as Qt events, either through QTest or built by hand, and comes out through the two callbacks
 * on_files_dropped and on_menu_requested, which the tests replace with recorders. Shape and
 * drawing are compared pixel by pixel with the picture functions the widget is meant to reproduce.
 * Tests that depend on the window's place on the screen wait until it is exposed before they send
 * mouse or key events.
 */
#include <QDropEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QTest>
#include <QUrl>
#include <memory>

#include "app/picture.h"
#include "app/window_shape.h"
#include "gui/qt/drop_window_widget.h"
#include "gui/qt/picture_image.h"

namespace brenok {

namespace {

// A drop as the drag manager delivers it: the drag enters, then drops.
// Returns whether the drop was accepted.
bool SendDrop(QWidget* widget, const QMimeData* data) {
  // sendEvent delivers at once, so the accepted flags can be read right after it. The drop is sent
  // even when the enter was refused, and both must be accepted for the result to be true.
  QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(widget, &enter);
  QDropEvent drop(QPointF(10, 10), Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(widget, &drop);
  return enter.isAccepted() && drop.isAccepted();
}

}  // namespace

class DropWindowWidgetTest : public QObject {
  Q_OBJECT

 private slots:
  // The mask has to contain exactly the pixels that are not key-coloured, so it is compared in
  // both directions: no missing pixel and no extra one.
  void ShapeIsTheFigurePixelForPixel() {
    DropWindowWidget widget;
    QVERIFY(widget.ApplyShape(ShapeRectangles()) == ShapeOutcome::kShaped);
    QCOMPARE(widget.size(), QSize(32, 32));
    const QRegion mask = widget.mask();
    for (int y = 0; y < kPictureSize; ++y) {
      for (int x = 0; x < kPictureSize; ++x) {
        QVERIFY2(mask.contains(QPoint(x, y)) == !IsKeyPixel(x, y),
                 qPrintable(QStringLiteral("pixel %1,%2").arg(x).arg(y)));
      }
    }
    QVERIFY(!mask.contains(QPoint(32, 0)));  // clipped to the window
  }

  // The band has to reach both the stored image and what is painted on the screen. Otherwise a
  // later repaint would lose it.
  void BandIsDrawnIntoThePersistentImage() {
    DropWindowWidget widget;
    widget.ApplyShape(ShapeRectangles());
    widget.Show();
    QVERIFY(QTest::qWaitForWindowExposed(&widget));
    QCOMPARE(widget.image(), PictureImage());
    // The rectangle's right and bottom edges are exclusive: {2, 5, 14, 7} covers x 2 to 13 and y 5
    // to 6, that is 12 by 2 pixels.
    widget.FillBand({2, 5, 14, 7}, Rgb{255, 0, 0});
    widget.repaint();
    // The grab is converted to a format without alpha, so its pixels compare equal to the opaque
    // expected colours.
    const QImage shown = widget.grab().toImage().convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < kPictureSize; ++y) {
      for (int x = 0; x < kPictureSize; ++x) {
        const bool band = x >= 2 && x < 14 && (y == 5 || y == 6);
        const Rgb p = PicturePixel(x, y);
        const QColor want = band ? QColor(255, 0, 0) : QColor(p.r, p.g, p.b);
        QCOMPARE(widget.image().pixelColor(x, y), want);
        QCOMPARE(shown.pixelColor(x, y), want);
      }
    }
  }

  // Only local files count as a drop. Plain text is refused even when it looks like a path, and so
  // is a web address.
  void TakesDroppedFilesButNotText() {
    DropWindowWidget widget;
    std::vector<std::vector<std::string>> drops;
    widget.on_files_dropped = [&](std::vector<std::string> paths) { drops.push_back(paths); };
    widget.Show();

    QMimeData text;
    text.setText(QStringLiteral("/src/a.c"));
    QVERIFY(!SendDrop(&widget, &text));
    QMimeData web;
    web.setUrls({QUrl(QStringLiteral("https://example.org/a.c"))});
    QVERIFY(!SendDrop(&widget, &web));
    // Accepted files are handed over later from the event loop, so the loop must run once before
    // the empty list proves anything.
    QCoreApplication::processEvents();
    QVERIFY(drops.empty());

    QMimeData files;
    files.setUrls({QUrl::fromLocalFile(QStringLiteral("/src/b.java")),
                   QUrl::fromLocalFile(QStringLiteral("/src/a c.cpp"))});
    QVERIFY(SendDrop(&widget, &files));
    QVERIFY(drops.empty());  // handled after the drop has been answered
    QTRY_COMPARE(drops.size(), size_t{1});
    // Both files arrive in a single call, in the order dropped, and the blank in "a c.cpp"
    // survives the way through the URL.
    QCOMPARE(drops[0], (std::vector<std::string>{"/src/b.java", "/src/a c.cpp"}));
  }

  // The menu is asked for on release, not on press. The left click that follows adds nothing, so
  // the count stays at one.
  void RightButtonReleaseAsksForTheMenuAtTheMouse() {
    DropWindowWidget widget;
    widget.MoveTo({40, 50});
    widget.Show();
    QVERIFY(QTest::qWaitForWindowExposed(&widget));
    std::vector<QPoint> asked;
    widget.on_menu_requested = [&](QPoint global) { asked.push_back(global); };
    QTest::mousePress(&widget, Qt::RightButton, Qt::NoModifier, QPoint(5, 9));
    QVERIFY(asked.empty());
    QTest::mouseRelease(&widget, Qt::RightButton, Qt::NoModifier, QPoint(5, 9));
    QTest::mouseClick(&widget, Qt::LeftButton, Qt::NoModifier, QPoint(5, 9));
    QCOMPARE(asked.size(), size_t{1});
    QCOMPARE(asked[0], widget.mapToGlobal(QPoint(5, 9)));
  }

  void MenuKeyAndShiftF10OpenTheMenuAtTheWindow() {
    DropWindowWidget widget;
    widget.MoveTo({40, 50});
    widget.Show();
    QVERIFY(QTest::qWaitForWindowExposed(&widget));
    std::vector<QPoint> asked;
    widget.on_menu_requested = [&](QPoint global) { asked.push_back(global); };
    const struct {
      Qt::Key key;
      Qt::KeyboardModifiers modifiers;
      bool opens;
    } cases[] = {
        {Qt::Key_Menu, Qt::NoModifier, true},    {Qt::Key_F10, Qt::ShiftModifier, true},
        {Qt::Key_F10, Qt::NoModifier, false},    {Qt::Key_F10, Qt::ControlModifier, false},
        {Qt::Key_Return, Qt::NoModifier, false}, {Qt::Key_Space, Qt::ShiftModifier, false},
    };
    // The list is cleared for each key, so a count of 1 or 0 belongs to that key alone.
    for (const auto& c : cases) {
      asked.clear();
      QTest::keyClick(&widget, c.key, c.modifiers);
      QCOMPARE(asked.size(), size_t{c.opens ? 1u : 0u});
      // With no mouse position to go by, the menu opens at the lower left corner, just below the
      // 32 pixel high window.
      if (c.opens) QCOMPARE(asked[0], widget.mapToGlobal(QPoint(0, 32)));
    }
  }

  void LeftButtonMovesTheWindowByHandWithoutAWindowManager() {
    DropWindowWidget widget;
    widget.MoveTo({40, 50});
    widget.Show();
    QVERIFY(QTest::qWaitForWindowExposed(&widget));
    QTest::mousePress(&widget, Qt::LeftButton, Qt::NoModifier, QPoint(5, 9));
    // A move event names no button of its own; the one held down is in the buttons argument. From
    // (5, 9) to (25, 19) the mouse travels (20, 10), so the window goes from (40, 50) to (60, 60).
    QMouseEvent drag(QEvent::MouseMove, QPointF(25, 19), widget.mapToGlobal(QPointF(25, 19)),
                     Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&widget, &drag);
    // The point is relative to the window, which has moved by now, so the release lies at another
    // place on the screen. It must not shift the window again.
    QTest::mouseRelease(&widget, Qt::LeftButton, Qt::NoModifier, QPoint(25, 19));
    QCOMPARE(widget.pos(), QPoint(60, 60));
    // The right button does not move it.
    QTest::mousePress(&widget, Qt::RightButton, Qt::NoModifier, QPoint(5, 9));
    // The same distance with the right button held would give (80, 70) if it were taken for a
    // drag.
    QMouseEvent right_drag(QEvent::MouseMove, QPointF(25, 19), widget.mapToGlobal(QPointF(25, 19)),
                           Qt::NoButton, Qt::RightButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&widget, &right_drag);
    QCOMPARE(widget.pos(), QPoint(60, 60));
  }
};

// Hands the class to the test runner's main, which knows it only as a QObject.
std::unique_ptr<QObject> MakeDropWindowWidgetTest() {
  return std::make_unique<DropWindowWidgetTest>();
}

}  // namespace brenok

#include "drop_window_widget_qt_test.moc"
