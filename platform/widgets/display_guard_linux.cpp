#include "platform/widgets/display_guard.h"

#include "platform/widgets/platform_failure_linux.h"

#include <QByteArray>
#include <QFileInfo>
#include <QList>
#include <QString>
#include <QtGlobal>

#include <cstdio>
#include <cstdlib>
#include <tuple>

namespace {

QtMessageHandler previous_handler = nullptr;
QByteArray program_name;
QString platform_asked_by;
QList<std::tuple<QtMsgType, QByteArray, QString>> held_messages;

void DescribeNoDisplay(const char* why) {
  std::fprintf(stderr, "%s: %s\n", program_name.constData(), why);
  std::fflush(stderr);
}

void HoldWhileStarting(QtMsgType type, const QMessageLogContext& context, const QString& text) {
  if (type == QtFatalMsg) {
    PlatformStart start;
    for (const auto& held : held_messages) start.messages.append(std::get<2>(held));
    start.fatal = text;
    start.asked_by = platform_asked_by;
    start.display = qEnvironmentVariable("DISPLAY");
    start.wayland_display = qEnvironmentVariable("WAYLAND_DISPLAY");
    DescribeNoDisplay(DescribePlatformFailure(start).toLocal8Bit().constData());
    std::_Exit(1);
  }
  held_messages.append({type, QByteArray(context.category ? context.category : ""), text});
}

}  // namespace

int& GuardDisplay(int& argc, char** argv) {
  program_name = QFileInfo(QString::fromLocal8Bit(argc > 0 ? argv[0] : "")).fileName().toLocal8Bit();
  platform_asked_by = PlatformAskedBy(argc, argv);
  if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") &&
      platform_asked_by.isEmpty()) {
    DescribeNoDisplay("no display to show the window on (DISPLAY and WAYLAND_DISPLAY are not set)");
    std::exit(1);
  }
  previous_handler = qInstallMessageHandler(HoldWhileStarting);
  return argc;
}

void DisplayOpened() {
  qInstallMessageHandler(previous_handler);
  for (const auto& [type, category, text] : held_messages) {
    const QMessageLogContext context(nullptr, 0, nullptr, category.constData());
    qt_message_output(type, context, text);
  }
  held_messages.clear();
}
