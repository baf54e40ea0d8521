#include "platform/widgets/icon_text.h"

#include <QWidget>

// The Windows task bar labels a window's button with its caption and has no
// text of its own for it; Qt keeps the icon text for the window's own use.
void SetIconText(QWidget* window, const QString& text) { window->setWindowIconText(text); }
