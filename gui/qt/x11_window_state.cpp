/*
 * Hides an X11 window from taskbars and pagers through the XCB connection Qt already holds,
 * changing the window's state property only once the property's name and both values have been
 * turned into atoms.
 */
#include "gui/qt/x11_window_state.h"

#include <qguiapplication_platform.h>
#include <xcb/xcb.h>

#include <QGuiApplication>
#include <QWidget>
#include <cstdlib>
#include <cstring>

namespace brenok {

namespace {

xcb_atom_t InternAtom(xcb_connection_t* connection, const char* name) {
  xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
      connection, xcb_intern_atom(connection, 0, static_cast<uint16_t>(std::strlen(name)), name),
      nullptr);
  // No reply means the request failed; XCB_ATOM_NONE is what the caller tests for.
  if (reply == nullptr) return XCB_ATOM_NONE;
  const xcb_atom_t atom = reply->atom;
  // XCB hands over replies as malloc'ed memory, so the atom is copied out before the reply is
  // freed.
  std::free(reply);
  return atom;
}

}  // namespace

bool SetSkipTaskbarAndPager(QWidget* widget) {
  auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
  if (x11 == nullptr) return false;
  xcb_connection_t* connection = x11->connection();
  if (connection == nullptr) return false;
  const xcb_atom_t state = InternAtom(connection, "_NET_WM_STATE");
  const xcb_atom_t states[] = {InternAtom(connection, "_NET_WM_STATE_SKIP_TASKBAR"),
                               InternAtom(connection, "_NET_WM_STATE_SKIP_PAGER")};
  if (state == XCB_ATOM_NONE || states[0] == XCB_ATOM_NONE || states[1] == XCB_ATOM_NONE) {
    return false;
  }
  // Appending keeps the states already in the property; 32 is the size of an item in bits and 2
  // the number of atoms.
  xcb_change_property(connection, XCB_PROP_MODE_APPEND, static_cast<xcb_window_t>(widget->winId()),
                      state, XCB_ATOM_ATOM, 32, 2, states);
  // XCB buffers requests, so without this the change could stay in the client.
  xcb_flush(connection);
  return true;
}

}  // namespace brenok
