/*
 * Prefers the window system's report, already in screen pixels, and scales Qt's margins only
 * without one.
 */
#include "platform/widgets/native_frame.h"

#include <QWidget>
#include <QWindow>

#include <cmath>

QMargins NativeFrameMargins(QWidget* window) {
  if (std::optional<QMargins> frame = WindowSystemFrame(window)) return *frame;
  const QMargins logical =
      window->windowHandle() ? window->windowHandle()->frameMargins() : QMargins();
  const qreal ratio = window->devicePixelRatioF();
  // Rounds to the nearest pixel: 23 at ratio 1.5 is 34.5, giving 35.
  auto scaled = [ratio](int side) { return static_cast<int>(std::lround(side * ratio)); };
  return QMargins(scaled(logical.left()), scaled(logical.top()), scaled(logical.right()),
                  scaled(logical.bottom()));
}
