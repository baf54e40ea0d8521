// A DLL planted beside a program under the name of a system DLL (a file in
// a Downloads folder beside a setup program): loaded, it makes the file
// "<its own path>.loaded", so that a test sees it ran inside the process.
// It exports nothing; a process that then calls into it crashes, which is
// no matter to a test that looks for the file.
#include <windows.h>

#include <string>

BOOL WINAPI DllMain(HINSTANCE self, DWORD reason, LPVOID) {
  if (reason == DLL_PROCESS_ATTACH) {
    wchar_t path[MAX_PATH];
    const DWORD length = GetModuleFileNameW(self, path, MAX_PATH);
    const std::wstring marker = std::wstring(path, length) + L".loaded";
    HANDLE file = CreateFileW(marker.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    if (file != INVALID_HANDLE_VALUE) CloseHandle(file);
  }
  return TRUE;
}
