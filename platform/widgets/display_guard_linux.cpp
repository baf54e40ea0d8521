#include "platform/widgets/display_guard.h"

#include "platform/widgets/memory_shortage.h"
#include "platform/widgets/platform_failure_linux.h"
#include "platform/widgets/shortage_ends.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QFileInfo>
#include <QList>
#include <QString>
#include <QTimer>
#include <QtGlobal>

#include <xcb/xcb.h>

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

// Whether an X connection to the display named by DISPLAY can be made now.
bool DisplayAnswers() {
  xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
  const bool answers = connection && xcb_connection_has_error(connection) == 0;
  xcb_disconnect(connection);
  return answers;
}

// Ends the process with one line when Qt's `text` tells of a shortage of
// memory (memory_shortage.h): Qt goes on from there into a wait that never
// ends or a misleading message.
void EndOnShortage(const QString& text) {
  MemorySituation memory = CurrentMemorySituation();
  if (memory.limit_mib && TellsOfBrokenXConnection(text)) memory.display_answers = DisplayAnswers();
  const QString reason = DescribeMemoryShortage(text, memory);
  if (reason.isEmpty()) return;
  DescribeNoDisplay(reason.toLocal8Bit().constData());
  std::_Exit(1);
}

void HoldWhileStarting(QtMsgType type, const QMessageLogContext& context, const QString& text) {
  EndOnShortage(text);
  if (type == QtFatalMsg) {
    PlatformStart start;
    for (const auto& held : held_messages) start.messages.append(std::get<2>(held));
    start.fatal = text;
    start.asked_by = platform_asked_by;
    start.display = qEnvironmentVariable("DISPLAY");
    start.wayland_display = qEnvironmentVariable("WAYLAND_DISPLAY");
    start.display_answers = !start.display.isEmpty() && DisplayAnswers();
    const MemorySituation memory = CurrentMemorySituation();
    if (memory.limit_mib) start.memory_limited = OutOfMemory(memory);
    DescribeNoDisplay(DescribePlatformFailure(start).toLocal8Bit().constData());
    std::_Exit(1);
  }
  held_messages.append({type, QByteArray(context.category ? context.category : ""), text});
}

void WatchWhileRunning(QtMsgType type, const QMessageLogContext& context, const QString& text) {
  EndOnShortage(text);
  // Qt 6 hands back its default handler where none was installed.
  if (previous_handler) previous_handler(type, context, text);
}

}  // namespace

int& GuardDisplay(int& argc, char** argv) {
  program_name =
      QFileInfo(QString::fromLocal8Bit(argc > 0 ? argv[0] : "")).fileName().toLocal8Bit();
  platform_asked_by = PlatformAskedBy(argc, argv);
  if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") &&
      platform_asked_by.isEmpty()) {
    DescribeNoDisplay("no display to show the window on (DISPLAY and WAYLAND_DISPLAY are not set)");
    std::exit(1);
  }
  previous_handler = qInstallMessageHandler(HoldWhileStarting);
  WatchTheEnds(program_name);
  return argc;
}

void DisplayOpened() {
  // The start ends at the first pass of the event loop: the main window
  // shown, or a message box.
  if (QCoreApplication::instance())
    QTimer::singleShot(0, QCoreApplication::instance(), StartEnded);
  else
    StartEnded();
  qInstallMessageHandler(WatchWhileRunning);
  for (const auto& [type, category, text] : held_messages) {
    const QMessageLogContext context(nullptr, 0, nullptr, category.constData());
    WatchWhileRunning(type, context, text);
  }
  held_messages.clear();
}
