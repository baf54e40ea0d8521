// The icon text a task bar shows for a window: Qt's own, and on X11 both
// properties a task bar may read, WM_ICON_NAME in Latin-1 where the text
// fits and in UTF-8 where it does not, _NET_WM_ICON_NAME in UTF-8.
#include <QWidget>
#include <QtTest>

#include "platform/widgets/icon_text.h"
#include "platform/widgets/tests/wait_limit.h"
#include "platform/widgets/tests/x11_reads.h"

class IconTextTest : public QObject {
  Q_OBJECT

 private slots:
  void iconText_data();
  void iconText();
};

void IconTextTest::iconText_data() {
  QTest::addColumn<QString>("text");
  QTest::addColumn<QByteArray>("type");   // of WM_ICON_NAME
  QTest::addColumn<QByteArray>("bytes");  // of WM_ICON_NAME
  QTest::newRow("ASCII") << "Cpfcnpj" << QByteArray("STRING") << QByteArray("Cpfcnpj");
  QTest::newRow("Latin-1") << QString::fromUtf8("Açaí ÿ") << QByteArray("STRING") << QByteArray("A\xe7\x61\xed \xff");
  QTest::newRow("beyond Latin-1") << QString::fromUtf8("Nº € 日本") << QByteArray("UTF8_STRING")
                                  << QString::fromUtf8("Nº € 日本").toUtf8();
  QTest::newRow("empty") << "" << QByteArray("STRING") << QByteArray();
}

void IconTextTest::iconText() {
  QFETCH(QString, text);
  QFETCH(QByteArray, type);
  QFETCH(QByteArray, bytes);
  QWidget window;
  SetIconText(&window, text);
  QCOMPARE(window.windowIconText(), text);
  if (!x11_reads::Connection()) return;  // offscreen: Qt's text is all there is
  const std::optional<x11_reads::Property> old_name = x11_reads::ReadProperty(&window, "WM_ICON_NAME");
  QVERIFY(old_name);
  QCOMPARE(old_name->type, type);
  QCOMPARE(old_name->bytes, bytes);
  window.show();
  QVERIFY(QTest::qWaitForWindowExposed(&window, WaitLimitMs()));
  if (text.isEmpty()) return;  // Qt writes no _NET_WM_ICON_NAME for an empty text
  QTRY_VERIFY_WITH_TIMEOUT(x11_reads::ReadProperty(&window, "_NET_WM_ICON_NAME"), WaitLimitMs());
  QCOMPARE(x11_reads::ReadProperty(&window, "_NET_WM_ICON_NAME")->bytes, text.toUtf8());
}

QTEST_MAIN(IconTextTest)
#include "icon_text_test.moc"
