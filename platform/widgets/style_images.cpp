#include "platform/widgets/style_images.h"

#include <QApplication>
#include <QDateTime>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QPixmap>
#include <QPixmapCache>
#include <QString>
#include <QStyle>

#include "platform/widgets/fusion_group_box.h"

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

QString KeyOf(const QFileInfo& info) {
  constexpr unsigned kPixmapType = 0;  // a pixmap, not a bitmap
  return QLatin1String("qt_pixmap") + info.absoluteFilePath() +
         HexBytes(static_cast<unsigned>(info.lastModified().toSecsSinceEpoch())) +
         HexBytes(static_cast<quint64>(info.size())) + HexBytes(kPixmapType);
}

bool CacheFromPixels(const QFileInfo& info, const QString& key, const ReadyPixels& pixels) {
  if (!pixels.argb || info.size() != pixels.source_size ||
      info.lastModified().toSecsSinceEpoch() != pixels.source_time)
    return false;
  const QImage image(reinterpret_cast<const uchar*>(pixels.argb), pixels.width, pixels.height,
                     QImage::Format_ARGB32);
  return QPixmapCache::insert(key, QPixmap::fromImage(image));
}

}  // namespace

QString PixmapCacheKey(const QString& path) { return KeyOf(QFileInfo(path)); }

bool PreloadFromPixels(const QString& path, const ReadyPixels& pixels) {
  const QFileInfo info(path);
  return CacheFromPixels(info, KeyOf(info), pixels);
}

void PreloadStyleImages() {
  if (QApplication::style()->name().compare(QLatin1String("fusion"), Qt::CaseInsensitive) != 0) return;
  const QString path = QString::fromLatin1(kFusionGroupBox);
  const QFileInfo info(path);
  const QString key = KeyOf(info);
  QPixmap cached;
  if (QPixmapCache::find(key, &cached)) return;
  const ReadyPixels ready{FusionGroupBox, FusionGroupBox_width, FusionGroupBox_height,
                          FusionGroupBox_source_size, FusionGroupBox_source_time};
  if (CacheFromPixels(info, key, ready)) return;
  // Another Qt than the one built against: read the image, the format given
  // and not guessed, so that the reader asks no plugin.
  QImageReader reader(path, "png");
  reader.setAutoDetectImageFormat(false);
  const QImage image = reader.read();
  if (!image.isNull()) QPixmapCache::insert(key, QPixmap::fromImage(image));
}
