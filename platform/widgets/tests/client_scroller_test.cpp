// The client area's scrolling to a control, as the window asks for it when
// the keyboard moves the focus there: a window made smaller than its
// controls scrolls by the least that shows the control with its margin, and
// not at all when the control is in view already.
#include <QScrollBar>
#include <QStyle>
#include <QWidget>
#include <QtTest>

#include <memory>

#include "platform/widgets/client_scroller.h"

namespace {

// The controls need 600 x 400 pixels; the window leaves a view of 200 x 101
// beside its two bars, which so scroll 0 to 400 and 0 to 299. The odd height
// tells a control centred in the view from one shown with its margin.
const QSize kControls(600, 400);
const QSize kView(200, 101);

QScrollBar* Bar(QWidget* area, Qt::Orientation orientation) {
  for (QScrollBar* bar : area->findChildren<QScrollBar*>())
    if (bar->orientation() == orientation && bar->isVisible()) return bar;
  return nullptr;
}

}  // namespace

class ClientScrollerTest : public QObject {
  Q_OBJECT

 private slots:
  void leastScrollThatShowsAControl_data();
  void leastScrollThatShowsAControl();
  void arrowStep_data();
  void arrowStep();
  void barsComeBackAtTheStart();
  void barsForTheSize_data();
  void barsForTheSize();
};

// Scroll values as (horizontal, vertical). The margin around the control is
// half of what the view leaves beside it, at most 50: for a 40 x 20 control
// 50 across and 40 down.
void ClientScrollerTest::leastScrollThatShowsAControl_data() {
  QTest::addColumn<QRect>("control");  // in the client
  QTest::addColumn<QPoint>("from");
  QTest::addColumn<QPoint>("to");
  QTest::newRow("in view") << QRect(260, 150, 40, 20) << QPoint(250, 140) << QPoint(250, 140);
  QTest::newRow("in view, at its top left corner") << QRect(250, 140, 40, 20) << QPoint(250, 140) << QPoint(250, 140);
  QTest::newRow("in view, at its bottom right corner")
      << QRect(410, 221, 40, 20) << QPoint(250, 140) << QPoint(250, 140);
  QTest::newRow("beyond the bottom right") << QRect(500, 300, 40, 20) << QPoint(0, 0) << QPoint(390, 259);
  QTest::newRow("partly beyond the bottom right") << QRect(430, 230, 40, 20) << QPoint(250, 140) << QPoint(320, 189);
  QTest::newRow("before the top left") << QRect(100, 50, 40, 20) << QPoint(300, 200) << QPoint(50, 10);
  QTest::newRow("partly before the top left") << QRect(240, 130, 40, 20) << QPoint(250, 140) << QPoint(190, 90);
  QTest::newRow("at the far end: as far as the bars go") << QRect(560, 380, 40, 20) << QPoint(0, 0) << QPoint(400, 299);
  QTest::newRow("at the near end: back to the start") << QRect(10, 5, 40, 20) << QPoint(400, 299) << QPoint(0, 0);
  // Margins of 25 and 15: the view leaves 50 and 31 beside the control.
  QTest::newRow("large: smaller margins") << QRect(100, 100, 150, 70) << QPoint(0, 0) << QPoint(75, 84);
  QTest::newRow("larger than the view: its middle in the middle")
      << QRect(100, 100, 300, 150) << QPoint(0, 0) << QPoint(150, 125);
}

void ClientScrollerTest::leastScrollThatShowsAControl() {
  QFETCH(QRect, control);
  QFETCH(QPoint, from);
  QFETCH(QPoint, to);
  QWidget area;
  ClientScroller scroller(&area);
  scroller.Client()->setMinimumSize(kControls);
  auto* widget = new QWidget(scroller.Client());
  widget->setGeometry(control);
  const int extent = area.style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, &area);
  area.resize(kView + QSize(extent, extent));
  scroller.LayOut();
  area.show();
  QScrollBar* horizontal = Bar(&area, Qt::Horizontal);
  QScrollBar* vertical = Bar(&area, Qt::Vertical);
  QVERIFY(horizontal && vertical);
  QCOMPARE(horizontal->maximum(), kControls.width() - kView.width());
  QCOMPARE(vertical->maximum(), kControls.height() - kView.height());
  horizontal->setValue(from.x());
  vertical->setValue(from.y());

  scroller.EnsureVisible(widget);
  QCOMPARE(QPoint(horizontal->value(), vertical->value()), to);
  // The client moved with the bars: the control shows where they put it.
  QCOMPARE(widget->mapTo(&area, QPoint(0, 0)), control.topLeft() - to);
}

