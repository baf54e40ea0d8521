#pragma once

// Where no display can be opened, Qt aborts the process with a core dump
// after several lines of its own. The guard turns that into one line on
// stderr and exit status 1.
//
// GuardDisplay() runs before the Qt application is made (its result is the
// argc the application takes): with no DISPLAY, WAYLAND_DISPLAY,
// QT_QPA_PLATFORM or -platform option it prints "<program>: no display ..."
// and exits at once; otherwise it holds back Qt's messages until
// DisplayOpened() runs, and turns Qt's fatal error of a platform that cannot
// start into one line (DescribePlatformFailure: a plugin that is missing, a
// platform that does not exist, a display that cannot be opened) and status
// 1. DisplayOpened() runs once the Qt application exists and passes the
// held-back messages on to the handler that was installed before, which
// gets every later message too.
//
// From GuardDisplay() on, a message of Qt's that tells of a shortage of
// memory (memory_shortage.h: a thread Qt cannot start, an X connection
// closed for want of memory, a library it cannot map) ends the process at
// once with "<program>: out of memory ..." and status 1, where Qt would wait
// for ever or blame the X server. The ends that no message of Qt's
// announces (a start that stalls, an allocation that fails where nothing
// catches it, a crash under an address-space limit) are shortage_ends.h's,
// armed by GuardDisplay() and the start's limit disarmed at the event loop's
// first pass after DisplayOpened().
int& GuardDisplay(int& argc, char** argv);
void DisplayOpened();
