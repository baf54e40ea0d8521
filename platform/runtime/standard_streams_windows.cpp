#include "platform/runtime/standard_streams.h"

// A Windows program's files and sockets are handles, not the lowest free
// descriptor number, so a closed standard stream cannot take one over: there
// is nothing to reopen.
void OpenClosedStandardStreams() {}