// A click on a bar's arrow moves the client by 20 pixels, as a scroll
// area's does; a page is the view.
void ClientScrollerTest::arrowStep_data() {
  QTest::addColumn<Qt::Orientation>("orientation");
  QTest::addColumn<QPoint>("moved");
  QTest::newRow("horizontal") << Qt::Horizontal << QPoint(-20, 0);
  QTest::newRow("vertical") << Qt::Vertical << QPoint(0, -20);
}

void ClientScrollerTest::arrowStep() {
  QFETCH(Qt::Orientation, orientation);
  QFETCH(QPoint, moved);
  QWidget area;
  ClientScroller scroller(&area);
  scroller.Client()->setMinimumSize(kControls);
  const int extent = area.style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, &area);
  area.resize(kView + QSize(extent, extent));
  scroller.LayOut();
  area.show();
  QScrollBar* bar = Bar(&area, orientation);
  QVERIFY(bar);
  bar->triggerAction(QAbstractSlider::SliderSingleStepAdd);
  QCOMPARE(scroller.Client()->pos(), moved);
  bar->triggerAction(QAbstractSlider::SliderPageStepAdd);
  const int page = orientation == Qt::Horizontal ? kView.width() : kView.height();
  QCOMPARE(bar->value(), 20 + page);
}

// Bars that went when the window grew come back at the start, with the
// client at the top left, not where they were left.
void ClientScrollerTest::barsComeBackAtTheStart() {
  QWidget area;
  ClientScroller scroller(&area);
  scroller.Client()->setMinimumSize(kControls);
  const int extent = area.style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, &area);
  area.resize(kView + QSize(extent, extent));
  scroller.LayOut();
  area.show();
  Bar(&area, Qt::Horizontal)->setValue(150);
  Bar(&area, Qt::Vertical)->setValue(90);
  QCOMPARE(scroller.Client()->pos(), QPoint(-150, -90));
  area.resize(kControls);
  scroller.LayOut();
  QVERIFY(!Bar(&area, Qt::Horizontal) && !Bar(&area, Qt::Vertical));
  QCOMPARE(scroller.Client()->pos(), QPoint(0, 0));
  area.resize(kView + QSize(extent, extent));
  scroller.LayOut();
  QScrollBar* horizontal = Bar(&area, Qt::Horizontal);
  QScrollBar* vertical = Bar(&area, Qt::Vertical);
  QVERIFY(horizontal && vertical);
  QCOMPARE(QPoint(horizontal->value(), vertical->value()), QPoint(0, 0));
  QCOMPARE(scroller.Client()->pos(), QPoint(0, 0));
}

// Which bars a window shows, its size given beyond (or short of) the
// controls' 600 x 400 in pixels and in bar extents: a bar shows where the
// view is too small in its direction, also where the other bar's room made
// it so.
void ClientScrollerTest::barsForTheSize_data() {
  QTest::addColumn<QSize>("beyond");   // pixels
  QTest::addColumn<QSize>("extents");  // bar extents
  QTest::addColumn<bool>("horizontal");
  QTest::addColumn<bool>("vertical");
  QTest::newRow("the controls' size: none") << QSize(0, 0) << QSize(0, 0) << false << false;
  QTest::newRow("larger: none") << QSize(30, 30) << QSize(0, 0) << false << false;
  QTest::newRow("a pixel too narrow: the horizontal bar, which leaves it too short")
      << QSize(-1, 0) << QSize(0, 0) << true << true;
  QTest::newRow("a pixel too narrow, room for a bar below: the horizontal one")
      << QSize(-1, 0) << QSize(0, 1) << true << false;
  QTest::newRow("a pixel too short, room for a bar beside: the vertical one")
      << QSize(0, -1) << QSize(1, 0) << false << true;
  QTest::newRow("too short, and the vertical bar leaves it too narrow: both")
      << QSize(-1, -1) << QSize(1, 0) << true << true;
  QTest::newRow("too narrow, and the horizontal bar leaves it too short: both")
      << QSize(-1, -1) << QSize(0, 1) << true << true;
  QTest::newRow("too narrow and too short: both") << QSize(-100, -100) << QSize(0, 0) << true << true;
}

void ClientScrollerTest::barsForTheSize() {
  QFETCH(QSize, beyond);
  QFETCH(QSize, extents);
  QFETCH(bool, horizontal);
  QFETCH(bool, vertical);
  QWidget area;
  ClientScroller scroller(&area);
  scroller.Client()->setMinimumSize(kControls);
  const int extent = area.style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, &area);
  area.resize(kControls + beyond + extents * extent);
  scroller.LayOut();
  area.show();
  QCOMPARE(Bar(&area, Qt::Horizontal) != nullptr, horizontal);
  QCOMPARE(Bar(&area, Qt::Vertical) != nullptr, vertical);
}

QTEST_MAIN(ClientScrollerTest)
#include "client_scroller_test.moc"
