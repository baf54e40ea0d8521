#pragma once

#include <QMessageBox>
#include <QString>

// A modal message box: plain `text`, `caption`, `icon`, one "OK" button
// without an icon that is both the default and the escape button, centred
// on the screen with the frame the window manager draws around it. Returns when it has been closed,
// with the window that was active before active again.
void ShowMessageBox(const QString& text, const QString& caption, QMessageBox::Icon icon);
