// The program's icon as built from its drawing, MAINICON.xpm: the ready
// pixels of the window's icon, and the Windows icon file with an image for
// each size, each filling its square as the drawing fills its own.
#include <QFile>
#include <QGuiApplication>
#include <QImageReader>
#include <QMap>
#include <QtEndian>
#include <QtTest>

#include "app/main_icon.h"

namespace {

// The icon as drawn, to hold the pixels made at build time against.
namespace xpm {
#include "app/MAINICON.xpm"
}  // namespace xpm

constexpr int kSides[] = {16, 20, 24, 32, 40, 48, 64, 256};
constexpr QRgb kOutline = 0xff000080;  // the card's outline in the drawing
constexpr QRgb kBand = 0xff0000ff;     // the card's blue band, rows 6 to 10
// The card in the drawing: its outline from column 1 to 30 and from row 5
// to 26, both included.
constexpr QRect kCard(1, 5, 30, 22);

// Transparent pixels all 0, whatever colour they carry.
QImage Cleaned(QImage image) {
  image = image.convertToFormat(QImage::Format_ARGB32);
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if (qAlpha(image.pixel(x, y)) == 0) image.setPixel(x, y, 0);
  return image;
}

QImage Drawing() { return Cleaned(QImage(xpm::MAINICON)); }

// The images of the Windows icon file, read by Qt's own ICO decoder, by side.
QMap<int, QImage> WindowsIconImages(QString* error) {
  QImageReader reader(QStringLiteral(CPFCNPJ_WINDOWS_ICON), "ico");
  QMap<int, QImage> images;
  for (int i = 0; i < reader.imageCount(); ++i) {
    QImage image;
    if (!reader.jumpToImage(i) || (image = reader.read()).isNull()) {
      *error = reader.errorString();
      return {};
    }
    images.insert(image.width(), Cleaned(image));
  }
  if (images.isEmpty()) *error = reader.errorString();
  return images;
}

QString At(int x, int y, QRgb got) {
  return QStringLiteral("pixel %1, %2: %3").arg(x).arg(y).arg(got, 8, 16, QLatin1Char('0'));
}

}  // namespace

class IconTest : public QObject {
  Q_OBJECT

 private slots:
  void windowIconIsTheDrawing();
  void iconFileHoldsEachSizeIn32Bits();
  void qtReadsEverySize();
  void drawingItselfAt32();
  void halfIsSharp();
  void wholeFactors_data();
  void wholeFactors();
  void fillsItsSquare_data();
  void fillsItsSquare();
};

void IconTest::windowIconIsTheDrawing() {
  const QImage drawn = QImage(xpm::MAINICON).convertToFormat(QImage::Format_ARGB32);
  const QImage built(reinterpret_cast<const uchar*>(MAINICON), MAINICON_width, MAINICON_height,
                     QImage::Format_ARGB32);
  QCOMPARE(built.size(), QSize(32, 32));
  QCOMPARE(built, drawn);
  QVERIFY(built.pixel(0, 0) != built.pixel(16, 16));  // not a blank picture
}

// The file as Windows reads it: a directory entry for each side, each of 32
// bits a pixel; the 256 stored as PNG, the others as bitmaps of 32 bits.
void IconTest::iconFileHoldsEachSizeIn32Bits() {
  QFile file(QStringLiteral(CPFCNPJ_WINDOWS_ICON));
  QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(file.errorString()));
  const QByteArray bytes = file.readAll();
  const auto word = [&bytes](qsizetype at) {
    return qFromLittleEndian<quint16>(bytes.constData() + at);
  };
  const auto dword = [&bytes](qsizetype at) {
    return qFromLittleEndian<quint32>(bytes.constData() + at);
  };
  QVERIFY(bytes.size() > 6);
  QCOMPARE(word(2), quint16(1));  // an icon, not a cursor
  QCOMPARE(int(word(4)), int(std::size(kSides)));
  for (int i = 0; i < int(std::size(kSides)); ++i) {
    const qsizetype entry = 6 + 16 * i;
    const int side = kSides[i];
    QCOMPARE(int(quint8(bytes[entry])), side % 256);  // 0 for 256
    QCOMPARE(word(entry + 6), quint16(32));           // bits a pixel
    const QByteArray image = bytes.mid(dword(entry + 12), dword(entry + 8));
    QCOMPARE(image.size(), qsizetype(dword(entry + 8)));
    if (side == 256) {
      QVERIFY2(image.startsWith("\x89PNG\r\n\x1a\n"), "the 256 is not a PNG");
    } else {
      QCOMPARE(dword(dword(entry + 12)), quint32(40));  // a bitmap's header
      QCOMPARE(qFromLittleEndian<quint16>(image.constData() + 14), quint16(32));
    }
  }
}

