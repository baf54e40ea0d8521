/*
 * Borrows the X connection that Qt holds and looks up atoms on it, each lookup waiting for the
 * server's answer.
 */
#include "platform/widgets/x11_connection.h"

#include <QGuiApplication>
#include <QtGui/qguiapplication_platform.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>

xcb_connection_t* X11Connection() {
  // The QGuiApplication must exist by now.
  auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
  return x11 ? x11->connection() : nullptr;
}

xcb_atom_t InternAtom(xcb_connection_t* connection, const char* name) {
  xcb_intern_atom_reply_t* atom = xcb_intern_atom_reply(
      connection,
      xcb_intern_atom(connection, 0, static_cast<std::uint16_t>(std::strlen(name)), name),
      nullptr);
  if (!atom) return XCB_ATOM_NONE;
  const xcb_atom_t value = atom->atom;
  // xcb leaves the reply to the caller to free, so the atom is copied out first.
  std::free(atom);
  return value;
}
