/*
 * Sets the text through Qt first, then writes WM_ICON_NAME itself over Qt's own X connection;
 * without such a connection only Qt's part is done.
 */
#include "platform/widgets/icon_text.h"

#include <QByteArray>
#include <QGuiApplication>
#include <QWidget>
#include <QtGui/qguiapplication_platform.h>

#include <xcb/xcb.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>

namespace {

xcb_atom_t Utf8StringAtom(xcb_connection_t* connection) {
  static constexpr char kName[] = "UTF8_STRING";
  // The 0 has the server make the atom if it does not exist yet. The call waits for the reply,
  // which the caller must free.
  xcb_intern_atom_reply_t* atom =
      xcb_intern_atom_reply(connection, xcb_intern_atom(connection, 0, sizeof kName - 1, kName), nullptr);
  if (!atom) return XCB_ATOM_NONE;
  const xcb_atom_t value = atom->atom;
  std::free(atom);
  return value;
}

}  // namespace

void SetIconText(QWidget* window, const QString& text) {
  window->setWindowIconText(text);
  auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
  if (!x11 || !x11->connection()) return;
  xcb_connection_t* connection = x11->connection();
  // Qt writes only _NET_WM_ICON_NAME; WM_ICON_NAME is a STRING of Latin-1
  // characters, and a text beyond them goes as UTF8_STRING, which X's own
  // text routines read too.
  const bool latin1 = std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() <= 0xff; });
  // "é" (U+00E9) goes as the single byte E9 of type STRING; one "€" (U+20AC) in the text sends all
  // of it as UTF-8.
  const QByteArray bytes = latin1 ? text.toLatin1() : text.toUtf8();
  const xcb_atom_t type = latin1 ? xcb_atom_t{XCB_ATOM_STRING} : Utf8StringAtom(connection);
  if (type == XCB_ATOM_NONE) return;
  xcb_change_property(connection, XCB_PROP_MODE_REPLACE, static_cast<xcb_window_t>(window->winId()),
                      XCB_ATOM_WM_ICON_NAME, type, 8, static_cast<std::uint32_t>(bytes.size()),
                      bytes.constData());
  // xcb only queues the request; the flush sends it now.
  xcb_flush(connection);
}
