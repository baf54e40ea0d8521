// Runs a command line as a deployment tool runs an installer's or an
// uninstaller's: with CreateProcessW, no shell, waiting for it; then prints
// "status N", its whole exit status (Wine's own exit status keeps only its
// low 8 bits: 1618 comes out as 82).
//   exit_status_probe COMMAND LINE...        runs the rest of its command line
//   exit_status_probe --registry KEY VALUE   runs the string VALUE of the key
//                                            HKLM\KEY (an uninstall key's
//                                            QuietUninstallString)
// Exits 0 once it has printed the status; 1 with a line on stderr when the
// value cannot be read or the command cannot be started.
#include <windows.h>

#include <cstdio>
#include <cwchar>
#include <string>

namespace {

// The command line after its first `count` arguments, as it was given.
const wchar_t* AfterArguments(const wchar_t* line, int count) {
  for (int i = 0; i < count; ++i) {
    bool quoted = false;
    while (*line != L'\0' && (quoted || (*line != L' ' && *line != L'\t'))) {
      if (*line == L'"') quoted = !quoted;
      ++line;
    }
    while (*line == L' ' || *line == L'\t') ++line;
  }
  return line;
}

bool ReadRegistryString(const wchar_t* key, const wchar_t* value, std::wstring& out) {
  DWORD bytes = 0;
  if (RegGetValueW(HKEY_LOCAL_MACHINE, key, value, RRF_RT_REG_SZ, nullptr, nullptr, &bytes) != ERROR_SUCCESS)
    return false;
  out.resize(bytes / sizeof(wchar_t));
  if (RegGetValueW(HKEY_LOCAL_MACHINE, key, value, RRF_RT_REG_SZ, nullptr, out.data(), &bytes) != ERROR_SUCCESS)
    return false;
  out.resize(std::wcslen(out.c_str()));
  return true;
}

}  // namespace

int main() {
  int argc = 0;
  wchar_t** argv = CommandLineToArgvW(GetCommandLineW(), &argc);
  std::wstring command;
  if (argc >= 2 && std::wcscmp(argv[1], L"--registry") == 0) {
    if (argc != 4 || !ReadRegistryString(argv[2], argv[3], command)) {
      std::fprintf(stderr, "exit_status_probe: no string value %ls in HKLM\\%ls\n", argc == 4 ? argv[3] : L"",
                   argc == 4 ? argv[2] : L"");
      return 1;
    }
  } else {
    command = AfterArguments(GetCommandLineW(), 1);
  }
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  if (command.empty() ||
      !CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process)) {
    std::fprintf(stderr, "exit_status_probe: cannot start %ls (error %lu)\n", command.c_str(), GetLastError());
    return 1;
  }
  WaitForSingleObject(process.hProcess, INFINITE);
  DWORD status = 0;
  GetExitCodeProcess(process.hProcess, &status);
  std::printf("status %lu\n", status);
  return 0;
}
