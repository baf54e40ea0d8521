// The drop of a press delivered after its button came up, under a plain
// QApplication with StalePressFilter made on it. A press is handed to a
// control as Qt hands it over late, once a message box has closed; whether
// its button is still down is the application's own state, which a press
// and a release on another window set as the window system would.
#include <QApplication>
#include <QContextMenuEvent>
#include <QMouseEvent>
#include <QWidget>
#include <QtTest>

#include <memory>

#include "platform/widgets/stale_presses.h"

Q_DECLARE_METATYPE(QEvent::Type)

namespace {

// Records the presses and context-menu requests that reach it.
class Target : public QWidget {
 public:
  QStringList seen;

 protected:
  void mousePressEvent(QMouseEvent* event) override { seen << QStringLiteral("press %1").arg(event->button()); }
  void mouseDoubleClickEvent(QMouseEvent* event) override {
    seen << QStringLiteral("double click %1").arg(event->button());
  }
  void contextMenuEvent(QContextMenuEvent* event) override {
    seen << (event->reason() == QContextMenuEvent::Mouse ? QStringLiteral("menu by mouse")
                                                         : QStringLiteral("menu by keyboard"));
  }
};

const QPoint kAt(10, 10);

// The press (or double click) of `button` as Qt delivers it, and the
// context-menu request Qt makes right after a right press.
void DeliverPress(QWidget* target, QEvent::Type type, Qt::MouseButton button) {
  QMouseEvent press(type, kAt, target->mapToGlobal(kAt), button, QApplication::mouseButtons() | button,
                    Qt::NoModifier);
  QApplication::sendEvent(target, &press);
}

void DeliverMenuRequest(QWidget* target, QContextMenuEvent::Reason reason) {
  QContextMenuEvent menu(reason, kAt, target->mapToGlobal(kAt));
  QApplication::sendEvent(target, &menu);
}

}  // namespace

class StalePressesTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase();
  void cleanupTestCase() { other_.reset(); }
  void init() { target_ = std::make_unique<Target>(); }
  void cleanup();
  void pressDroppedWhenItsButtonIsUp_data();
  void pressDroppedWhenItsButtonIsUp();
  void menuRequestAfterADroppedRightPress_data();
  void menuRequestAfterADroppedRightPress();

 private:
  // Puts `buttons` down as the window system reports them: pressed on
  // another window.
  void HoldDown(Qt::MouseButtons buttons);

  std::unique_ptr<QWidget> other_;
  std::unique_ptr<Target> target_;
  Qt::MouseButtons held_;
};

void StalePressesTest::initTestCase() {
  new StalePressFilter(qApp);  // owned by the application
  other_ = std::make_unique<QWidget>();
  other_->setGeometry(300, 20, 100, 60);
  other_->show();
  QVERIFY(QTest::qWaitForWindowExposed(other_.get()));
}

void StalePressesTest::HoldDown(Qt::MouseButtons buttons) {
  for (Qt::MouseButton button : {Qt::LeftButton, Qt::RightButton, Qt::MiddleButton}) {
    if (buttons & button) QTest::mousePress(other_->windowHandle(), button, Qt::NoModifier, kAt);
  }
  held_ = buttons;
}

void StalePressesTest::cleanup() {
  for (Qt::MouseButton button : {Qt::LeftButton, Qt::RightButton, Qt::MiddleButton}) {
    if (held_ & button) QTest::mouseRelease(other_->windowHandle(), button, Qt::NoModifier, kAt);
  }
  held_ = Qt::NoButton;
  QCOMPARE(QApplication::mouseButtons(), Qt::MouseButtons());
  target_.reset();
}

