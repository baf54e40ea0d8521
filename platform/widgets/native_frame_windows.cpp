#include "platform/widgets/native_frame.h"

// Qt takes a window's frame on Windows from the system's own window
// metrics; there is no second source to ask.
std::optional<QMargins> WindowSystemFrame(QWidget* /*window*/) { return std::nullopt; }
