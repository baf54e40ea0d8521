#pragma once

// The limit of the QTest programs' waits for a window system's answer (a
// window exposed, a property written, a frame known): long, as a limit only
// costs time when a test fails and a busy machine can take seconds to
// answer. CPFCNPJ_E2E_TIMEOUT (seconds) sets another, as for the end-to-end
// scripts.
#include <QtGlobal>

inline int WaitLimitMs() {
  constexpr int kDefaultSeconds = 60;
  bool ok = false;
  const int seconds = qEnvironmentVariableIntValue("CPFCNPJ_E2E_TIMEOUT", &ok);
  return (ok && seconds > 0 ? seconds : kDefaultSeconds) * 1000;
}
