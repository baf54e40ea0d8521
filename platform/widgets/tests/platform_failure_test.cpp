// The one line that says why no platform plugin could start, from the
// messages Qt 6 logs on the way, and the reading of -platform on the command
// line.
#include <QtTest>

#include <vector>

#include "platform/widgets/platform_failure_linux.h"

namespace {

// Checks the sentence shown when no Qt platform plugin starts, and which setting asked for the
// platform. The helpers here rebuild Qt's log messages around a plugin name, so the failures are
// played through as text and no plugin has to fail. Those messages go to DescribePlatformFailure
// together with the fatal text, who asked, the X and Wayland display names, whether the display
// answers and any memory limit. PlatformAskedBy is tested apart, with an argument list and the
// environment variable set for each row.
QString NotFound(const QString& plugin) {
  return "Could not find the Qt platform plugin \"" + plugin + "\" in \"\"";
}
QString NotStarted(const QString& plugin) {
  return "Could not load the Qt platform plugin \"" + plugin + "\" in \"\" even though it was found.";
}
// `plugins` goes in as it stands; an empty string gives a list with no names, the case of no
// plugin installed.
QString Fatal(const QString& plugins) {
  return "This application failed to start because no Qt platform plugin could be initialized. "
         "Reinstalling the application may fix this problem.\n\nAvailable platform plugins are: " +
         plugins + ".\n";
}
// Out of alphabetical order, while the wanted text lists the names sorted, so the rows that print
// the list also check the sorting.
const QString kInstalled = QStringLiteral("wayland-egl, minimal, offscreen, xcb, wayland");
const QString kCannotShow = QStringLiteral(", so the window cannot be shown");

}  // namespace

class PlatformFailureTest : public QObject {
  Q_OBJECT

 private slots:
  void describe_data();
  void describe();
  void xcbOnADisplayThatAnswers_data();
  void xcbOnADisplayThatAnswers();
  void askedBy_data();
  void askedBy();
};

