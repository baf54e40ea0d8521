// The default error report: what each kind of exception a handler raises
// shows, in the one box captioned with the application title, and whether
// the handler ended normally. EAbort shows nothing. A "." is added where the
// message's last character has a higher code than "."; a message ending in
// ".", a blank, "!", ")" or any other lower code keeps its end.
// std::bad_alloc ends the process through std::terminate, without a box (in
// a copy of this program, whose terminate handler ends it with a status of
// its own).
#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QProcess>
#include <QTimer>
#include <QtTest>

#include <cstdlib>
#include <exception>
#include <functional>
#include <new>
#include <stdexcept>

#include "platform/runtime/exceptions.h"
#include "platform/widgets/application_title.h"
#include "platform/widgets/error_report.h"

using Thrower = std::function<void()>;
Q_DECLARE_METATYPE(Thrower)

namespace {

struct SeenBox {
  bool shown = false;
  QString text;
  QString caption;
  QMessageBox::Icon icon = QMessageBox::NoIcon;
};

// Polls for the modal box the report opens, reads it and presses its one
// button; `seen` stays empty where no box opens.
void CloseTheBoxWhenItOpens(SeenBox* seen, QObject* context) {
  auto* timer = new QTimer(context);
  QObject::connect(timer, &QTimer::timeout, context, [seen, timer] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (!box) return;
    timer->stop();
    seen->shown = true;
    seen->text = box->text();
    seen->caption = box->windowTitle();
    seen->icon = box->icon();
    QCOMPARE(box->buttons().size(), 1);
    box->buttons().constFirst()->click();
  });
  timer->start(5);
}

// Set in the copy of this program that badAllocTerminates() starts.
constexpr char kCopyVariable[] = "CPFCNPJ_ERROR_REPORT_COPY";
constexpr int kTerminated = 42;

}  // namespace

class ErrorReportTest : public QObject {
  Q_OBJECT

 private slots:
  void dispatch_data();
  void dispatch();
  void badAllocTerminates();
};

void ErrorReportTest::dispatch_data() {
  QTest::addColumn<Thrower>("handler");
  QTest::addColumn<bool>("ends_normally");
  QTest::addColumn<bool>("box");
  QTest::addColumn<QString>("text");
  auto exception = [](const char* message) { return Thrower([message] { throw Exception(message); }); };
  QTest::newRow("no exception") << Thrower([] {}) << true << false << QString();
  QTest::newRow("EAbort: silent") << Thrower([] { throw EAbort(); }) << false << false << QString();
  QTest::newRow("Exception: a full stop added") << exception("Disk full") << false << true << "Disk full.";
  QTest::newRow("Exception ending in '.'") << exception("Disk full.") << false << true << "Disk full.";
  QTest::newRow("Exception ending in a blank") << exception("O No do CPF/CNPJ ") << false << true
                                               << "O No do CPF/CNPJ ";
  QTest::newRow("Exception ending in '!'") << exception("Stop!") << false << true << "Stop!";
  QTest::newRow("Exception ending in ')'") << exception("(12)") << false << true << "(12)";
  QTest::newRow("Exception ending in '-', below '.'") << exception("a-") << false << true << "a-";
  QTest::newRow("Exception ending in '/', just above '.'") << exception("a/") << false << true << "a/.";
  QTest::newRow("Exception ending in a digit") << exception("code 7") << false << true << "code 7.";
  QTest::newRow("Exception ending in a Windows-1252 letter")
      << exception("Not v\xe1lido") << false << true << QString::fromUtf8("Not válido.");
  QTest::newRow("Exception, empty message") << exception("") << false << true << "";
  QTest::newRow("EConvertError: an Exception like any")
      << Thrower([] { throw EConvertError("'x' is not a number"); }) << false << true << "'x' is not a number.";
  QTest::newRow("std::exception: its what()")
      << Thrower([] { throw std::runtime_error("bad input"); }) << false << true << "bad input.";
  QTest::newRow("unknown exception") << Thrower([] { throw 42; }) << false << true << "Unknown error.";
}

void ErrorReportTest::dispatch() {
  QFETCH(Thrower, handler);
  QFETCH(bool, ends_normally);
  QFETCH(bool, box);
  QFETCH(QString, text);
  QObject context;
  SeenBox seen;
  CloseTheBoxWhenItOpens(&seen, &context);
  QCOMPARE(Dispatch(handler), ends_normally);
  QCOMPARE(seen.shown, box);
  if (!box) return;
  QCOMPARE(seen.text, text);
  QCOMPARE(seen.caption, ApplicationTitle());
  QCOMPARE(seen.icon, QMessageBox::Critical);
}

void ErrorReportTest::badAllocTerminates() {
  if (qEnvironmentVariableIsSet(kCopyVariable)) {
    std::set_terminate([] { std::_Exit(kTerminated); });
    QObject context;
    SeenBox seen;
    CloseTheBoxWhenItOpens(&seen, &context);
    Dispatch([] { throw std::bad_alloc(); });
    std::_Exit(seen.shown ? 2 : 1);  // Dispatch returned
  }
  QProcess copy;
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  environment.insert(kCopyVariable, "1");
  copy.setProcessEnvironment(environment);
  copy.start(QCoreApplication::applicationFilePath(), {"badAllocTerminates"});
  QVERIFY(copy.waitForFinished(60000));
  QCOMPARE(copy.exitStatus(), QProcess::NormalExit);
  QCOMPARE(copy.exitCode(), kTerminated);
}

QTEST_MAIN(ErrorReportTest)
#include "error_report_test.moc"