// A press whose button is up is one whose release the box took: dropped,
// with the menu request of a right press. One whose button is down is
// fresh: delivered.
void StalePressesTest::pressDroppedWhenItsButtonIsUp_data() {
  QTest::addColumn<QEvent::Type>("type");
  QTest::addColumn<Qt::MouseButton>("button");
  QTest::addColumn<Qt::MouseButtons>("down");  // the buttons down when it is delivered
  QTest::addColumn<QStringList>("seen");
  const auto press = QEvent::MouseButtonPress;
  const auto double_click = QEvent::MouseButtonDblClick;
  const Qt::MouseButtons none;
  QTest::newRow("left press, button up") << press << Qt::LeftButton << none << QStringList();
  QTest::newRow("left press, button down")
      << press << Qt::LeftButton << Qt::MouseButtons(Qt::LeftButton) << QStringList{"press 1"};
  QTest::newRow("middle press (paste), button up") << press << Qt::MiddleButton << none << QStringList();
  QTest::newRow("middle press, button down")
      << press << Qt::MiddleButton << Qt::MouseButtons(Qt::MiddleButton) << QStringList{"press 4"};
  QTest::newRow("right press, button up: no menu either") << press << Qt::RightButton << none << QStringList();
  QTest::newRow("right press, button down: and its menu")
      << press << Qt::RightButton << Qt::MouseButtons(Qt::RightButton) << QStringList{"press 2", "menu by mouse"};
  QTest::newRow("left press, only another button down")
      << press << Qt::LeftButton << Qt::MouseButtons(Qt::RightButton) << QStringList();
  QTest::newRow("right press, only another button down: no menu either")
      << press << Qt::RightButton << Qt::MouseButtons(Qt::LeftButton) << QStringList();
  QTest::newRow("left press, that button and another down")
      << press << Qt::LeftButton << (Qt::LeftButton | Qt::RightButton) << QStringList{"press 1"};
  QTest::newRow("double click, button up") << double_click << Qt::LeftButton << none << QStringList();
  QTest::newRow("double click, button down")
      << double_click << Qt::LeftButton << Qt::MouseButtons(Qt::LeftButton) << QStringList{"double click 1"};
  QTest::newRow("right double click, button up: no menu either")
      << double_click << Qt::RightButton << none << QStringList();
}

void StalePressesTest::pressDroppedWhenItsButtonIsUp() {
  QFETCH(QEvent::Type, type);
  QFETCH(Qt::MouseButton, button);
  QFETCH(Qt::MouseButtons, down);
  QFETCH(QStringList, seen);
  HoldDown(down);
  QCOMPARE(QApplication::mouseButtons(), down);
  DeliverPress(target_.get(), type, button);
  if (button == Qt::RightButton) DeliverMenuRequest(target_.get(), QContextMenuEvent::Mouse);
  QCOMPARE(target_->seen, seen);
}

// Only the mouse's request that follows the dropped right press is its
// own; after a release or a move, or from the keyboard, a request is the
// user's.
void StalePressesTest::menuRequestAfterADroppedRightPress_data() {
  QTest::addColumn<QEvent::Type>("between");  // QEvent::None: nothing
  QTest::addColumn<QContextMenuEvent::Reason>("reason");
  QTest::addColumn<QStringList>("seen");
  QTest::newRow("right after, by mouse") << QEvent::None << QContextMenuEvent::Mouse << QStringList();
  QTest::newRow("right after, by keyboard")
      << QEvent::None << QContextMenuEvent::Keyboard << QStringList{"menu by keyboard"};
  QTest::newRow("after a release") << QEvent::MouseButtonRelease << QContextMenuEvent::Mouse
                                   << QStringList{"menu by mouse"};
  QTest::newRow("after a move") << QEvent::MouseMove << QContextMenuEvent::Mouse << QStringList{"menu by mouse"};
  QTest::newRow("a second one, by mouse")
      << QEvent::ContextMenu << QContextMenuEvent::Mouse << QStringList{"menu by mouse"};
}

void StalePressesTest::menuRequestAfterADroppedRightPress() {
  QFETCH(QEvent::Type, between);
  QFETCH(QContextMenuEvent::Reason, reason);
  QFETCH(QStringList, seen);
  DeliverPress(target_.get(), QEvent::MouseButtonPress, Qt::RightButton);
  if (between == QEvent::ContextMenu) {
    DeliverMenuRequest(target_.get(), QContextMenuEvent::Mouse);
  } else if (between != QEvent::None) {
    QMouseEvent event(between, kAt, target_->mapToGlobal(kAt), between == QEvent::MouseMove ? Qt::NoButton : Qt::RightButton,
                      Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(target_.get(), &event);
  }
  target_->seen.clear();  // a release or move reaches it; only the menu matters
  DeliverMenuRequest(target_.get(), reason);
  QCOMPARE(target_->seen, seen);
}

QTEST_MAIN(StalePressesTest)
#include "stale_presses_test.moc"
