// Holds the program's running-copy mutex as a copy in another session shows
// to this one: the Global\ name only, since Local\ names belong to each
// session. With --not-openable, the name is there but OpenMutexW cannot
// open it, as another user's copy shows to an administrator (its access
// list grants the administrator nothing: ERROR_ACCESS_DENIED). Wine lets
// every process open every object, so the name is then an event, which
// OpenMutexW cannot open either (ERROR_INVALID_HANDLE).
//   other_session_copy MUTEX_NAME READY_FILE [--not-openable]
// Makes READY_FILE once it holds the name, then waits until it is ended.
// Exits 1 with a line on stderr when the name cannot be made.
#include <windows.h>

#include <cstdio>
#include <cwchar>
#include <string>

int main() {
  int argc = 0;
  wchar_t** argv = CommandLineToArgvW(GetCommandLineW(), &argc);
  const bool not_openable = argc == 4 && std::wcscmp(argv[3], L"--not-openable") == 0;
  if (argc < 3 || argc > 4 || (argc == 4 && !not_openable)) {
    std::fprintf(stderr, "usage: other_session_copy MUTEX_NAME READY_FILE [--not-openable]\n");
    return 1;
  }
  const std::wstring name = std::wstring(L"Global\\") + argv[1];
  HANDLE held = not_openable ? CreateEventW(nullptr, TRUE, FALSE, name.c_str())
                             : CreateMutexW(nullptr, FALSE, name.c_str());
  if (held == nullptr) {
    std::fprintf(stderr, "other_session_copy: cannot make %ls (error %lu)\n", name.c_str(), GetLastError());
    return 1;
  }
  HANDLE ready = CreateFileW(argv[2], GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
  if (ready == INVALID_HANDLE_VALUE) {
    std::fprintf(stderr, "other_session_copy: cannot make %ls (error %lu)\n", argv[2], GetLastError());
    return 1;
  }
  CloseHandle(ready);
  Sleep(INFINITE);
}
