// Build tool: writes an image as C++ data, one 32-bit ARGB word per pixel,
// row after row, so that the program shows it from ready pixels instead of
// decoding an image file at every start.
//
// Usage: image_data IMAGE NAME OUTPUT. IMAGE is a file, or a resource of
// Qt's widget library (":/qt-project.org/..."), read by the decoder its
// suffix names. Writes NAME (the pixels), NAME_width, NAME_height, and
// NAME_source_size and NAME_source_time, the size in bytes and the time of
// last change (seconds since 1970, UTC) of IMAGE as Qt reports them, by
// which the program can tell that a resource is still the one read here.
// Exits 1 with a message when IMAGE cannot be read or OUTPUT written.
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QTextStream>
#include <QWidget>

#include <cstdio>

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: image_data IMAGE NAME OUTPUT\n");
    return 2;
  }
  // Qt's widget library registers its resources as it is loaded; this use
  // keeps the link from dropping it.
  const void* volatile widgets = &QWidget::staticMetaObject;
  (void)widgets;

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
  QTextStream out(&file);
  out << "// Made by image_data from " << source.fileName() << ".\n"
      << "#pragma once\n\n#include <cstdint>\n\n"
      << "inline constexpr int " << name << "_width = " << image.width() << ";\n"
      << "inline constexpr int " << name << "_height = " << image.height() << ";\n"
      << "inline constexpr std::int64_t " << name << "_source_size = " << source.size() << ";\n"
      << "inline constexpr std::int64_t " << name << "_source_time = "
      << source.lastModified().toSecsSinceEpoch() << ";\n"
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
