#include "app/running_copy.h"

#include <windows.h>

void MarkRunningCopy() {
  // The handles are never closed: Windows closes them when the process ends.
  // The setup program looks for both names (app/windows/setup.nsi).
  CreateMutexW(nullptr, FALSE, L"Local\\" CPFCNPJ_RUNNING_MUTEX);
  CreateMutexW(nullptr, FALSE, L"Global\\" CPFCNPJ_RUNNING_MUTEX);
}
