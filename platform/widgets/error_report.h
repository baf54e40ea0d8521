#pragma once

#include <string>

// Every event handler runs inside Dispatch(): an error it raises ends the
// handler, is reported here, and the program goes on with the next event.

// The default error report: a modal box captioned with the application
// title, with the stop icon, one OK and `message` (Windows-1252) with a "."
// added by ErrorReportText. Returns once it has been closed.
void ShowException(const std::string& message);

// Reports the exception being handled; call it inside a catch block only.
// EAbort is ignored without a report; std::bad_alloc ends the process by
// std::terminate; any other exception is shown by ShowException with its
// message ("Unknown error" for one without).
void HandleException();

// Runs `handler` (anything callable with no arguments), handling whatever it
// throws. True when it ended normally. A template, so that the handler is
// called directly rather than through one more std::function.
template <class Handler>
bool Dispatch(Handler&& handler) {
  try {
    handler();
    return true;
  } catch (...) {
    HandleException();
    return false;
  }
}
