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
// icon file of the sizes in kIconSides, each made by IconImage: 16 colours
// of the standard Windows palette (4 bits a pixel) with its transparency
// mask, the form every version of Windows shows. Exits 1 when IMAGE is of
// another size, has a colour outside that palette or a pixel neither opaque
// nor transparent.
//
// Usage: image_data IMAGE --png SIDE OUTPUT. Writes IconImage of IMAGE at
// SIDE x SIDE (one of kIconSides) as a PNG file. Exits 1 when IMAGE is not
// 32 x 32 or SIDE is not one of those sizes.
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
#include <vector>

namespace {

constexpr int kIconSide = 32;  // the original's
// The sizes of the icon file's images, smallest first: Windows' small and
// large icons at 100 % to 200 % scale, its extra large 256.
constexpr int kIconSides[] = {16, 20, 24, 32, 40, 48, 64, 256};
// The 16 colours of Windows' standard palette, in its order.
constexpr QRgb kWindowsPalette[16] = {
    0x000000, 0x800000, 0x008000, 0x808000, 0x000080, 0x800080, 0x008080, 0xc0c0c0,
    0x808080, 0xff0000, 0x00ff00, 0xffff00, 0x0000ff, 0xff00ff, 0x00ffff, 0xffffff};

// Each pixel of `image` as a square of factor x factor pixels: no smoothing.
QImage Enlarged(const QImage& image, int factor) {
  QImage out(image.size() * factor, QImage::Format_ARGB32);
  for (int y = 0; y < out.height(); ++y)
    for (int x = 0; x < out.width(); ++x) out.setPixel(x, y, image.pixel(x / factor, y / factor));
  return out;
}

// `image` (of even sides) at half its size: of each 2 x 2 block the pixel
// nearest the image's centre, so that outlines one pixel wide along the
// image's edges stay whole on all four sides.
QImage Halved(const QImage& image) {
  QImage out(image.size() / 2, QImage::Format_ARGB32);
  const auto inner = [](int at, int half) { return at < half / 2 ? 2 * at + 1 : 2 * at; };
  for (int y = 0; y < out.height(); ++y)
    for (int x = 0; x < out.width(); ++x)
      out.setPixel(x, y, image.pixel(inner(x, out.width()), inner(y, out.height())));
  return out;
}

// `image` in the middle of a transparent square of `side` pixels.
QImage Centred(const QImage& image, int side) {
  QImage out(side, side, QImage::Format_ARGB32);
  out.fill(Qt::transparent);
  const int left = (side - image.width()) / 2, top = (side - image.height()) / 2;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) out.setPixel(left + x, top + y, image.pixel(x, y));
  return out;
}

// The icon's image of `side` pixels from the 32 x 32 `original`, its pixel
// art kept sharp: the original itself, whole-factor enlargements of it or
// of its half (16 x 16), and where no factor reaches a side, the next
// smaller of those in the middle of a transparent square. A null image for
// a side not in kIconSides.
QImage IconImage(const QImage& original, int side) {
  switch (side) {
    case 16: return Halved(original);
    case 20: return Centred(Halved(original), 20);
    case 24: return Centred(Halved(original), 24);
    case 32: return original;
    case 40: return Centred(original, 40);
    case 48: return Enlarged(Halved(original), 3);
    case 64: return Enlarged(original, 2);
    case 256: return Enlarged(original, 8);
    default: return {};
  }
}

