// OnceFrameKnown: called once, when the window manager has framed the
// window, and not again at later moves and resizes. Under openbox
// (on_desktop.py); offscreen, where no window manager frames a window, it is
// called only where Qt reports a frame.
#include <QEvent>
#include <QWidget>
#include <QtTest>

#include "platform/widgets/frame_watch.h"
#include "platform/widgets/tests/wait_limit.h"

namespace {

// The last position (of the frame) and size (of the client area) a
// window's Move and Resize events gave it:
// the events at which the watcher looks at the frame.
class GeometryEvents : public QObject {
 public:
  explicit GeometryEvents(QWidget* window) { window->installEventFilter(this); }
  bool eventFilter(QObject* /*watched*/, QEvent* event) override {
    if (event->type() == QEvent::Move) pos = static_cast<QMoveEvent*>(event)->pos();
    if (event->type() == QEvent::Resize) size = static_cast<QResizeEvent*>(event)->size();
    return false;
  }
  QPoint pos;
  QSize size;
};

}  // namespace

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
  QVERIFY(QTest::qWaitForWindowExposed(&window, WaitLimitMs()));
  if (qEnvironmentVariable("QT_QPA_PLATFORM") == QLatin1String("xcb"))
    QTRY_COMPARE_WITH_TIMEOUT(calls, 1, WaitLimitMs());
  QCOMPARE(calls, window.frameGeometry() != window.geometry() ? 1 : 0);
  if (calls) QVERIFY(frame_then != client_then);  // called once framed, not before
  // Waits for the Move and Resize events of the new place and size: a
  // watcher called again at them would have been called by then.
  const GeometryEvents events(&window);
  const QPoint place = window.pos() + QPoint(30, 20);
  window.move(place);
  window.resize(260, 140);
  QTRY_VERIFY_WITH_TIMEOUT(events.pos == place && events.size == QSize(260, 140), WaitLimitMs());
  QCOMPARE(calls, window.frameGeometry() != window.geometry() ? 1 : 0);
}

QTEST_MAIN(FrameWatchTest)
#include "frame_watch_test.moc"
