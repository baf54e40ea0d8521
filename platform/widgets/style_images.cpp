#include "platform/widgets/style_images.h"

#include <QApplication>
#include <QDateTime>
#include <QFileInfo>
#include <QImageReader>
#include <QPixmap>
#include <QPixmapCache>
#include <QString>
#include <QStyle>

namespace {

const char kFusionGroupBox[] = ":/qt-project.org/styles/commonstyle/images/fusion_groupbox.png";

// Each byte of `value` in memory order, low digit first, as Qt writes the
// numbers of a pixmap's cache key.
template <class T>
QString HexBytes(T value) {
  static const char kDigits[] = "0123456789abcdef";
  QString out;
  const auto* bytes = reinterpret_cast<const unsigned char*>(&value);
  for (std::size_t i = 0; i < sizeof value; ++i) {
    out += QLatin1Char(kDigits[bytes[i] & 0xf]);
    out += QLatin1Char(kDigits[bytes[i] >> 4]);
  }
  return out;
}

}  // namespace

QString PixmapCacheKey(const QString& path) {
  const QFileInfo info(path);
  constexpr unsigned kPixmapType = 0;  // a pixmap, not a bitmap
  return QLatin1String("qt_pixmap") + info.absoluteFilePath() +
         HexBytes(static_cast<unsigned>(info.lastModified().toSecsSinceEpoch())) +
         HexBytes(static_cast<quint64>(info.size())) + HexBytes(kPixmapType);
}

void PreloadStyleImages() {
  if (QApplication::style()->name().compare(QLatin1String("fusion"), Qt::CaseInsensitive) != 0) return;
  const QString path = QString::fromLatin1(kFusionGroupBox);
  const QString key = PixmapCacheKey(path);
  QPixmap cached;
  if (QPixmapCache::find(key, &cached)) return;
  // The format given and not guessed: the reader then asks no plugin.
  QImageReader reader(path, "png");
  reader.setAutoDetectImageFormat(false);
  const QImage image = reader.read();
  if (!image.isNull()) QPixmapCache::insert(key, QPixmap::fromImage(image));
}
