// The application object's start: the font configuration is read ahead of
// Qt (font_config.h), so that Qt's font set-up finds it current instead of
// having fontconfig load its own. The two differ in one thing that
// fontconfig publishes: its own load also reads the configuration
// templates (conf.avail), as files that are not in force.
#include <fontconfig/fontconfig.h>

#include <QFontDatabase>
#include <QtTest>

#include "platform/widgets/application.h"

namespace {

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
  void fontsSetUpFromTheConfigurationReadAhead();
};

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
  TApplication application(argc, argv);
  ApplicationTest test;
  return QTest::qExec(&test, argc, argv);
}

#include "application_test.moc"
