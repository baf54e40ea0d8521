// The style's images read ahead into the pixmap cache: under the key Qt's
// own load looks for, the same pixels, and no image-format plugin loaded to
// draw a group box.
#include <QApplication>
#include <QFile>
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

QTEST_MAIN(StyleImagesTest)
#include "style_images_test.moc"
