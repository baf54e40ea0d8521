// Build tool: writes an image as C++ data, one 32-bit ARGB word per pixel,
// row after row, so that the program shows it from ready pixels instead of
// decoding an image file at every start.
//
// Usage: image_data IMAGE NAME OUTPUT. IMAGE is an image file, read by the
// decoder its suffix names. Writes NAME (the pixels), NAME_width and
// NAME_height. Exits 1 with a message when IMAGE cannot be read or OUTPUT
// written.
//
// Usage: image_data IMAGE --ico OUTPUT. Writes IMAGE, 32 x 32, as a Windows
// icon file: 16 colours of the standard Windows palette (4 bits a pixel)
// with its transparency mask, the form every version of Windows shows.
// Exits 1 when IMAGE is of another size, has a colour outside that palette
// or a pixel neither opaque nor transparent.
#include <QByteArray>
#include <QDataStream>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QTextStream>

#include <algorithm>
#include <cstdio>
#include <iterator>

namespace {

constexpr int kIconSide = 32;
// The 16 colours of Windows' standard palette, in its order.
constexpr QRgb kWindowsPalette[16] = {
    0x000000, 0x800000, 0x008000, 0x808000, 0x000080, 0x800080, 0x008080, 0xc0c0c0,
    0x808080, 0xff0000, 0x00ff00, 0xffff00, 0x0000ff, 0xff00ff, 0x00ffff, 0xffffff};

// The icon file of `image`, or an empty array with `error` set.
QByteArray WindowsIcon(const QImage& image, QString* error) {
  if (image.width() != kIconSide || image.height() != kIconSide) {
    *error = QStringLiteral("an icon must be 32 x 32");
    return {};
  }
  constexpr int kColourRow = kIconSide / 2;  // bytes: two pixels a byte
  constexpr int kMaskRow = kIconSide / 8;    // bytes: a bit a pixel, rows of whole 32-bit words
  QByteArray colours(kColourRow * kIconSide, '\0');
  QByteArray mask(kMaskRow * kIconSide, '\0');
  for (int y = 0; y < kIconSide; ++y) {
    const int row = kIconSide - 1 - y;  // bitmaps are stored bottom row first
    for (int x = 0; x < kIconSide; ++x) {
      const QRgb pixel = image.pixel(x, y);
      int index = 0;  // black under a transparent pixel, which the mask lets through
      if (qAlpha(pixel) == 0) {
        mask[row * kMaskRow + x / 8] = char(mask[row * kMaskRow + x / 8] | (0x80 >> (x % 8)));
      } else if (qAlpha(pixel) == 255) {
        index = int(std::find(std::begin(kWindowsPalette), std::end(kWindowsPalette), pixel & 0xffffff) -
                    std::begin(kWindowsPalette));
        if (index == 16) {
          *error = QStringLiteral("the colour #%1 at %2, %3 is not one of the 16 of Windows")
                       .arg(pixel & 0xffffff, 6, 16, QLatin1Char('0')).arg(x).arg(y);
          return {};
        }
      } else {
        *error = QStringLiteral("the pixel at %1, %2 is neither opaque nor transparent").arg(x).arg(y);
        return {};
      }
      const int at = row * kColourRow + x / 2;
      colours[at] = char(colours[at] | (x % 2 ? index : index << 4));
    }
  }
  constexpr quint32 kHeaderSize = 40;
  const quint32 image_size = kHeaderSize + 16 * 4 + colours.size() + mask.size();
  QByteArray file;
  QDataStream out(&file, QIODevice::WriteOnly);
  out.setByteOrder(QDataStream::LittleEndian);
  out << quint16(0) << quint16(1) << quint16(1);                     // an icon file with one image
  out << quint8(kIconSide) << quint8(kIconSide) << quint8(16) << quint8(0)
      << quint16(1) << quint16(4) << image_size << quint32(6 + 16);  // its directory entry
  out << kHeaderSize << qint32(kIconSide) << qint32(2 * kIconSide)   // colours and mask, one above the other
      << quint16(1) << quint16(4) << quint32(0) << quint32(colours.size() + mask.size())
      << qint32(0) << qint32(0) << quint32(16) << quint32(0);
  for (QRgb colour : kWindowsPalette)
    out << quint8(qBlue(colour)) << quint8(qGreen(colour)) << quint8(qRed(colour)) << quint8(0);
  file += colours;
  file += mask;
  return file;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: image_data IMAGE NAME OUTPUT\n       image_data IMAGE --ico OUTPUT\n");
    return 2;
  }
  const QString input = QString::fromLocal8Bit(argv[1]);
  const QString name = QString::fromLatin1(argv[2]);
  const QFileInfo source(input);
  QImageReader reader(input, source.suffix().toLatin1());
  reader.setAutoDetectImageFormat(false);
  const QImage image = reader.read().convertToFormat(QImage::Format_ARGB32);
  if (image.isNull()) {
    std::fprintf(stderr, "image_data: %s: %s\n", argv[1], qPrintable(reader.errorString()));
    return 1;
  }
  QFile file(QString::fromLocal8Bit(argv[3]));
  if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
    std::fprintf(stderr, "image_data: %s: %s\n", argv[3], qPrintable(file.errorString()));
    return 1;
  }
  if (name == QLatin1String("--ico")) {
    QString error;
    const QByteArray icon = WindowsIcon(image, &error);
    if (icon.isEmpty()) {
      std::fprintf(stderr, "image_data: %s: %s\n", argv[1], qPrintable(error));
      return 1;
    }
    return file.write(icon) == icon.size() && file.flush() ? 0 : 1;
  }
  QTextStream out(&file);
  out << "// Made by image_data from " << source.fileName() << ".\n"
      << "#pragma once\n\n#include <cstdint>\n\n"
      << "inline constexpr int " << name << "_width = " << image.width() << ";\n"
      << "inline constexpr int " << name << "_height = " << image.height() << ";\n"
      << "alignas(4) inline constexpr std::uint32_t " << name << "[] = {";
  for (int y = 0; y < image.height(); ++y) {
    const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
    out << "\n   ";
    for (int x = 0; x < image.width(); ++x)
      out << " 0x" << QString::number(row[x], 16).rightJustified(8, u'0') << ',';
  }
  out << "\n};\n";
  out.flush();
  return file.error() == QFile::NoError ? 0 : 1;
}
