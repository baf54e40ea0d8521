// The MSI package's custom action RefuseWhileRunning: while a copy of the
// program runs (it holds the named mutex CPFCNPJ_RUNNING_MUTEX, in its
// session or globally) the package installs, repairs and uninstalls
// nothing. Windows Installer would otherwise replace the files in use at the
// next restart, and until then an old program would run beside new files.
// With a user interface it asks for the program to be closed, with Retry and
// Cancel; without one (/qn) the installation ends at once with status 1603,
// the message in the log.
#include <windows.h>
#include <msi.h>
#include <msiquery.h>

namespace {

constexpr wchar_t kMessage[] =
    L"O CPF e CNPJ está aberto. Feche o programa e clique em Repetir para continuar.";

bool MutexHeld(const wchar_t* name) {
  HANDLE mutex = OpenMutexW(SYNCHRONIZE, FALSE, name);
  if (mutex == nullptr) {
    return false;
  }
  CloseHandle(mutex);
  return true;
}

bool ProgramRunning() {
  return MutexHeld(L"Local\\" CPFCNPJ_RUNNING_MUTEX) ||
         MutexHeld(L"Global\\" CPFCNPJ_RUNNING_MUTEX);
}

}  // namespace

extern "C" __declspec(dllexport) UINT __stdcall RefuseWhileRunning(MSIHANDLE install) {
  while (ProgramRunning()) {
    MSIHANDLE record = MsiCreateRecord(0);
    MsiRecordSetStringW(record, 0, kMessage);
    const int answer = MsiProcessMessage(
        install, INSTALLMESSAGE(INSTALLMESSAGE_ERROR | MB_RETRYCANCEL | MB_ICONWARNING), record);
    MsiCloseHandle(record);
    if (answer != IDRETRY) {
      return ERROR_INSTALL_FAILURE;
    }
  }
  return ERROR_SUCCESS;
}
