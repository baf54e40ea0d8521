#pragma once

// OpenClosedStandardStreams(): opens /dev/null onto each of descriptors 0, 1
// and 2 that is closed (read-only for 0, write-only for 1 and 2), leaving
// those that are open untouched. Call it before anything opens a file or a
// socket: otherwise the next one opened takes the free number and text meant
// for a standard stream goes into it (an X connection on 2 gets the error
// messages). The program calls it once its command line is answered, so
// that --help and --version with a closed stream end with an error status.
// A descriptor stays closed only if /dev/null cannot be opened. Opens no
// other descriptor.
void OpenClosedStandardStreams();
