#include "platform/widgets/icon_text.h"

#include <QByteArray>
#include <QWidget>

#include <xcb/xcb.h>

#include <algorithm>
#include <cstdint>

#include "platform/widgets/x11_connection.h"

void SetIconText(QWidget* window, const QString& text) {
  window->setWindowIconText(text);
  xcb_connection_t* connection = X11Connection();
  if (!connection) return;
  // Qt writes only _NET_WM_ICON_NAME; WM_ICON_NAME is a STRING of Latin-1
  // characters, and a text beyond them goes as UTF8_STRING, which X's own
  // text routines read too.
  const bool latin1 =
      std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() <= 0xff; });
  const QByteArray bytes = latin1 ? text.toLatin1() : text.toUtf8();
  const xcb_atom_t type =
      latin1 ? xcb_atom_t{XCB_ATOM_STRING} : InternAtom(connection, "UTF8_STRING");
  if (type == XCB_ATOM_NONE) return;
  xcb_change_property(connection, XCB_PROP_MODE_REPLACE, static_cast<xcb_window_t>(window->winId()),
                      XCB_ATOM_WM_ICON_NAME, type, 8, static_cast<std::uint32_t>(bytes.size()),
                      bytes.constData());
  xcb_flush(connection);
}