void IconTest::qtReadsEverySize() {
  QString error;
  const QMap<int, QImage> images = WindowsIconImages(&error);
  QVERIFY2(!images.isEmpty(), qPrintable(error));
  QCOMPARE(images.keys(), (QList<int>(std::begin(kSides), std::end(kSides))));
  for (const QImage& image : images) QCOMPARE(image.height(), image.width());
}

// The 32 x 32 image is the drawing, pixel for pixel.
void IconTest::drawingItselfAt32() {
  QString error;
  const QImage image = WindowsIconImages(&error).value(32);
  QVERIFY2(!image.isNull(), qPrintable(error));
  QCOMPARE(image, Drawing());
}

// The 16 x 16 image is the drawing halved with no smoothing: each pixel one
// of the four of its 2 x 2 block, and the card's outline whole on all four
// sides.
void IconTest::halfIsSharp() {
  QString error;
  const QImage half = WindowsIconImages(&error).value(16);
  QVERIFY2(!half.isNull(), qPrintable(error));
  const QImage drawn = Drawing();
  for (int y = 0; y < 16; ++y) {
    for (int x = 0; x < 16; ++x) {
      const QRgb got = half.pixel(x, y);
      const QList<QRgb> block{drawn.pixel(2 * x, 2 * y), drawn.pixel(2 * x + 1, 2 * y),
                              drawn.pixel(2 * x, 2 * y + 1), drawn.pixel(2 * x + 1, 2 * y + 1)};
      QVERIFY2(block.contains(got), qPrintable(At(x, y, got)));
    }
  }
  // The outline: rows 5 and 26, columns 1 and 30 of the drawing.
  QCOMPARE(half.pixel(8, 2), kOutline);
  QCOMPARE(half.pixel(8, 13), kOutline);
  QCOMPARE(half.pixel(0, 6), kOutline);
  QCOMPARE(half.pixel(15, 6), kOutline);
}

void IconTest::wholeFactors_data() {
  QTest::addColumn<int>("side");
  QTest::newRow("64: Scale2x once") << 64;
  QTest::newRow("256: Scale2x three times") << 256;
}

// The 64 and the 256 are the drawing enlarged by a pixel-art scaler: every
// pixel opaque or transparent, of the colour of its pixel in the drawing or
// of one of that pixel's neighbours; where a pixel and its neighbours are of
// one colour, its whole square of that colour; and the card's corners
// rounded off, where a plain enlargement keeps them square.
void IconTest::wholeFactors() {
  QFETCH(int, side);
  QString error;
  const QImage image = WindowsIconImages(&error).value(side);
  QVERIFY2(!image.isNull(), qPrintable(error));
  const QImage drawn = Drawing();
  const int factor = side / 32;
  for (int y = 0; y < side; ++y) {
    for (int x = 0; x < side; ++x) {
      const QRgb got = image.pixel(x, y);
      QVERIFY2(qAlpha(got) == 0 || qAlpha(got) == 255, qPrintable(At(x, y, got)));
      const int sx = x / factor, sy = y / factor;
      QList<QRgb> around;
      for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx)
          around << drawn.pixel(std::clamp(sx + dx, 0, 31), std::clamp(sy + dy, 0, 31));
      QVERIFY2(around.contains(got), qPrintable(At(x, y, got)));
      if (around.count(around[4]) == around.size())
        QVERIFY2(got == around[4], qPrintable(At(x, y, got)));
    }
  }
  // The card's top left corner, the drawing's pixel 2, 5, enclosed by
  // transparent pixels above and to its left.
  QCOMPARE(drawn.pixel(2, 5), kOutline);
  QCOMPARE(image.pixel(2 * factor, 5 * factor), QRgb(0));
  QCOMPARE(image.pixel(3 * factor - 1, 6 * factor - 1), kOutline);
}

