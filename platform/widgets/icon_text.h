#pragma once

#include <QString>

class QWidget;

// Sets `text` as what a task bar, a pager or a minimised window shows for the
// top-level `window` in place of its caption, where the platform has such a
// text: under X11 the window's icon name, both the one Qt writes
// (_NET_WM_ICON_NAME, UTF-8) and the older one that some task bars read
// alone (WM_ICON_NAME: Latin-1 where the text fits, else UTF-8). Makes the
// window's native window if it has none yet. Any text is accepted.
void SetIconText(QWidget* window, const QString& text);
