// The window smaller than its controls: its scroll bars, the focus scrolled into view, the wheel.
#include "app/tests/window_fixture.h"

#include <QApplication>
#include <QScrollBar>
#include <QStyle>
#include <QWheelEvent>

#include <algorithm>
#include <cstdlib>

class WindowScrollTest : public WindowFixture {
  Q_OBJECT

 private slots:
  void scrollsWhenSmall_data();
  void scrollsWhenSmall();
  void scrollBringsTheFocusIntoView();
  void wheelScrolls();
};

namespace {

// The form's scroll bar of that orientation, if it has one shown.
QScrollBar* ShownBar(QWidget* form, Qt::Orientation orientation) {
  for (QScrollBar* bar : form->findChildren<QScrollBar*>())
    if (bar->orientation() == orientation && bar->isVisible()) return bar;
  return nullptr;
}

// Where `widget` shows in its window's client area.
QRect InForm(QWidget* widget) {
  return QRect(widget->mapTo(widget->window(), QPoint(0, 0)), widget->size());
}

}  // namespace

// The controls cover 361 x 85 pixels of the client area. A bar takes its
// extent from the other direction, and may so bring the other bar.
void WindowScrollTest::scrollsWhenSmall_data() {
  QTest::addColumn<QSize>("size");  // the client area, with the extents below added
  QTest::addColumn<int>("more_w");  // scroll bar extents added to the width
  QTest::addColumn<int>("more_h");
  QTest::addColumn<bool>("horizontal");
  QTest::addColumn<bool>("vertical");
  QTest::newRow("layout size") << QSize(375, 98) << 0 << 0 << false << false;
  QTest::newRow("exactly the controls") << QSize(361, 85) << 0 << 0 << false << false;
  QTest::newRow("a pixel too narrow, room below") << QSize(360, 85) << 0 << 1 << true << false;
  QTest::newRow("a pixel too narrow, the bar takes the room")
      << QSize(360, 85) << 0 << 0 << true << true;
  QTest::newRow("a pixel too low, room at the right") << QSize(361, 84) << 1 << 0 << false << true;
  QTest::newRow("too low") << QSize(400, 60) << 0 << 0 << false << true;
  QTest::newRow("too small both ways") << QSize(200, 60) << 0 << 0 << true << true;
  QTest::newRow("one pixel") << QSize(1, 1) << 0 << 0 << true << true;
}

void WindowScrollTest::scrollsWhenSmall() {
  QFETCH(QSize, size);
  QFETCH(int, more_w);
  QFETCH(int, more_h);
  QFETCH(bool, horizontal);
  QFETCH(bool, vertical);
  const int extent = Form1->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, Form1);
  size += QSize(more_w * extent, more_h * extent);
  QVERIFY(!ShownBar(Form1, Qt::Horizontal));
  QVERIFY(!ShownBar(Form1, Qt::Vertical));

  Form1->resize(size);
  QTRY_COMPARE(ShownBar(Form1, Qt::Horizontal) != nullptr, horizontal);
  QCOMPARE(ShownBar(Form1, Qt::Vertical) != nullptr, vertical);
  QCOMPARE(Form1->Edit1->geometry(), QRect(16, 64, 177, 21));  // controls keep their places
  QCOMPARE(InForm(Form1->Edit1), QRect(16, 64, 177, 21));      // until scrolled

  // Scrolled to the end, the far corner of the controls meets the bars.
  QPoint view(size.width() - (vertical ? extent : 0), size.height() - (horizontal ? extent : 0));
  view = QPoint(std::max(view.x(), 0), std::max(view.y(), 0));
  if (QScrollBar* bar = ShownBar(Form1, Qt::Horizontal)) bar->setValue(bar->maximum());
  if (QScrollBar* bar = ShownBar(Form1, Qt::Vertical)) bar->setValue(bar->maximum());
  const QRect edit2 = InForm(Form1->Edit2);
  QCOMPARE(edit2.right() + 1, horizontal ? view.x() : 361);
  QCOMPARE(edit2.bottom() + 1, vertical ? view.y() : 85);

  // Grown back, the bars go and the controls return to their places.
  Form1->resize(375, 98);
  QTRY_VERIFY(!ShownBar(Form1, Qt::Horizontal));
  QVERIFY(!ShownBar(Form1, Qt::Vertical));
  QCOMPARE(InForm(Form1->Edit1), QRect(16, 64, 177, 21));
  QCOMPARE(InForm(Form1->Edit2), QRect(200, 64, 161, 21));
}

// A control the keyboard moves the focus to is scrolled into view, as far
// as the view allows, with no exit event on the way.
void WindowScrollTest::scrollBringsTheFocusIntoView() {
  Form1->resize(150, 50);
  QTRY_VERIFY(ShownBar(Form1, Qt::Vertical));
  const int extent = Form1->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, Form1);
  const QRect view(0, 0, 150 - extent, 50 - extent);
  Prepare(kFisica, QString());  // a kind selected: its item is a tab stop
  Focus(Form1->Edit2);
  for (QWidget* next :
       {static_cast<QWidget*>(Form1->Edit1), static_cast<QWidget*>(Form1->RadioGroup1->Items()[0]),
        static_cast<QWidget*>(Form1->Edit2)}) {
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), next);
    const QRect at = InForm(next);
    // Wider than the view: its middle at the view's middle; else all of it shows.
    if (at.width() > view.width())
      QVERIFY2(std::abs(at.center().x() - view.center().x()) <= 1,
               qPrintable(QString::number(at.x())));
    else
      QVERIFY(at.left() >= view.left() && at.right() <= view.right());
    QVERIFY2(at.top() >= view.top() && at.bottom() <= view.bottom(),
             qPrintable(QString::number(at.y())));
  }
  QCOMPARE(exits_, 1);  // Edit1 left once, for the radio item
}

void WindowScrollTest::wheelScrolls() {
  Form1->resize(400, 60);
  QTRY_VERIFY(ShownBar(Form1, Qt::Vertical));
  QScrollBar* bar = ShownBar(Form1, Qt::Vertical);
  QWheelEvent down(QPointF(20, 70), Form1->mapToGlobal(QPointF(20, 70)), QPoint(), QPoint(0, -120),
                   Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
  QApplication::sendEvent(Form1, &down);  // as it comes up from the control under the pointer
  QVERIFY(down.isAccepted());
  QVERIFY(bar->value() > 0);
  QCOMPARE(InForm(Form1->Edit1).top(), 64 - bar->value());

  // Sideways, with no horizontal bar: left to the window's parent.
  QWheelEvent sideways(QPointF(20, 70), Form1->mapToGlobal(QPointF(20, 70)), QPoint(),
                       QPoint(-120, 0), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
  QApplication::sendEvent(Form1, &sideways);
  QVERIFY(!sideways.isAccepted());
}

int main(int argc, char** argv) { return RunWindowTest<WindowScrollTest>(argc, argv); }

#include "window_scroll_test.moc"
