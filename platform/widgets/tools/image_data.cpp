// Build tool: writes an image as C++ data, one 32-bit ARGB word per pixel,
// row after row, so that the program shows it from ready pixels instead of
// decoding an image file at every start; and the program's icon drawn for
// every size (icon_images.h) as the files Windows, the desktop and the
// setup wizard read.
//
// Usage: image_data IMAGE NAME OUTPUT. IMAGE is an image file, read by the
// decoder its suffix names. Writes NAME (the pixels), NAME_width and
// NAME_height. Exits 1 with a message when IMAGE cannot be read or OUTPUT
// written.
//
// Usage: image_data IMAGE --ico OUTPUT. Writes the 32 x 32 IMAGE as a
// Windows icon file of an image of each side of icon_images::kSides (see
// IconImage), 32 bits a pixel with their alpha and a transparency mask, the
// 256 compressed as PNG as Windows Vista and later read it. Exits 1 when
// IMAGE is not a drawing of the icon's form: 32 x 32, each pixel opaque or
// transparent, each colour one of the 16 of Windows' standard palette.
//
// Usage: image_data IMAGE --png SIDE OUTPUT. Writes IconImage of IMAGE at
// SIDE x SIDE (one of kSides) as a PNG file.
//
// Usage: image_data IMAGE --wizard-side SCALE OUTPUT, --wizard-header SCALE
// OUTPUT. Writes the setup wizard's side or header picture at SCALE (1 or 2)
// as a BMP file.
//
// Usage: image_data IMAGE --sheet OUTPUT. Writes the contact sheet of every
// image of the icon as a PNG file.
//
// Each of these exits 1 when IMAGE is not of the icon's form, a SIDE or
// SCALE is not one of those named, or OUTPUT cannot be written.
#include <QBuffer>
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

#include "platform/widgets/tools/icon_images.h"

namespace {

// The 16 colours of Windows' standard palette, in its order.
constexpr QRgb kWindowsPalette[16] = {0x000000, 0x800000, 0x008000, 0x808000, 0x000080, 0x800080,
                                      0x008080, 0xc0c0c0, 0x808080, 0xff0000, 0x00ff00, 0xffff00,
                                      0x0000ff, 0xff00ff, 0x00ffff, 0xffffff};

// What makes `drawing` other than the icon's form, or an empty text.
QString DrawingError(const QImage& drawing) {
  constexpr int side = icon_images::kDrawingSide;
  if (drawing.size() != QSize(side, side))
    return QStringLiteral("an icon must be %1 x %1").arg(side);
  for (int y = 0; y < side; ++y) {
    for (int x = 0; x < side; ++x) {
      const QRgb pixel = drawing.pixel(x, y);
      if (qAlpha(pixel) != 0 && qAlpha(pixel) != 255)
        return QStringLiteral("the pixel at %1, %2 is neither opaque nor transparent")
            .arg(x)
            .arg(y);
      if (qAlpha(pixel) == 255 && std::find(std::begin(kWindowsPalette), std::end(kWindowsPalette),
                                            pixel & 0xffffff) == std::end(kWindowsPalette))
        return QStringLiteral("the colour #%1 at %2, %3 is not one of the 16 of Windows")
            .arg(pixel & 0xffffff, 6, 16, QLatin1Char('0'))
            .arg(x)
            .arg(y);
    }
  }
  return {};
}

// One image of an icon file as a bitmap: its header, its pixels as blue,
// green, red and alpha bytes, bottom row first, and the mask of its fully
// transparent pixels, which Windows before XP shows through.
QByteArray IconBitmap(const QImage& image) {
  const int side = image.width();
  const int mask_row = (side + 31) / 32 * 4;  // bytes: a bit a pixel, rows of whole 32-bit words
  QByteArray colours(4 * side * side, '\0');
  QByteArray mask(mask_row * side, '\0');
  for (int y = 0; y < side; ++y) {
    const int row = side - 1 - y;  // bitmaps are stored bottom row first
    for (int x = 0; x < side; ++x) {
      const QRgb pixel = image.pixel(x, y);
      if (qAlpha(pixel) == 0) {
        mask[row * mask_row + x / 8] = char(mask[row * mask_row + x / 8] | (0x80 >> (x % 8)));
        continue;  // black and transparent
      }
      char* at = colours.data() + 4 * (row * side + x);
      at[0] = char(qBlue(pixel));
      at[1] = char(qGreen(pixel));
      at[2] = char(qRed(pixel));
      at[3] = char(qAlpha(pixel));
    }
  }
  constexpr quint32 kHeaderSize = 40;
  QByteArray bitmap;
  QDataStream out(&bitmap, QIODevice::WriteOnly);
  out.setByteOrder(QDataStream::LittleEndian);
  out << kHeaderSize << qint32(side) << qint32(2 * side)  // colours and mask, one above the other
      << quint16(1) << quint16(32) << quint32(0) << quint32(colours.size() + mask.size())
      << qint32(0) << qint32(0) << quint32(0) << quint32(0);
  return bitmap + colours + mask;
}

QByteArray Png(const QImage& image) {
  QByteArray png;
  QBuffer buffer(&png);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "png");
  return png;
}

