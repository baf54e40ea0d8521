// PaintsWithSystemColours: which colour schemes the classic style paints.
#include <QtTest>

#include "platform/widgets/colour_scheme.h"

class ColourSchemeTest : public QObject {
  Q_OBJECT

 private slots:
  void paintsWithSystemColours_data();
  void paintsWithSystemColours();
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

QTEST_APPLESS_MAIN(ColourSchemeTest)
#include "colour_scheme_test.moc"
