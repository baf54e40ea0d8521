#include <QImageReader>
#include <QMap>
#include <QtTest>

#include "app/main_icon.h"
#include "platform/widgets/application.h"

// The program's icon: the pixels linked in, and the Windows icon file.

namespace {

// The icon as drawn, to hold the pixels made at build time against.
namespace xpm {
#include "app/MAINICON.xpm"
}  // namespace xpm

}  // namespace

class WindowTest : public QObject {
  Q_OBJECT

 private slots:
  void iconPixelsAreTheIconImage();
  void windowsIconHasEverySize();
  void windowsIconHalfIsSharp();
  void windowsIconImages_data();
  void windowsIconImages();
};

void WindowTest::iconPixelsAreTheIconImage() {
  const QImage drawn = QImage(xpm::MAINICON).convertToFormat(QImage::Format_ARGB32);
  const QImage built(reinterpret_cast<const uchar*>(MAINICON), MAINICON_width, MAINICON_height,
                     QImage::Format_ARGB32);
  QCOMPARE(built.size(), QSize(32, 32));
  QCOMPARE(built, drawn);
  QVERIFY(built.pixel(0, 0) != built.pixel(16, 16));  // not a blank picture
}

namespace {

// The images of the Windows icon file, read by Qt's own ICO decoder, by side;
// transparent pixels all 0, whatever colour they carry.
QMap<int, QImage> WindowsIconImages(QString* error) {
  QImageReader reader(QStringLiteral(CPFCNPJ_WINDOWS_ICON), "ico");
  QMap<int, QImage> images;
  for (int i = 0; i < reader.imageCount(); ++i) {
    QImage image;
    if (!reader.jumpToImage(i) || (image = reader.read()).isNull()) {
      *error = reader.errorString();
      return {};
    }
    image = image.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y)
      for (int x = 0; x < image.width(); ++x)
        if (qAlpha(image.pixel(x, y)) == 0) image.setPixel(x, y, 0);
    images.insert(image.width(), image);
  }
  return images;
}

QImage DrawnIcon() {
  QImage drawn = QImage(xpm::MAINICON).convertToFormat(QImage::Format_ARGB32);
  for (int y = 0; y < drawn.height(); ++y)
    for (int x = 0; x < drawn.width(); ++x)
      if (qAlpha(drawn.pixel(x, y)) == 0) drawn.setPixel(x, y, 0);
  return drawn;
}

constexpr QRgb kOutline = 0xff000080;  // the card's outline in the drawing

}  // namespace

// The Windows icon file holds one square image of each side Windows asks
// for, each one wide and high.
void WindowTest::windowsIconHasEverySize() {
  QString error;
  const QMap<int, QImage> images = WindowsIconImages(&error);
  QVERIFY2(!images.isEmpty(), qPrintable(error));
  QCOMPARE(images.keys(), (QList<int>{16, 20, 24, 32, 40, 48, 64, 256}));
  for (const QImage& image : images) QCOMPARE(image.height(), image.width());
}

// The 16 x 16 image is the drawing halved with no smoothing: each pixel one
// of the four of its 2 x 2 block, and the card's outline whole on all four
// sides.
void WindowTest::windowsIconHalfIsSharp() {
  QString error;
  const QImage half = WindowsIconImages(&error).value(16);
  QVERIFY2(!half.isNull(), qPrintable(error));
  const QImage drawn = DrawnIcon();
  for (int y = 0; y < 16; ++y) {
    for (int x = 0; x < 16; ++x) {
      const QRgb got = half.pixel(x, y);
      const QList<QRgb> block{drawn.pixel(2 * x, 2 * y), drawn.pixel(2 * x + 1, 2 * y),
                              drawn.pixel(2 * x, 2 * y + 1), drawn.pixel(2 * x + 1, 2 * y + 1)};
      QVERIFY2(block.contains(got), qPrintable(QStringLiteral("pixel %1, %2: %3").arg(x).arg(y).arg(got, 8, 16)));
    }
  }
  // The outline: rows 5 and 26, columns 1 and 30 of the drawing.
  QCOMPARE(half.pixel(8, 2), kOutline);
  QCOMPARE(half.pixel(8, 13), kOutline);
  QCOMPARE(half.pixel(0, 6), kOutline);
  QCOMPARE(half.pixel(15, 6), kOutline);
}

void WindowTest::windowsIconImages_data() {
  QTest::addColumn<int>("side");
  QTest::addColumn<bool>("from_half");  // the 16 x 16 image, else the drawing
  QTest::addColumn<int>("factor");      // each source pixel as factor x factor pixels
  QTest::addColumn<int>("margin");      // transparent pixels on each side
  QTest::newRow("20: the 16 on a transparent square") << 20 << true << 1 << 2;
  QTest::newRow("24: the 16 on a transparent square") << 24 << true << 1 << 4;
  QTest::newRow("32: the drawing itself") << 32 << false << 1 << 0;
  QTest::newRow("40: the drawing on a transparent square") << 40 << false << 1 << 4;
  QTest::newRow("48: the 16 three times") << 48 << true << 3 << 0;
  QTest::newRow("64: the drawing twice") << 64 << false << 2 << 0;
  QTest::newRow("256: the drawing eight times") << 256 << false << 8 << 0;
}

// Each other image is a whole-factor copy of the drawing or of its half,
// pixel for pixel, with a transparent margin where no factor fills it.
void WindowTest::windowsIconImages() {
  QFETCH(int, side);
  QFETCH(bool, from_half);
  QFETCH(int, factor);
  QFETCH(int, margin);
  QString error;
  const QMap<int, QImage> images = WindowsIconImages(&error);
  QVERIFY2(images.contains(side) && images.contains(16), qPrintable(error));
  const QImage source = from_half ? images.value(16) : DrawnIcon();
  const QImage image = images.value(side);
  QCOMPARE(source.width() * factor + 2 * margin, side);
  for (int y = 0; y < side; ++y) {
    for (int x = 0; x < side; ++x) {
      const int sx = x - margin, sy = y - margin;
      const bool inside = sx >= 0 && sy >= 0 && sx < source.width() * factor && sy < source.height() * factor;
      const QRgb want = inside ? source.pixel(sx / factor, sy / factor) : 0;
      QVERIFY2(image.pixel(x, y) == want, qPrintable(QStringLiteral("pixel %1, %2: %3, want %4")
                                                         .arg(x).arg(y).arg(image.pixel(x, y), 8, 16).arg(want, 8, 16)));
    }
  }
}

int main(int argc, char** argv) {
  TApplication application(argc, argv);
  WindowTest test;
  return QTest::qExec(&test, argc, argv);
}

#include "window_test.moc"
