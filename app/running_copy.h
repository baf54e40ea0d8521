#pragma once

// Marks this process as a running copy of the program for as long as it
// lives, so that the setup program and the uninstaller, which cannot replace
// or remove the files of a running copy, can tell that one runs and ask for
// it to be closed. On Windows: the named mutexes CPFCNPJ_RUNNING_MUTEX in the
// session's namespace and in the global one, held until the process ends
// however it ends; one that cannot be made (a global one another user's copy
// holds) is left out, and the program runs on. Elsewhere: nothing.
void MarkRunningCopy();
