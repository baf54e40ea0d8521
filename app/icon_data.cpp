// Build tool: writes an image as C++ data, one 32-bit ARGB word per pixel,
// row after row, so that the program sets its icon from ready pixels
// instead of parsing an image format at every start.
//
// Usage: icon_data IMAGE NAME OUTPUT. Writes NAME (the pixels), NAME_width
// and NAME_height into OUTPUT; exits 1 with a message when IMAGE cannot be
// read or OUTPUT written.
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QTextStream>

#include <cstdio>

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: icon_data IMAGE NAME OUTPUT\n");
    return 2;
  }
  const QString input = QString::fromLocal8Bit(argv[1]);
  const QString name = QString::fromLatin1(argv[2]);
  QImageReader reader(input, QFileInfo(input).suffix().toLatin1());
  reader.setAutoDetectImageFormat(false);
  const QImage image = reader.read().convertToFormat(QImage::Format_ARGB32);
  if (image.isNull()) {
    std::fprintf(stderr, "icon_data: %s: %s\n", argv[1], qPrintable(reader.errorString()));
    return 1;
  }
  QFile file(QString::fromLocal8Bit(argv[3]));
  if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
    std::fprintf(stderr, "icon_data: %s: %s\n", argv[3], qPrintable(file.errorString()));
    return 1;
  }
  QTextStream out(&file);
  out << "// Made by icon_data from " << QFileInfo(input).fileName() << ".\n"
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