void IconTest::fillsItsSquare_data() {
  QTest::addColumn<int>("side");
  QTest::addColumn<double>("opacity_tolerance");  // a fraction of the opacity wanted
  // Halving keeps the pixel nearer the centre, the outline whole: a ring
  // of pixels more than the scaled area.
  QTest::newRow("16, the outline kept") << 16 << 0.15;
  for (int side : {20, 24, 32, 40, 48, 64, 256})
    QTest::newRow(qPrintable(QString::number(side))) << side << 0.03;
}

// Every image fills its square as the drawing fills its own: the card's
// outer edges, where the image is at least half opaque, within a pixel of
// the drawing's scaled to the side; the card opaque inside those edges; its
// blue band's middle the band's blue; and as much opacity in all as the
// drawing's opaque pixels scaled.
void IconTest::fillsItsSquare() {
  QFETCH(int, side);
  QFETCH(double, opacity_tolerance);
  QString error;
  const QImage image = WindowsIconImages(&error).value(side);
  QVERIFY2(!image.isNull(), qPrintable(error));
  const double scale = side / 32.0;
  QRect covered;
  double opacity = 0;
  for (int y = 0; y < side; ++y) {
    for (int x = 0; x < side; ++x) {
      opacity += qAlpha(image.pixel(x, y)) / 255.0;
      if (qAlpha(image.pixel(x, y)) >= 128) covered |= QRect(x, y, 1, 1);
    }
  }
  const auto near = [](double got, double want) { return std::abs(got - want) <= 1; };
  QVERIFY2(near(covered.left(), kCard.left() * scale) && near(covered.top(), kCard.top() * scale) &&
               near(covered.right() + 1, (kCard.right() + 1) * scale) &&
               near(covered.bottom() + 1, (kCard.bottom() + 1) * scale),
           qPrintable(QStringLiteral("the card covers %1, %2 to %3, %4 of %5")
                          .arg(covered.left())
                          .arg(covered.top())
                          .arg(covered.right())
                          .arg(covered.bottom())
                          .arg(side)));
  // (The card's rounded corners reach a sixteenth of the side inwards.)
  const int edge = std::max(1, side / 16);
  const QRect inside = covered.adjusted(edge, edge, -edge, -edge);
  for (int y = inside.top(); y <= inside.bottom(); ++y)
    for (int x = inside.left(); x <= inside.right(); ++x)
      QVERIFY2(qAlpha(image.pixel(x, y)) == 255, qPrintable(At(x, y, image.pixel(x, y))));
  QCOMPARE(image.pixel(int(16 * scale), int(8.5 * scale)), kBand);
  int drawn_opaque = 0;
  const QImage drawn = Drawing();
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 32; ++x) drawn_opaque += qAlpha(drawn.pixel(x, y)) == 255;
  const double want = drawn_opaque * scale * scale;
  QVERIFY2(std::abs(opacity - want) <= opacity_tolerance * want,
           qPrintable(QStringLiteral("opacity %1, want %2").arg(opacity).arg(want)));
}

int main(int argc, char** argv) {
  QGuiApplication application(argc, argv);
  IconTest test;
  return QTest::qExec(&test, argc, argv);
}

#include "icon_test.moc"
