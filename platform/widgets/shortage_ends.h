#pragma once

#include <QByteArray>

// The ends a shortage of memory gives a process that Qt's messages do not
// announce (display_guard.h has those), each turned into one line on stderr
// after "<program>: " and status 1:
//   - under an address-space limit, a start that has not reached the event
//     loop after 30 s (Qt waiting for ever inside its X11 set-up: a reply
//     libxcb never gets, an event thread it never wakes);
//   - std::terminate with std::bad_alloc (an allocation failing where
//     nothing catches it, inside Qt's logging on its own thread), where the
//     C++ library would abort without a word;
//   - under an address-space limit, a crash (SIGSEGV, SIGBUS: code that does
//     not check a failed allocation).
// The lines name the address-space limit where one is set. Under such a
// limit Qt is also told to run its own event loop, not GLib's, whose
// allocations end the process with a line of their own (QT_NO_GLIB set,
// unless it is set already).
//
// WatchTheEnds() arms them for the rest of the process; call it once,
// before the Qt application is made. StartEnded() disarms the start's limit
// alone; the display guard calls it at the event loop's first pass.
void WatchTheEnds(const QByteArray& program);
void StartEnded();
