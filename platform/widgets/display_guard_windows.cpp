#include "platform/widgets/display_guard.h"

// Windows always has its desktop to show a window on: there is no display
// to look for, and a missing platform plugin is a broken installation that
// the setup program and its tests rule out.
int& GuardDisplay(int& argc, char** /*argv*/) { return argc; }
void DisplayOpened() {}