// One image of an icon file: its bitmap header, palette, colours and mask;
// empty with `error` set where a pixel does not fit.
QByteArray IconBitmap(const QImage& image, QString* error) {
  const int side = image.width();
  const int colour_row = (side / 2 + 3) / 4 * 4;  // bytes: two pixels a byte, rows of whole 32-bit words
  const int mask_row = (side + 31) / 32 * 4;      // bytes: a bit a pixel, rows of whole 32-bit words
  QByteArray colours(colour_row * side, '\0');
  QByteArray mask(mask_row * side, '\0');
  for (int y = 0; y < side; ++y) {
    const int row = side - 1 - y;  // bitmaps are stored bottom row first
    for (int x = 0; x < side; ++x) {
      const QRgb pixel = image.pixel(x, y);
      int index = 0;  // black under a transparent pixel, which the mask lets through
      if (qAlpha(pixel) == 0) {
        mask[row * mask_row + x / 8] = char(mask[row * mask_row + x / 8] | (0x80 >> (x % 8)));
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
      const int at = row * colour_row + x / 2;
      colours[at] = char(colours[at] | (x % 2 ? index : index << 4));
    }
  }
  constexpr quint32 kHeaderSize = 40;
  QByteArray bitmap;
  QDataStream out(&bitmap, QIODevice::WriteOnly);
  out.setByteOrder(QDataStream::LittleEndian);
  out << kHeaderSize << qint32(side) << qint32(2 * side)  // colours and mask, one above the other
      << quint16(1) << quint16(4) << quint32(0) << quint32(colours.size() + mask.size())
      << qint32(0) << qint32(0) << quint32(16) << quint32(0);
  for (QRgb colour : kWindowsPalette)
    out << quint8(qBlue(colour)) << quint8(qGreen(colour)) << quint8(qRed(colour)) << quint8(0);
  return bitmap + colours + mask;
}

// The icon file of `image`, or an empty array with `error` set.
QByteArray WindowsIcon(const QImage& image, QString* error) {
  std::vector<QByteArray> bitmaps;
  for (int side : kIconSides) {
    bitmaps.push_back(IconBitmap(IconImage(image, side), error));
    if (bitmaps.back().isEmpty()) return {};
  }
  constexpr quint32 kDirectorySize = 6, kEntrySize = 16;
  QByteArray file;
  QDataStream out(&file, QIODevice::WriteOnly);
  out.setByteOrder(QDataStream::LittleEndian);
  out << quint16(0) << quint16(1) << quint16(bitmaps.size());  // an icon file and its number of images
  quint32 offset = kDirectorySize + kEntrySize * quint32(bitmaps.size());
  for (size_t i = 0; i < bitmaps.size(); ++i) {
    const quint8 side = quint8(kIconSides[i] % 256);  // 0 stands for 256
    out << side << side << quint8(16) << quint8(0) << quint16(1) << quint16(4)
        << quint32(bitmaps[i].size()) << offset;
    offset += quint32(bitmaps[i].size());
  }
  for (const QByteArray& bitmap : bitmaps) file += bitmap;
  return file;
}

}  // namespace

int main(int argc, char** argv) {
  const bool png = argc == 5 && argv[2] == QByteArrayView("--png");
  if (argc != 4 && !png) {
    std::fprintf(stderr, "usage: image_data IMAGE NAME OUTPUT\n       image_data IMAGE --ico OUTPUT\n"
                         "       image_data IMAGE --png SIDE OUTPUT\n");
    return 2;
  }
  const QString input = QString::fromLocal8Bit(argv[1]);
  const QString name = QString::fromLatin1(argv[2]);
  const char* const output = argv[argc - 1];
  const QFileInfo source(input);
  QImageReader reader(input, source.suffix().toLatin1());
  reader.setAutoDetectImageFormat(false);
  const QImage image = reader.read().convertToFormat(QImage::Format_ARGB32);
  if (image.isNull()) {
    std::fprintf(stderr, "image_data: %s: %s\n", argv[1], qPrintable(reader.errorString()));
    return 1;
  }
  if ((png || name == QLatin1String("--ico")) && image.size() != QSize(kIconSide, kIconSide)) {
    std::fprintf(stderr, "image_data: %s: an icon must be 32 x 32\n", argv[1]);
    return 1;
  }
  if (png) {
    const QImage sized = IconImage(image, QByteArray(argv[3]).toInt());
    if (sized.isNull()) {
      std::fprintf(stderr, "image_data: no icon image of side %s\n", argv[3]);
      return 1;
    }
    if (!sized.save(QString::fromLocal8Bit(output), "png")) {
      std::fprintf(stderr, "image_data: %s: cannot be written\n", output);
      return 1;
    }
    return 0;
  }
  QFile file(QString::fromLocal8Bit(output));
  if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
    std::fprintf(stderr, "image_data: %s: %s\n", output, qPrintable(file.errorString()));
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
