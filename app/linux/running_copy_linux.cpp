#include "app/running_copy.h"

// A package manager replaces a running program's files without harm: there
// is nothing to mark.
void MarkRunningCopy() {}
