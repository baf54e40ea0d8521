#pragma once

#include <QWidget>

#include <functional>

// Calls `then` once, as soon as the window manager has put a frame around
// the top-level `window` (its frame geometry differs from its geometry).
// Without a window manager that never happens and `then` is never called:
// the client area is the frame.
void OnceFrameKnown(QWidget* window, std::function<void()> then);
