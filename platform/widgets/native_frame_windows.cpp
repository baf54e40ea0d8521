#include "platform/widgets/native_frame.h"

// Qt takes a window's frame on Windows from the system's own window
// metrics, and moves its windows with the frame counted; there is no second
// source to ask and no later report to wait for.
std::optional<QMargins> WindowSystemFrame(QWidget* /*window*/) { return std::nullopt; }

void OnNativeFrameChange(QWidget* /*window*/, std::function<void()> /*changed*/) {}
