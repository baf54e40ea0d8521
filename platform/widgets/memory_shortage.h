#pragma once

#include <QString>

#include <optional>

// Where memory runs short, Qt logs a message and goes on in a state it
// cannot leave: a thread it cannot start leaves a caller waiting for it for
// ever (the accessibility bridge waits so for its D-Bus thread), an X
// connection closed for want of memory ends the program with "Did the X11
// server die?", a library that cannot be mapped leaves a plugin out, a
// keymap that cannot be compiled leaves Qt's X set-up waiting for its own
// event thread. These
// functions name the shortage for a person instead.
struct MemorySituation {
  std::optional<qint64> limit_mib;  // the address-space limit (ulimit -v), if one is set
  QString out_of_memory_text;       // the C library's text for ENOMEM, as Qt quotes it
  // A new X connection to the display can be made: looked at only where the
  // X connection broke under a limit (TellsOfBrokenXConnection).
  bool display_answers = false;
};

// The reason, after "<program>: ", when Qt's `message` tells of a shortage of
// memory or of a thread that cannot start; an empty string for any other
// message. A keymap that cannot be compiled and a compose table that cannot
// be made count as the shortage only where an address-space limit is set; so does an X connection
// that broke for another reason than memory by libxcb's account (error 1: libxcb gives that one too
// for an allocation of its own that failed) while the display still answers. The reason begins "out
// of memory" (with the limit where one is set), except for a thread that cannot start with no limit
// set, where the cause may be a limit on threads: then it quotes Qt's reason. Always one line
// (control characters as '?').
[[nodiscard]] QString DescribeMemoryShortage(const QString& message,
                                             const MemorySituation& situation);

// Whether `message` is Qt's that its X connection broke, for any reason.
[[nodiscard]] bool TellsOfBrokenXConnection(const QString& message);

// "out of memory", with " (the address space is limited to N MiB)" where
// `situation` has a limit.
[[nodiscard]] QString OutOfMemory(const MemorySituation& situation);

// The process's situation now: its RLIMIT_AS and strerror(ENOMEM).
[[nodiscard]] MemorySituation CurrentMemorySituation();
