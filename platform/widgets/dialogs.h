#pragma once

#include <QMessageBox>
#include <QString>
#include <QWidget>

#include <functional>

// Calls `then` once, as soon as the window manager has put a frame around
// the top-level `window` (its frame geometry differs from its geometry).
// Without a window manager that never happens and `then` is never called:
// the client area is the frame.
void OnceFrameKnown(QWidget* window, std::function<void()> then);

// A modal message box: plain `text`, `caption`, `icon`, one "OK" button
// without an icon that is both the default and the escape button, centred
// on the screen. Returns when it has been closed, with the window that was
// active before active again.
void ShowMessageBox(const QString& text, const QString& caption, QMessageBox::Icon icon);
