// The style's images read ahead into the pixmap cache: under the key Qt's
// own load looks for, the same pixels, and no image-format plugin loaded to
// draw a group box.
#include <QApplication>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QPixmap>
#include <QPixmapCache>
#include <QStyle>
#include <QStyleFactory>
#include <QTemporaryDir>
#include <QtTest>

#include "platform/widgets/style_images.h"

namespace {

const QString kGroupBoxFrame = QStringLiteral(":/qt-project.org/styles/commonstyle/images/fusion_groupbox.png");

bool ImagePluginLoaded() {
  QFile maps(QStringLiteral("/proc/self/maps"));
  return maps.open(QIODevice::ReadOnly) && maps.readAll().contains("/imageformats/");
}

}  // namespace

class StyleImagesTest : public QObject {
  Q_OBJECT

 private slots:
  void init() {
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    QPixmapCache::clear();
  }
  // First: once an image plugin is loaded it stays.
  void groupBoxDrawnWithoutImagePlugins();
  void keyIsTheOneQtLooksFor_data();
  void keyIsTheOneQtLooksFor();
  void preloadedPixelsAreQtsOwn();
  void anotherStyleIsLeftAlone();
  void pixelsOfAnotherImageAreNotUsed();
};

void StyleImagesTest::groupBoxDrawnWithoutImagePlugins() {
  QVERIFY(!ImagePluginLoaded());
  PreloadStyleImages();
  QGroupBox box(QStringLiteral("RadioGroup1"));
  box.resize(345, 50);
  const QPixmap drawn = box.grab();
  QVERIFY(!drawn.isNull());
  QVERIFY(!ImagePluginLoaded());
}

void StyleImagesTest::keyIsTheOneQtLooksFor_data() {
  QTest::addColumn<bool>("resource");
  QTest::newRow("a Qt resource") << true;
  QTest::newRow("a file") << false;
}

void StyleImagesTest::keyIsTheOneQtLooksFor() {
  QFETCH(bool, resource);
  QTemporaryDir dir;
  QString path = kGroupBoxFrame;
  if (!resource) {
    path = dir.filePath(QStringLiteral("frame.png"));
    QVERIFY(QImage(7, 5, QImage::Format_ARGB32).save(path, "png"));
  }
  QPixmap cached;
  QVERIFY(!QPixmapCache::find(PixmapCacheKey(path), &cached));
  const QPixmap loaded(path);  // Qt's own load, which caches it
  QVERIFY(!loaded.isNull());
  QVERIFY(QPixmapCache::find(PixmapCacheKey(path), &cached));
  QCOMPARE(cached.cacheKey(), loaded.cacheKey());
}

void StyleImagesTest::preloadedPixelsAreQtsOwn() {
  PreloadStyleImages();
  QPixmap preloaded;
  QVERIFY(QPixmapCache::find(PixmapCacheKey(kGroupBoxFrame), &preloaded));
  QPixmapCache::clear();
  const QPixmap loaded(kGroupBoxFrame);
  QVERIFY(preloaded.cacheKey() != loaded.cacheKey());  // read apart
  QCOMPARE(preloaded.toImage(), loaded.toImage());
  QCOMPARE(preloaded.devicePixelRatio(), loaded.devicePixelRatio());
}

void StyleImagesTest::anotherStyleIsLeftAlone() {
  QApplication::setStyle(QStyleFactory::create(QStringLiteral("Windows")));
  PreloadStyleImages();
  QPixmap cached;
  QVERIFY(!QPixmapCache::find(PixmapCacheKey(kGroupBoxFrame), &cached));
}

// Pixels read from an image whose size or time of last change is not the
// image's now are another image's: they are not cached.
void StyleImagesTest::pixelsOfAnotherImageAreNotUsed() {
  const std::uint32_t black = 0xff000000;
  const QFileInfo info(kGroupBoxFrame);
  const qint64 time = info.lastModified().toSecsSinceEpoch();
  QVERIFY(!PreloadFromPixels(kGroupBoxFrame, {&black, 1, 1, info.size() + 1, time}));
  QVERIFY(!PreloadFromPixels(kGroupBoxFrame, {&black, 1, 1, info.size(), time - 1}));
  QVERIFY(!PreloadFromPixels(kGroupBoxFrame, {nullptr, 1, 1, info.size(), time}));
  QPixmap cached;
  QVERIFY(!QPixmapCache::find(PixmapCacheKey(kGroupBoxFrame), &cached));
  QVERIFY(PreloadFromPixels(kGroupBoxFrame, {&black, 1, 1, info.size(), time}));
  QVERIFY(QPixmapCache::find(PixmapCacheKey(kGroupBoxFrame), &cached));
  QCOMPARE(cached.size(), QSize(1, 1));
}

QTEST_MAIN(StyleImagesTest)
#include "style_images_test.moc"
