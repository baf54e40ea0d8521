#pragma once

#include <QMargins>
#include <QPoint>
#include <QRect>
#include <QSize>

// Where a top-level window goes: the position of its outer frame and the
// size of its client area, in one unit (Qt's device-independent pixels).
struct WindowPlace {
  QPoint outer_position;
  QSize client;

  friend bool operator==(const WindowPlace&, const WindowPlace&) = default;
};

// The window that asks for its outer frame at `outer_position` and a
// client area of `client`, with `frame` around the client, placed on a
// screen whose free area is `available`: as asked where its frame lies
// inside the area; else moved left and up (never past the area's left and
// top edges) until it does; and where the frame with that client is larger
// than the area, the client made smaller to fit (no smaller than 1 x 1), so
// that its scroll bars show the rest. Negative frame sides count as none.
// An empty `available` (no screen) leaves the window as asked.
[[nodiscard]] WindowPlace PlaceOnScreen(QPoint outer_position, QSize client, QMargins frame,
                                        const QRect& available);

// The frame `native` (in the screen's pixels) in device-independent pixels
// on a screen of `device_pixel_ratio`: each side rounded up, so that a
// window placed with it never ends past the screen's edge. A ratio that is
// not above zero counts as 1.
[[nodiscard]] QMargins FrameInDeviceIndependentPixels(const QMargins& native,
                                                      double device_pixel_ratio);
