#pragma once

#include <QMargins>

#include <functional>
#include <optional>

class QScreen;
class QWidget;

// The frame the window manager has put around the top-level `window`, in
// the screen's own pixels: a window manager draws its frame at its own size,
// whatever scale factor Qt applies to the window. The window system's own
// report where it has one (WindowSystemFrame); otherwise Qt's frame margins
// scaled by the window's device pixel ratio. Zero margins before the window
// manager has framed the window.
[[nodiscard]] QMargins NativeFrameMargins(QWidget* window);

// The frame the layout's outer sizes were made with, in layout pixels (a
// 96-DPI screen's): a layout's outer size less this frame is the client
// area the layout was made for, which is then scaled like the controls
// whatever frame the window manager draws around it. One figure per window
// system, in its file, with where it was measured.
[[nodiscard]] QMargins LayoutFrame();

// The frame the window system will put around a top-level window on
// `screen` (none: the primary screen), in the screen's pixels, worked out
// before the window exists: on Windows the frame of an overlapped window at
// that screen's DPI; under X11 none (zero margins), since a window manager
// tells its frame only once it has framed the window.
[[nodiscard]] QMargins ExpectedFrame(QScreen* screen);

// The frame as the window system reports it, in the screen's pixels: under
// X11 the window's _NET_FRAME_EXTENTS, which Qt rounds to whole scaled
// pixels in its frame margins; nothing on Windows, where Qt's margins are
// the system's. No value where there is no report (no X connection, a
// window manager that sets no extents). One file per window system.
[[nodiscard]] std::optional<QMargins> WindowSystemFrame(QWidget* window);

// Calls `changed` after each change of the frame that the window manager has
// put around the top-level `window`, where Qt's own events may not show it
// (Qt learns of a frame only at the window's next move or resize): under
// X11, each change of its _NET_FRAME_EXTENTS; never on Windows, where Qt
// knows the frame when the window is made. Called from the event loop,
// never from inside this call; ends with `window`. One file per window
// system, with WindowSystemFrame.
void OnNativeFrameChange(QWidget* window, std::function<void()> changed);
