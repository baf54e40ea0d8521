#include "platform/widgets/native_frame.h"

#include <QGuiApplication>
#include <QScreen>

#include <windows.h>

#include <cmath>

// Under Wine 8 with openbox, at 96 DPI, a window whose outer size was the
// layout's (375 x 123) less the frame Qt gave for it had a client area of
// 375 x 100: a frame of no width and 23 pixels high. That client area is
// the one the layout is shown in on Windows, at every scale and under every
// frame.
QMargins LayoutFrame() { return QMargins(0, 23, 0, 0); }

// As Qt makes its top-level windows: an overlapped window (caption, sizing
// border, system menu, minimise and maximise boxes), without a menu, at the
// DPI of the screen where the window opens.
QMargins ExpectedFrame(QScreen* screen) {
  if (!screen) screen = QGuiApplication::primaryScreen();
  const UINT dpi =
      static_cast<UINT>(std::lround(96.0 * (screen ? screen->devicePixelRatio() : 1.0)));
  RECT rect = {0, 0, 0, 0};
  if (!AdjustWindowRectExForDpi(&rect, WS_OVERLAPPEDWINDOW, FALSE, 0, dpi)) return QMargins();
  return QMargins(-rect.left, -rect.top, rect.right, rect.bottom);
}

// Qt takes a window's frame on Windows from the system's own window
// metrics, and moves its windows with the frame counted; there is no second
// source to ask and no later report to wait for.
std::optional<QMargins> WindowSystemFrame(QWidget* /*window*/) { return std::nullopt; }

void OnNativeFrameChange(QWidget* /*window*/, std::function<void()> /*changed*/) {}
