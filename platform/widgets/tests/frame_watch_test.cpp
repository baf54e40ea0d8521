// OnceFrameKnown: called once, when the window manager has framed the
// window, and not again at later moves and resizes. Under openbox
// (on_desktop.py); offscreen, where no window manager frames a window, it is
// called only where Qt reports a frame.
#include <QWidget>
#include <QtTest>

#include "platform/widgets/frame_watch.h"

class FrameWatchTest : public QObject {
  Q_OBJECT

 private slots:
  void calledOnceWhenFramed();
};

void FrameWatchTest::calledOnceWhenFramed() {
  QWidget window;
  window.resize(200, 100);
  int calls = 0;
  QRect frame_then, client_then;
  OnceFrameKnown(&window, [&] {
    ++calls;
    frame_then = window.frameGeometry();
    client_then = window.geometry();
  });
  QCOMPARE(calls, 0);
  window.show();
  QVERIFY(QTest::qWaitForWindowExposed(&window));
  if (qEnvironmentVariable("QT_QPA_PLATFORM") == QLatin1String("xcb")) QTRY_COMPARE(calls, 1);
  QTest::qWait(50);
  QCOMPARE(calls, window.frameGeometry() != window.geometry() ? 1 : 0);
  if (calls) QVERIFY(frame_then != client_then);  // called once framed, not before
  window.move(window.pos() + QPoint(30, 20));
  window.resize(260, 140);
  QTest::qWait(100);
  QCOMPARE(calls, window.frameGeometry() != window.geometry() ? 1 : 0);
}

QTEST_MAIN(FrameWatchTest)
#include "frame_watch_test.moc"
