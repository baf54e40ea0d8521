#pragma once

#include <QMargins>

#include <functional>

class QWidget;

// The frame the window manager has put around the top-level `window`, in
// the screen's own pixels: a window manager draws its frame at its own size,
// whatever scale factor Qt applies to the window. Under X11 this is the
// window's _NET_FRAME_EXTENTS; where that is not to be had, Qt's frame
// margins scaled by the window's device pixel ratio. Zero margins before the
// window manager has framed the window.
[[nodiscard]] QMargins NativeFrameMargins(QWidget* window);

// Calls `changed` after each change of the frame that the window manager has
// put around the top-level `window`, where Qt's own events may not show it
// (Qt learns of a frame only at the window's next move or resize): under
// X11, each change of its _NET_FRAME_EXTENTS. Called from the event loop,
// never from inside this call; ends with `window`.
void OnNativeFrameChange(QWidget* window, std::function<void()> changed);