// Each row gives the messages in the order logged, then the surroundings, then the whole sentence
// wanted. Rows with NotFound end in a package to install or in "does not exist"; the others end in
// a display that cannot be opened.
void PlatformFailureTest::describe_data() {
  QTest::addColumn<QStringList>("messages");
  QTest::addColumn<QString>("fatal");
  QTest::addColumn<QString>("asked_by");
  QTest::addColumn<QString>("display");
  QTest::addColumn<QString>("wayland_display");
  QTest::addColumn<QString>("want");
  const QString fatal = Fatal(kInstalled);
  const QString installed =
      QStringLiteral("the Qt platform plugins installed are: minimal, offscreen, wayland, wayland-egl, xcb");

  // For a plugin whose Debian package is known, the sentence names the package and leaves out who
  // asked, here QT_QPA_PLATFORM.
  QTest::newRow("wayland without qt6-wayland")
      << QStringList{NotFound("wayland")} << Fatal("minimal, offscreen, xcb") << "QT_QPA_PLATFORM" << ""
      << "wayland-0"
      << "Qt's platform plugin \"wayland\" is not installed" + kCannotShow +
             " (install the Debian package qt6-wayland)";
  QTest::newRow("wayland-egl without qt6-wayland")
      << QStringList{NotFound("wayland-egl")} << Fatal("xcb") << "-platform" << ":0" << ""
      << "Qt's platform plugin \"wayland-egl\" is not installed" + kCannotShow +
             " (install the Debian package qt6-wayland)";
  QTest::newRow("xcb missing")
      << QStringList{NotFound("xcb")} << Fatal("") << "" << ":0" << ""
      << "Qt's platform plugin \"xcb\" is not installed" + kCannotShow +
             " (install the Debian package libqt6gui6)";
  QTest::newRow("eglfs missing")
      << QStringList{NotFound("eglfs")} << fatal << "QT_QPA_PLATFORM" << "" << ""
      << "Qt's platform plugin \"eglfs\" is not installed" + kCannotShow +
             " (install the Debian package libqt6opengl6)";
  // A name with no known package is taken for a mistake in the request, so the sentence says where
  // the name came from and what could be used instead.
  QTest::newRow("no such platform, from the variable")
      << QStringList{NotFound("nosuch")} << fatal << "QT_QPA_PLATFORM" << ":0" << ""
      << "the platform \"nosuch\" asked for by QT_QPA_PLATFORM does not exist (" + installed + ")";
  QTest::newRow("no such platform, from -platform")
      << QStringList{NotFound("nosuch")} << fatal << "-platform" << ":0" << ""
      << "the platform \"nosuch\" asked for by -platform does not exist (" + installed + ")";
  QTest::newRow("no such platform, no plugins at all")
      << QStringList{NotFound("nosuch")} << Fatal("") << "QT_QPA_PLATFORM" << "" << ""
      << "the platform \"nosuch\" asked for by QT_QPA_PLATFORM does not exist "
         "(no Qt platform plugin is installed)";
  // Newline, tab and escape each become one question mark, so a name from the environment cannot
  // break the single line.
  QTest::newRow("control characters in the name")
      << QStringList{NotFound("a\nb\tc\x1b")} << fatal << "QT_QPA_PLATFORM" << "" << ""
      << "the platform \"a?b?c?\" asked for by QT_QPA_PLATFORM does not exist (" + installed + ")";
  // The earliest failure wins: "nosuch" is reported although xcb was tried afterwards and failed
  // too.
  QTest::newRow("the first platform tried is the one named")
      << QStringList{NotFound("nosuch"), "could not connect to display :5", NotStarted("xcb")} << fatal
      << "QT_QPA_PLATFORM" << ":5" << ""
      << "the platform \"nosuch\" asked for by QT_QPA_PLATFORM does not exist (" + installed + ")";
  QTest::newRow("X display not opened")
      << QStringList{"could not connect to display :31999", NotStarted("xcb")} << fatal << "" << ":31999"
      << "" << "the display :31999 cannot be opened" + kCannotShow;
  // With no display name the sentence drops the name and its space, rather than leaving a gap.
  QTest::newRow("X display not set")
      << QStringList{"could not connect to display ", NotStarted("xcb")} << fatal << "QT_QPA_PLATFORM"
      << "" << "" << "the display cannot be opened" + kCannotShow;
  QTest::newRow("Wayland display not opened")
      << QStringList{"Failed to create wl_display (No such file or directory)", NotStarted("wayland")}
      << fatal << "QT_QPA_PLATFORM" << ":0" << "wayland-9"
      << "the Wayland display wayland-9 cannot be opened" + kCannotShow;
  // With no Wayland display set, the name falls back to wayland-0, the default that libwayland
  // itself tries.
  QTest::newRow("Wayland display not set")
      << QStringList{"Failed to create wl_display (No such file or directory)", NotStarted("wayland-egl")}
      << fatal << "QT_QPA_PLATFORM" << "" << ""
      << "the Wayland display wayland-0 cannot be opened" + kCannotShow;
  // Both displays fail, and the one tried first is named: wayland-1, not :7.
  QTest::newRow("Wayland first, then X, both failing")
      << QStringList{NotStarted("wayland"), "could not connect to display :7", NotStarted("xcb")} << fatal
      << "" << ":7" << "wayland-1" << "the Wayland display wayland-1 cannot be opened" + kCannotShow;
  // linuxfb does not use the X display, so :0 is not blamed although it is set.
  QTest::newRow("another plugin that cannot start")
      << QStringList{NotStarted("linuxfb")} << fatal << "-platform" << ":0" << ""
      << "the display cannot be opened" + kCannotShow;
  // When nothing in the messages is recognised, the X display, if set, is still named.
  QTest::newRow("messages not recognised")
      << QStringList{"something else"} << QString("some other fatal error") << "" << ":3" << ""
      << "the display :3 cannot be opened" + kCannotShow;
  QTest::newRow("no messages, no display") << QStringList{} << QString() << "" << "" << ""
                                           << "the display cannot be opened" + kCannotShow;
}

void PlatformFailureTest::describe() {
  QFETCH(QStringList, messages);
  QFETCH(QString, fatal);
  QFETCH(QString, asked_by);
  QFETCH(QString, display);
  QFETCH(QString, wayland_display);
  QFETCH(QString, want);
  // The last two values are fixed here: the display does not answer and no memory limit is known.
  // The xcbOnADisplayThatAnswers rows vary them.
  const QString got =
      DescribePlatformFailure({messages, fatal, asked_by, display, wayland_display, false, QString()});
  QCOMPARE(got, want);
  QVERIFY(!got.contains(u'\n'));
}

