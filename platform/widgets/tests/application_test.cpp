// The application object's start: Qt's start-up messages, held back by the
// display guard, reach the handler installed before the application was
// made (QTest puts its own in place later); the icon it is given is the
// application's, transparency and all; the font configuration is read ahead
// of Qt (font_config.h), so that Qt's font set-up finds it current instead of
// having fontconfig load its own. The two differ in one thing that
// fontconfig publishes: its own load also reads the configuration templates
// (conf.avail), as files that are not in force.
#include <fontconfig/fontconfig.h>

#include <algorithm>

#include <QFontDatabase>
#include <QIcon>
#include <QPainter>
#include <QtTest>

#include "platform/widgets/application.h"

namespace {

QStringList recorded;  // every message that reached the handler below

void Record(QtMsgType /*type*/, const QMessageLogContext& /*context*/, const QString& text) { recorded << text; }

// A 32 x 32 icon: transparent but for an opaque square and a half-
// transparent band.
QImage TestIcon() {
  QImage icon(32, 32, QImage::Format_ARGB32);
  icon.fill(Qt::transparent);
  QPainter painter(&icon);
  painter.fillRect(4, 4, 12, 12, QColor(0, 0, 128));
  painter.fillRect(0, 24, 32, 4, QColor(0, 128, 0, 128));
  return icon;
}

// The configuration files `config` has read but are not in force.
QStringList FilesNotInForce(FcConfig* config) {
  QStringList files;
  FcConfigFileInfoIter it;
  FcConfigFileInfoIterInit(config, &it);
  do {
    FcChar8* name = nullptr;
    FcChar8* description = nullptr;
    FcBool enabled = FcFalse;
    if (!FcConfigFileInfoIterGet(config, &it, &name, &description, &enabled)) continue;
    if (!enabled) files << QString::fromUtf8(reinterpret_cast<const char*>(name));
    FcStrFree(name);
    FcStrFree(description);
  } while (FcConfigFileInfoIterNext(config, &it));
  return files;
}

}  // namespace

class ApplicationTest : public QObject {
  Q_OBJECT

 private slots:
  void startUpMessagesReachThePreviousHandler();
  void iconWithItsTransparency();
  void fontsSetUpFromTheConfigurationReadAhead();
};

// QT_LOGGING_RULES (set for this test) has Qt log its platform plugin's
// choice while the application is made, when the guard holds messages back.
void ApplicationTest::startUpMessagesReachThePreviousHandler() {
  QVERIFY2(!recorded.isEmpty(), "no start-up message was passed on");
  QVERIFY2(std::any_of(recorded.begin(), recorded.end(),
                       [](const QString& text) { return text.contains(QLatin1String("platform")); }),
           qPrintable(recorded.join(u'\n')));
}

void ApplicationTest::iconWithItsTransparency() {
  const QImage want = TestIcon();
  const QIcon icon = QApplication::windowIcon();
  QVERIFY(!icon.isNull());
  const QImage got = icon.pixmap(want.size()).toImage().convertToFormat(QImage::Format_ARGB32);
  QCOMPARE(got, want);
}

void ApplicationTest::fontsSetUpFromTheConfigurationReadAhead() {
  QVERIFY(!QFontDatabase::families().isEmpty());  // Qt's font set-up has run
  FcConfig* own = FcInitLoadConfig();             // fontconfig's own, apart
  QVERIFY(own);
  const QStringList templates = FilesNotInForce(own);
  FcConfigDestroy(own);
  if (templates.isEmpty()) QSKIP("fontconfig has no configuration templates here to tell its own load by");
  QCOMPARE(FilesNotInForce(FcConfigGetCurrent()), QStringList());
}

int main(int argc, char** argv) {
  qInstallMessageHandler(Record);
  TApplication application(argc, argv, TestIcon());
  ApplicationTest test;
  return QTest::qExec(&test, argc, argv);
}

#include "application_test.moc"
