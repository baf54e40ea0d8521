// A radio group drawn for the first time under Qt's Fusion style reads the
// style's images ahead (style_images.h): the group box's frame is drawn
// without Qt's image reader loading its image-format plugins, which it does
// when the style loads the frame itself.
#include <QApplication>
#include <QFile>
#include <QPixmap>
#include <QPixmapCache>
#include <QStyleFactory>
#include <QtTest>

#include "platform/widgets/radio_group.h"
#include "platform/widgets/style_images.h"

namespace {

const QString kGroupBoxFrame = QStringLiteral(":/qt-project.org/styles/commonstyle/images/fusion_groupbox.png");

}  // namespace

class RadioGroupStyleTest : public QObject {
  Q_OBJECT

 private slots:
  // Alone in its program: once an image plugin is loaded it stays.
  void firstDrawingLoadsNoImagePlugin();
};

void RadioGroupStyleTest::firstDrawingLoadsNoImagePlugin() {
  QFile maps(QStringLiteral("/proc/self/maps"));
  if (!maps.open(QIODevice::ReadOnly)) QSKIP("no /proc/self/maps to see the loaded libraries in");
  const auto image_plugin_loaded = [&maps] {
    maps.seek(0);
    return maps.readAll().contains("/imageformats/");
  };
  QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
  QPixmap cached;
  QVERIFY(!QPixmapCache::find(PixmapCacheKey(kGroupBoxFrame), &cached));
  QVERIFY(!image_plugin_loaded());

  TRadioGroup group;
  group.setTitle(QStringLiteral("Kind"));
  group.SetItems({QStringLiteral("One"), QStringLiteral("Two")});
  group.resize(180, 50);
  QVERIFY(!group.grab().isNull());

  // The frame is cached either way, under the key Qt's own load uses; only
  // the plugins tell who read it.
  QVERIFY(QPixmapCache::find(PixmapCacheKey(kGroupBoxFrame), &cached));
  QVERIFY(!image_plugin_loaded());
}

QTEST_MAIN(RadioGroupStyleTest)
#include "radio_group_style_test.moc"
