#include "platform/widgets/native_frame.h"

#include <QAbstractNativeEventFilter>
#include <QApplication>
#include <QTimer>
#include <QWidget>

#include <xcb/xcb.h>

#include <cstdint>
#include <cstdlib>
#include <utility>

#include "platform/widgets/x11_connection.h"

namespace {

constexpr char kFrameExtents[] = "_NET_FRAME_EXTENTS";

// Qt's windows take property changes (PropertyChangeMask); the window
// manager writes _NET_FRAME_EXTENTS on the client window, often after the
// frame is up and with no move or resize of the client to follow.
class FrameExtentsWatcher : public QObject, public QAbstractNativeEventFilter {
 public:
  FrameExtentsWatcher(QWidget* window, xcb_atom_t atom, std::function<void()> changed)
      : QObject(window), window_(window), atom_(atom), changed_(std::move(changed)) {
    qApp->installNativeEventFilter(this);
  }

  bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override {
    if (type != "xcb_generic_event_t") return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    if ((event->response_type & 0x7f) != XCB_PROPERTY_NOTIFY) return false;
    const auto* notify = reinterpret_cast<const xcb_property_notify_event_t*>(event);
    if (notify->atom == atom_ &&
        notify->window == static_cast<xcb_window_t>(window_->internalWinId()))
      QTimer::singleShot(0, this, [this] { changed_(); });
    return false;
  }

 private:
  QWidget* window_;
  xcb_atom_t atom_;
  std::function<void()> changed_;
};

}  // namespace

// openbox's frame at scale 1, as its _NET_FRAME_EXTENTS give it (a border
// of 1 pixel at the sides, a title bar of 20 above, a handle of 5 below): a
// window whose outer size was the layout's (375 x 123) had a client area
// of 373 x 98. That client area is the one the layout is shown in under
// X11, at every scale and under every window manager.
QMargins LayoutFrame() { return QMargins(1, 20, 1, 5); }

QMargins ExpectedFrame(QScreen* /*screen*/) { return QMargins(); }

// Qt rounds each side of its frame margins to whole scaled pixels, so they
// cannot give the frame back exactly; the X server can.
std::optional<QMargins> WindowSystemFrame(QWidget* window) {
  xcb_connection_t* connection = X11Connection();
  if (!connection) return std::nullopt;
  const xcb_atom_t extents_atom = InternAtom(connection, kFrameExtents);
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

void OnNativeFrameChange(QWidget* window, std::function<void()> changed) {
  xcb_connection_t* connection = X11Connection();
  if (!connection) return;
  const xcb_atom_t atom = InternAtom(connection, kFrameExtents);
  if (atom != XCB_ATOM_NONE) new FrameExtentsWatcher(window, atom, std::move(changed));
}