// The xcb plugin found but not started while the display answers: a library
// of the plugin could not be loaded, which under an address-space limit is
// the shortage of memory.
void PlatformFailureTest::xcbOnADisplayThatAnswers_data() {
  QTest::addColumn<bool>("answers");
  QTest::addColumn<QString>("memory_limited");
  QTest::addColumn<QString>("want");
  const QString limited = QStringLiteral("out of memory (the address space is limited to 80 MiB)");
  // The memory text leads the sentence, and the display, which works, is not mentioned.
  QTest::newRow("limited address space") << true << limited
                                         << limited + ": Qt's platform plugin \"xcb\" cannot be loaded" + kCannotShow;
  QTest::newRow("no limit") << true << QString()
                            << "Qt's platform plugin \"xcb\" cannot start on the display :5, which answers" +
                                   kCannotShow + " (QT_DEBUG_PLUGINS=1 shows why)";
  // A display that does not answer explains the failure by itself, so the memory limit is ignored.
  QTest::newRow("a display that does not answer, limit or not")
      << false << limited << "the display :5 cannot be opened" + kCannotShow;
}

void PlatformFailureTest::xcbOnADisplayThatAnswers() {
  QFETCH(bool, answers);
  QFETCH(QString, memory_limited);
  QFETCH(QString, want);
  QCOMPARE(DescribePlatformFailure({{NotStarted("xcb")}, Fatal(kInstalled), "", ":5", "", answers, memory_limited}),
           want);
}

void PlatformFailureTest::askedBy_data() {
  QTest::addColumn<QStringList>("args");
  QTest::addColumn<QString>("variable");
  QTest::addColumn<QString>("want");
  QTest::newRow("nothing") << QStringList{"cpfcnpj"} << "" << "";
  QTest::newRow("the variable") << QStringList{"cpfcnpj"} << "wayland" << "QT_QPA_PLATFORM";
  QTest::newRow("-platform NAME") << QStringList{"cpfcnpj", "-platform", "xcb"} << "" << "-platform";
  // Both spellings are accepted and reported as "-platform".
  QTest::newRow("--platform NAME") << QStringList{"cpfcnpj", "--platform", "xcb"} << "" << "-platform";
  QTest::newRow("the option over the variable")
      << QStringList{"cpfcnpj", "-style", "fusion", "-platform", "xcb"} << "wayland" << "-platform";
  // As the last argument the option has no value, so it asks for nothing.
  QTest::newRow("-platform with no value") << QStringList{"cpfcnpj", "-platform"} << "" << "";
  QTest::newRow("-platform=NAME is not Qt's") << QStringList{"cpfcnpj", "-platform=xcb"} << "" << "";
  // The first argument is the program's name and is skipped even when it reads like the option.
  QTest::newRow("the program's own name") << QStringList{"-platform", "xcb"} << "" << "";
  // -platformtheme takes the next argument as its value, so the "-platform" here is used up and
  // "x" names no platform.
  QTest::newRow("the value of -platformtheme")
      << QStringList{"cpfcnpj", "-platformtheme", "-platform", "x"} << "" << "";
  QTest::newRow("---platform") << QStringList{"cpfcnpj", "---platform", "xcb"} << "" << "";
}

void PlatformFailureTest::askedBy() {
  QFETCH(QStringList, args);
  QFETCH(QString, variable);
  QFETCH(QString, want);
  // `bytes` owns the characters that `argv` points to, so it has to outlive the call.
  std::vector<QByteArray> bytes;
  for (const QString& arg : args) bytes.push_back(arg.toLocal8Bit());
  std::vector<const char*> argv;
  for (const QByteArray& arg : bytes) argv.push_back(arg.constData());
  // Ends the list with a null pointer as main's argv does; the count passed, args.size(), leaves
  // it out.
  argv.push_back(nullptr);
  const QByteArray saved = qgetenv("QT_QPA_PLATFORM");
  // A row with an empty `variable` sets it to an empty string, which counts as not asking for a
  // platform.
  qputenv("QT_QPA_PLATFORM", variable.toLocal8Bit());
  const QString got = PlatformAskedBy(int(args.size()), argv.data());
  // Put back before the comparison, because a failing QCOMPARE returns from the function and the
  // next rows would see this row's value.
  qputenv("QT_QPA_PLATFORM", saved);
  QCOMPARE(got, want);
}

// Runs on QCoreApplication, which loads no platform plugin, so the test needs no display.
QTEST_GUILESS_MAIN(PlatformFailureTest)
#include "platform_failure_test.moc"