// The icon file of the 32 x 32 `drawing`.
QByteArray WindowsIcon(const QImage& drawing) {
  constexpr int kPngFrom = 256;  // the sides stored as PNG
  std::vector<QByteArray> images;
  for (int side : icon_images::kSides) {
    const QImage image = icon_images::IconImage(drawing, side);
    images.push_back(side >= kPngFrom ? Png(image) : IconBitmap(image));
  }
  constexpr quint32 kDirectorySize = 6, kEntrySize = 16;
  QByteArray file;
  QDataStream out(&file, QIODevice::WriteOnly);
  out.setByteOrder(QDataStream::LittleEndian);
  // An icon file and its number of images.
  out << quint16(0) << quint16(1) << quint16(images.size());
  quint32 offset = kDirectorySize + kEntrySize * quint32(images.size());
  for (size_t i = 0; i < images.size(); ++i) {
    const quint8 side = quint8(icon_images::kSides[i] % 256);  // 0 stands for 256
    out << side << side << quint8(0) << quint8(0) << quint16(1) << quint16(32)
        << quint32(images[i].size()) << offset;
    offset += quint32(images[i].size());
  }
  for (const QByteArray& image : images) file += image;
  return file;
}

bool WriteFile(const char* path, const QByteArray& bytes) {
  QFile file(QString::fromLocal8Bit(path));
  if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size() ||
      !file.flush()) {
    std::fprintf(stderr, "image_data: %s: %s\n", path, qPrintable(file.errorString()));
    return false;
  }
  return true;
}

// `image` as a file of `format` ("png" or "bmp") at `path`.
bool WriteImage(const char* path, const QImage& image, const char* format) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  if (!image.save(&buffer, format)) {
    std::fprintf(stderr, "image_data: %s: cannot be written as %s\n", path, format);
    return false;
  }
  return WriteFile(path, bytes);
}

// The ready pixels of `image` as a C++ header named after `source`.
QByteArray PixelHeader(const QImage& image, const QString& name, const QString& source) {
  QByteArray text;
  QTextStream out(&text);
  out << "// Made by image_data from " << source << ".\n"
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
  return text;
}

constexpr char kUsage[] =
    "usage: image_data IMAGE NAME OUTPUT\n"
    "       image_data IMAGE --ico OUTPUT\n"
    "       image_data IMAGE --png SIDE OUTPUT\n"
    "       image_data IMAGE --wizard-side SCALE OUTPUT\n"
    "       image_data IMAGE --wizard-header SCALE OUTPUT\n"
    "       image_data IMAGE --sheet OUTPUT\n";

}  // namespace

int main(int argc, char** argv) {
  const QByteArrayView mode = argc > 2 ? QByteArrayView(argv[2]) : QByteArrayView();
  const bool sized = mode == "--png" || mode == "--wizard-side" || mode == "--wizard-header";
  if (argc != (sized ? 5 : 4)) {
    std::fputs(kUsage, stderr);
    return 2;
  }
  const QString input = QString::fromLocal8Bit(argv[1]);
  const char* const output = argv[argc - 1];
  const QFileInfo source(input);
  QImageReader reader(input, source.suffix().toLatin1());
  reader.setAutoDetectImageFormat(false);
  const QImage image = reader.read().convertToFormat(QImage::Format_ARGB32);
  if (image.isNull()) {
    std::fprintf(stderr, "image_data: %s: %s\n", argv[1], qPrintable(reader.errorString()));
    return 1;
  }
  if (!mode.startsWith("--")) {
    const QByteArray header = PixelHeader(image, QString::fromLatin1(argv[2]), source.fileName());
    return WriteFile(output, header) ? 0 : 1;
  }
  if (const QString error = DrawingError(image); !error.isEmpty()) {
    std::fprintf(stderr, "image_data: %s: %s\n", argv[1], qPrintable(error));
    return 1;
  }
  const int number = sized ? QByteArray(argv[3]).toInt() : 0;
  QImage made;
  if (mode == "--ico") return WriteFile(output, WindowsIcon(image)) ? 0 : 1;
  if (mode == "--png")
    made = icon_images::IconImage(image, number);
  else if (mode == "--wizard-side")
    made = icon_images::WizardSide(image, number);
  else if (mode == "--wizard-header")
    made = icon_images::WizardHeader(image, number);
  else if (mode == "--sheet")
    made = icon_images::ContactSheet(image);
  else {
    std::fputs(kUsage, stderr);
    return 2;
  }
  if (made.isNull()) {
    std::fprintf(stderr, "image_data: %s %s: no such size or scale\n", argv[2], argv[3]);
    return 1;
  }
  return WriteImage(output, made, mode.startsWith("--wizard") ? "bmp" : "png") ? 0 : 1;
}
