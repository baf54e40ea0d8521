#pragma once

// What the X server itself holds for a top-level window, read apart from
// the code under test: the window manager's frame around it and its
// properties. No value where Qt runs on another platform than xcb.
#include <QByteArray>
#include <QGuiApplication>
#include <QRect>
#include <QWidget>
#include <QtGui/qguiapplication_platform.h>

#include <xcb/xcb.h>

#include <cstdlib>
#include <optional>

namespace x11_reads {

inline xcb_connection_t* Connection() {
  auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
  return x11 ? x11->connection() : nullptr;
}

inline xcb_atom_t Atom(xcb_connection_t* c, const QByteArray& name) {
  xcb_intern_atom_reply_t* reply =
      xcb_intern_atom_reply(c, xcb_intern_atom(c, 1, uint16_t(name.size()), name.constData()), nullptr);
  const xcb_atom_t atom = reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
  std::free(reply);
  return atom;
}

// The window with what the window manager put around it, in the screen's
// pixels: the ancestor of `window` that is a child of the root.
inline std::optional<QRect> OuterRect(QWidget* window) {
  xcb_connection_t* c = Connection();
  if (!c) return std::nullopt;
  xcb_window_t at = xcb_window_t(window->winId());
  for (;;) {
    xcb_query_tree_reply_t* tree = xcb_query_tree_reply(c, xcb_query_tree(c, at), nullptr);
    if (!tree) return std::nullopt;
    const bool top = tree->parent == tree->root;
    const xcb_window_t parent = tree->parent;
    std::free(tree);
    if (top) break;
    at = parent;
  }
  xcb_get_geometry_reply_t* g = xcb_get_geometry_reply(c, xcb_get_geometry(c, at), nullptr);
  if (!g) return std::nullopt;
  const QRect rect(g->x, g->y, g->width + 2 * g->border_width, g->height + 2 * g->border_width);
  std::free(g);
  return rect;
}

// The top left corner of the window's own area on the screen, in the
// screen's pixels.
inline std::optional<QPoint> ClientOrigin(QWidget* window) {
  xcb_connection_t* c = Connection();
  if (!c) return std::nullopt;
  const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
  xcb_translate_coordinates_reply_t* at = xcb_translate_coordinates_reply(
      c, xcb_translate_coordinates(c, xcb_window_t(window->winId()), root, 0, 0), nullptr);
  if (!at) return std::nullopt;
  const QPoint origin(at->dst_x, at->dst_y);
  std::free(at);
  return origin;
}

struct Property {
  QByteArray type;   // the name of its type, "STRING", "UTF8_STRING" ...
  QByteArray bytes;  // its value, 8-bit
};

inline std::optional<Property> ReadProperty(QWidget* window, const QByteArray& name) {
  xcb_connection_t* c = Connection();
  if (!c) return std::nullopt;
  xcb_get_property_reply_t* reply = xcb_get_property_reply(
      c, xcb_get_property(c, 0, xcb_window_t(window->winId()), Atom(c, name), XCB_GET_PROPERTY_TYPE_ANY, 0, 4096),
      nullptr);
  if (!reply) return std::nullopt;
  std::optional<Property> property;
  if (reply->type != XCB_ATOM_NONE) {
    xcb_get_atom_name_reply_t* type = xcb_get_atom_name_reply(c, xcb_get_atom_name(c, reply->type), nullptr);
    property = Property{type ? QByteArray(xcb_get_atom_name_name(type), xcb_get_atom_name_name_length(type))
                             : QByteArray(),
                        QByteArray(static_cast<const char*>(xcb_get_property_value(reply)),
                                   xcb_get_property_value_length(reply))};
    std::free(type);
  }
  std::free(reply);
  return property;
}

}  // namespace x11_reads
