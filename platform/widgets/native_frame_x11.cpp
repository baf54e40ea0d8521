#include "platform/widgets/native_frame.h"

#include <QGuiApplication>
#include <QWidget>
#include <QtGui/qguiapplication_platform.h>

#include <xcb/xcb.h>

#include <cstdint>
#include <cstdlib>

// Qt rounds each side of its frame margins to whole scaled pixels, so they
// cannot give the frame back exactly; the X server can.
std::optional<QMargins> WindowSystemFrame(QWidget* window) {
  auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
  if (!x11 || !x11->connection()) return std::nullopt;
  xcb_connection_t* connection = x11->connection();
  static constexpr char kName[] = "_NET_FRAME_EXTENTS";
  xcb_intern_atom_reply_t* atom =
      xcb_intern_atom_reply(connection, xcb_intern_atom(connection, 1, sizeof kName - 1, kName), nullptr);
  if (!atom) return std::nullopt;
  const xcb_atom_t extents_atom = atom->atom;
  std::free(atom);
  if (extents_atom == XCB_ATOM_NONE) return std::nullopt;
  xcb_get_property_reply_t* reply = xcb_get_property_reply(
      connection,
      xcb_get_property(connection, 0, static_cast<xcb_window_t>(window->winId()), extents_atom,
                       XCB_ATOM_CARDINAL, 0, 4),
      nullptr);
  if (!reply) return std::nullopt;
  std::optional<QMargins> margins;
  if (reply->format == 32 && xcb_get_property_value_length(reply) == 16) {
    const auto* v = static_cast<const std::uint32_t*>(xcb_get_property_value(reply));
    margins = QMargins(static_cast<int>(v[0]), static_cast<int>(v[2]), static_cast<int>(v[1]),
                       static_cast<int>(v[3]));  // left, right, top, bottom on the wire
  }
  std::free(reply);
  return margins;
}
