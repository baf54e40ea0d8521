// PaintsWithSystemColours: which colour schemes the classic style paints;
// FollowColourScheme and the rule of Qt's that it relies on.
#include <QApplication>
#include <QStyle>
#include <QtTest>

#include <vector>

#include "platform/widgets/colour_scheme.h"

class ColourSchemeTest : public QObject {
  Q_OBJECT

 private slots:
  void paintsWithSystemColours_data();
  void paintsWithSystemColours();
  void styleOverride_data();
  void styleOverride();
  void followColourSchemeKeepsAnOverride();
};

void ColourSchemeTest::paintsWithSystemColours_data() {
  QTest::addColumn<bool>("highContrast");
  QTest::addColumn<QRgb>("window");
  QTest::addColumn<QRgb>("windowText");
  QTest::addColumn<QRgb>("face");
  QTest::addColumn<QRgb>("faceText");
  QTest::addColumn<bool>("classic");
  QTest::newRow("Wine's default scheme") << false << 0xffffffu << 0x000000u << 0xf5f5f5u << 0x000000u << false;
  QTest::newRow("Windows 10's default scheme") << false << 0xffffffu << 0x000000u << 0xf0f0f0u << 0x000000u << false;
  QTest::newRow("High Contrast Black, reported") << true << 0x000000u << 0xffffffu << 0x000000u << 0xffffffu << true;
  QTest::newRow("High Contrast Black, not reported (Wine)") << false << 0x000000u << 0xffffffu << 0x000000u << 0xffffffu << true;
  QTest::newRow("High Contrast White, reported") << true << 0xffffffu << 0x000000u << 0xffffffu << 0x000000u << true;
  QTest::newRow("High Contrast White, not reported: light") << false << 0xffffffu << 0x000000u << 0xffffffu << 0x000000u << false;
  QTest::newRow("yellow on black") << false << 0x000000u << 0xffff00u << 0x000000u << 0xffff00u << true;
  QTest::newRow("dark: both pairs light on dark") << false << 0x202020u << 0xe6e6e6u << 0x2d2d30u << 0xf0f0f0u << true;
  QTest::newRow("dark edit boxes on light faces") << false << 0x1e1e1eu << 0xd4d4d4u << 0xf0f0f0u << 0x000000u << true;
  QTest::newRow("light edit boxes on dark faces") << false << 0xffffffu << 0x000000u << 0x333333u << 0xffffffu << true;
  QTest::newRow("light, coloured: wheat") << false << 0xfffff0u << 0x000000u << 0xd8d0b0u << 0x000000u << false;
  QTest::newRow("text as light as its ground: not dark") << false << 0x808080u << 0x808080u << 0x808080u << 0x808080u << false;
  // Green weighs most in luminance: a pure green text is lighter than a
  // pure red ground, though each channel is 255.
  QTest::newRow("green on red: lighter text") << false << 0xff0000u << 0x00ff00u << 0xffffffu << 0x000000u << true;
  QTest::newRow("red on green: darker text") << false << 0x00ff00u << 0xff0000u << 0xffffffu << 0x000000u << false;
  QTest::newRow("alpha byte ignored") << false << 0xffffffffu << 0x00000000u << 0x00f0f0f0u << 0xff000000u << false;
}

void ColourSchemeTest::paintsWithSystemColours() {
  QFETCH(bool, highContrast);
  QFETCH(QRgb, window);
  QFETCH(QRgb, windowText);
  QFETCH(QRgb, face);
  QFETCH(QRgb, faceText);
  QFETCH(bool, classic);
  QCOMPARE(PaintsWithSystemColours({highContrast, window, windowText, face, faceText}), classic);
}

// Qt's rule that FollowColourScheme relies on: QT_STYLE_OVERRIDE names the
// style of an application started without -style, and a -style on the
// command line wins over it. Qt reads the variable for the first application
// of a process only and keeps what it read for the later ones: the row of
// the variable alone comes first, and the others name another style.
void ColourSchemeTest::styleOverride_data() {
  QTest::addColumn<QByteArray>("override");
  QTest::addColumn<QList<QByteArray>>("arguments");
  QTest::addColumn<QString>("style");
  QTest::newRow("the variable alone") << QByteArray("windows") << QList<QByteArray>{} << "windows";
  QTest::newRow("-style NAME wins") << QByteArray("windows") << QList<QByteArray>{"-style", "fusion"} << "fusion";
  QTest::newRow("-style=NAME wins") << QByteArray("windows") << QList<QByteArray>{"-style=fusion"} << "fusion";
}

void ColourSchemeTest::styleOverride() {
  QFETCH(QByteArray, override);
  QFETCH(QList<QByteArray>, arguments);
  QFETCH(QString, style);
  qputenv("QT_STYLE_OVERRIDE", override);
  QByteArray program("colour_scheme_tests");
  std::vector<char*> argv{program.data()};
  for (QByteArray& argument : arguments) argv.push_back(argument.data());
  argv.push_back(nullptr);
  int argc = static_cast<int>(argv.size()) - 1;
  {
    QApplication app(argc, argv.data());
    QCOMPARE(app.style()->name(), style);
  }
  qunsetenv("QT_STYLE_OVERRIDE");
}

// A style the user named in QT_STYLE_OVERRIDE stays, whatever the scheme.
void ColourSchemeTest::followColourSchemeKeepsAnOverride() {
  qputenv("QT_STYLE_OVERRIDE", "fusion");
  FollowColourScheme();
  QCOMPARE(qgetenv("QT_STYLE_OVERRIDE"), QByteArray("fusion"));
  qunsetenv("QT_STYLE_OVERRIDE");
}

QTEST_APPLESS_MAIN(ColourSchemeTest)
#include "colour_scheme_test.moc"
