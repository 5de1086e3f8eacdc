#ifndef BRENOK_GUI_QT_X11_WINDOW_STATE_H_
#define BRENOK_GUI_QT_X11_WINDOW_STATE_H_

class QWidget;

namespace brenok {

// Adds the skip-taskbar and skip-pager states to the X11 window of `widget`
// (created, not yet shown), so that no taskbar or pager lists it. Does
// nothing and returns false on other platforms.
bool SetSkipTaskbarAndPager(QWidget* widget);

}  // namespace brenok

#endif  // BRENOK_GUI_QT_X11_WINDOW_STATE_H_
