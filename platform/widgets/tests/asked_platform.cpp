// Linked into every QTest program: one that was asked for a Qt platform
// (CPFCNPJ_ASKED_PLATFORM, set beside QT_QPA_PLATFORM) and runs on another
// ends before its first test with status 1. A Windows test program runs
// under Wine, which passes no Unix variable beginning with QT_ on unless
// told to: without this check its tests would pass on the desktop's
// platform.
#include <QCoreApplication>
#include <QGuiApplication>
#include <QtGlobal>

#include <cstdio>
#include <cstdlib>

namespace {

void RequireAskedPlatform() {
  const QString asked = qEnvironmentVariable("CPFCNPJ_ASKED_PLATFORM");
  // A program without a GUI application has no platform to check.
  if (asked.isEmpty() || !qobject_cast<QGuiApplication*>(QCoreApplication::instance())) return;
  const QString running = QGuiApplication::platformName();
  if (running == asked) return;
  std::fprintf(stderr, "asked for the Qt platform %s, running on %s (QT_QPA_PLATFORM is \"%s\")\n",
               qPrintable(asked), qPrintable(running), qPrintable(qEnvironmentVariable("QT_QPA_PLATFORM")));
  std::fflush(stderr);
  std::_Exit(1);
}

}  // namespace

Q_COREAPP_STARTUP_FUNCTION(RequireAskedPlatform)
