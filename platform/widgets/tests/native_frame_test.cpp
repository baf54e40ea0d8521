// The frame the window manager puts around a window, in the screen's
// pixels, against the X server's own account of the frame window (its
// size less the client's); and the call after the frame's report changes.
// Under openbox (on_desktop.py), at scale 1 and 2; offscreen, where nothing
// frames a window, the margins are Qt's scaled.
#include <QWidget>
#include <QWindow>
#include <QtTest>

#include "platform/widgets/native_frame.h"
#include "platform/widgets/tests/wait_limit.h"
#include "platform/widgets/tests/x11_reads.h"

class NativeFrameTest : public QObject {
  Q_OBJECT

 private slots:
  void marginsInScreenPixels();
};

void NativeFrameTest::marginsInScreenPixels() {
  QWidget window;
  window.resize(201, 101);
  int changes = 0;
  OnNativeFrameChange(&window, [&] { ++changes; });
  QCOMPARE(changes, 0);  // never from inside the call
  window.show();
  QVERIFY(QTest::qWaitForWindowExposed(&window, WaitLimitMs()));
  const qreal ratio = window.devicePixelRatioF();
  if (!x11_reads::Connection()) {
    const QMargins qt = window.windowHandle()->frameMargins();
    QCOMPARE(NativeFrameMargins(&window), QMargins(qRound(qt.left() * ratio), qRound(qt.top() * ratio),
                                                   qRound(qt.right() * ratio), qRound(qt.bottom() * ratio)));
    return;
  }
  QTRY_VERIFY_WITH_TIMEOUT(changes >= 1, WaitLimitMs());
  QTRY_VERIFY_WITH_TIMEOUT(!NativeFrameMargins(&window).isNull(), WaitLimitMs());
  const std::optional<QRect> outer = x11_reads::OuterRect(&window);
  QVERIFY(outer);
  const QMargins frame = NativeFrameMargins(&window);
  const QSize client = (QSizeF(window.size()) * ratio).toSize();
  const std::optional<QPoint> origin = x11_reads::ClientOrigin(&window);
  QVERIFY(origin);
  QCOMPARE(QPoint(frame.left(), frame.top()), *origin - outer->topLeft());
  QCOMPARE(QSize(frame.left() + frame.right(), frame.top() + frame.bottom()), outer->size() - client);
  QCOMPARE(WindowSystemFrame(&window), std::optional<QMargins>(frame));
}

QTEST_MAIN(NativeFrameTest)
#include "native_frame_test.moc"
