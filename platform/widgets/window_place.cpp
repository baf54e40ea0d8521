/*
 * Fits a window to a screen one axis at a time. Frame and client are joined into one outer span,
 * that span is cut and shifted into the free area, and the frame is taken off again to give the
 * client size. Frame sides in native pixels need converting first, since the placement does no
 * scaling.
 */
#include "platform/widgets/window_place.h"

#include <algorithm>
#include <cmath>

namespace {

QMargins NoNegativeSide(const QMargins& m) {
  return QMargins(std::max(m.left(), 0), std::max(m.top(), 0), std::max(m.right(), 0),
                  std::max(m.bottom(), 0));
}

// [start, start + length) moved into [low, low + room): the length limited
// to the room, the start as near the asked one as that allows.
struct Span {
  int start;
  int length;
};
Span Within(int start, int length, int low, int room) {
  // Cutting the length first keeps the clamp's upper bound from falling below `low`.
  length = std::min(length, room);
  return {std::clamp(start, low, low + room - length), length};
}

}  // namespace

WindowPlace PlaceOnScreen(QPoint outer_position, QSize client, QMargins frame,
                          const QRect& available) {
  if (available.isEmpty()) return {outer_position, client};
  frame = NoNegativeSide(frame);
  const int frame_w = frame.left() + frame.right();
  const int frame_h = frame.top() + frame.bottom();
  // With room 0 to 1000, frame 4 + 4, client 800 and start 500, the span is 808 long and starts at
  // 192.
  const Span x = Within(outer_position.x(), client.width() + frame_w, available.left(),
                        std::max(available.width(), frame_w + 1));
  const Span y = Within(outer_position.y(), client.height() + frame_h, available.top(),
                        std::max(available.height(), frame_h + 1));
  return {QPoint(x.start, y.start),
          QSize(std::max(x.length - frame_w, 1), std::max(y.length - frame_h, 1))};
}

QMargins FrameInDeviceIndependentPixels(const QMargins& native, double device_pixel_ratio) {
  const double ratio = device_pixel_ratio > 0 ? device_pixel_ratio : 1.0;
  auto side = [ratio](int pixels) {
    // The small subtraction stops a quotient just above a whole number from gaining a unit; 5
    // pixels at 1.5 give 4.
    return pixels > 0 ? static_cast<int>(std::ceil(pixels / ratio - 1e-9)) : 0;
  };
  return QMargins(side(native.left()), side(native.top()), side(native.right()),
                  side(native.bottom()));
}
