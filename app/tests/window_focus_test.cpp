// The focus between the controls: presses that end while a message box is open, the tab order and
// the radio rule, the text selected on entry, the window active again.
#include "app/tests/window_fixture.h"

#include <QApplication>
#include <QLineEdit>
#include <QRadioButton>
#include <QWindow>

#include "platform/widgets/tests/focus_in_reason.h"

class WindowFocusTest : public WindowFixture {
  Q_OBJECT

 private slots:
  void pressThatEndedDuringABoxIsDropped();
  void droppedPressLeavesNoTabStop_data();
  void droppedPressLeavesNoTabStop();
  void rightPressThatEndedDuringABoxOpensNoMenu();
  void tabOrderAndRadioRule();
  void autoSelect();
  void activatedAgainSelectsNothing_data();
  void activatedAgainSelectsNothing();
};

// Clicking a radio item leaves Edit1; the exit's message box is open while
// the user lets the button go, so the press must not leave the item pressed.
void WindowFocusTest::pressThatEndedDuringABoxIsDropped() {
  QRadioButton* juridica = Form1->RadioGroup1->Items()[1];
  Focus(Form1->Edit1);
  Prepare(kFisica, "1234");
  BoxCloser closer;
  closer.before_close = [juridica] { QTest::mouseRelease(juridica, Qt::LeftButton); };
  QTest::mousePress(juridica, Qt::LeftButton);
  QCOMPARE(closer.seen.size(), 1);
  QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(Form1->Edit1));
  QVERIFY(!juridica->isDown());
  QCOMPARE(Form1->RadioGroup1->ItemIndex(), 0);
  QCOMPARE(Form1->Edit1->text(), QString());
}

// A press on a radio item that left Edit1 into a message box gives the item
// the focus for a moment; that must not leave the item a tab stop. Tab and
// Shift+Tab then reach only the selected item, or no item while none is.
void WindowFocusTest::droppedPressLeavesNoTabStop_data() {
  QTest::addColumn<PersonKind>("kind");  // selected before the press
  QTest::addColumn<int>("pressed");      // the item pressed
  QTest::addColumn<QList<int>>("walk");  // where Tab, Tab, Tab, Shift+Tab, Shift+Tab, Shift+Tab go:
                                         // 0/1 an item, 2 Edit2, 3 Edit1
  QTest::newRow("no kind, FISICA pressed") << kNoKind << kFisica << QList<int>{2, 3, 2, 3, 2, 3};
  QTest::newRow("no kind, JURIDICA pressed")
      << kNoKind << kJuridica << QList<int>{2, 3, 2, 3, 2, 3};
  QTest::newRow("FISICA selected, JURIDICA pressed")
      << kFisica << kJuridica << QList<int>{0, 2, 3, 2, 0, 3};
  QTest::newRow("JURIDICA selected, FISICA pressed")
      << kJuridica << kFisica << QList<int>{1, 2, 3, 2, 1, 3};
}

void WindowFocusTest::droppedPressLeavesNoTabStop() {
  QFETCH(PersonKind, kind);
  QFETCH(int, pressed);
  QFETCH(QList<int>, walk);
  const QList<QWidget*> targets = {Form1->RadioGroup1->Items()[0], Form1->RadioGroup1->Items()[1],
                                   Form1->Edit2, Form1->Edit1};
  QRadioButton* item = Form1->RadioGroup1->Items()[pressed];
  Focus(Form1->Edit1);
  Prepare(kind, "1234");  // the general message for either kind
  BoxCloser closer;
  closer.before_close = [item] { QTest::mouseRelease(item, Qt::LeftButton); };
  QTest::mousePress(item, Qt::LeftButton);
  QCOMPARE(closer.seen.size(), 1);
  QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(Form1->Edit1));
  QCOMPARE(Form1->RadioGroup1->ItemIndex(), kind);
  const Qt::Key keys[] = {Qt::Key_Tab,     Qt::Key_Tab,     Qt::Key_Tab,
                          Qt::Key_Backtab, Qt::Key_Backtab, Qt::Key_Backtab};
  for (int i = 0; i < walk.size(); ++i) {
    QTest::keyClick(QApplication::focusWidget(), keys[i],
                    keys[i] == Qt::Key_Backtab ? Qt::ShiftModifier : Qt::NoModifier);
    QCOMPARE(QApplication::focusWidget(), targets[walk[i]]);
  }
  QCOMPARE(closer.seen.size(), 1);  // Edit1 is empty from the reset on
}

// A mouse event as the window system delivers it, through the window: Qt
// makes a right press's context-menu request only on that path.
void WindowMouse(QWidget* widget, QEvent::Type type, Qt::MouseButton button) {
  static Qt::MouseButtons buttons;
  QWindow* window = widget->window()->windowHandle();
  const QPointF global = widget->mapToGlobal(widget->rect().center());
  buttons.setFlag(button, type == QEvent::MouseButtonPress);
  static int timestamp = 0;
  timestamp += 1000;  // never a double click
  qt_handleMouseEvent(window, window->mapFromGlobal(global), global, buttons, button, type,
                      Qt::NoModifier, timestamp);
}

// A right press on Edit2 that leaves Edit1 into a message box, released
// while the box is open: no context menu afterwards, the focus in Edit1.
void WindowFocusTest::rightPressThatEndedDuringABoxOpensNoMenu() {
  Focus(Form1->Edit1);
  Prepare(kFisica, "1234");
  BoxCloser closer;
  TEdit* edit2 = Form1->Edit2;
  closer.before_close = [edit2] {
    WindowMouse(edit2, QEvent::MouseButtonRelease, Qt::RightButton);
  };
  bool menu = false;
  QTimer watch;  // a context menu runs its own loop: note it and close it
  connect(&watch, &QTimer::timeout, [&menu] {
    if (QWidget* popup = QApplication::activePopupWidget()) {
      menu = true;
      popup->close();
    }
  });
  watch.start(5);
  WindowMouse(edit2, QEvent::MouseButtonPress, Qt::RightButton);
  QCOMPARE(closer.seen.size(), 1);
  QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(Form1->Edit1));
  QTest::qWait(50);
  QVERIFY(!menu);
  QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(Form1->Edit1));

  // A right click that opens no box still opens the menu.
  WindowMouse(Form1->Edit1, QEvent::MouseButtonPress, Qt::RightButton);
  WindowMouse(Form1->Edit1, QEvent::MouseButtonRelease, Qt::RightButton);
  QTRY_VERIFY(menu);
}

void WindowFocusTest::tabOrderAndRadioRule() {
  QWidget* edit1 = Form1->Edit1;
  QWidget* edit2 = Form1->Edit2;
  QWidget* fisica = Form1->RadioGroup1->Items()[0];
  QWidget* juridica = Form1->RadioGroup1->Items()[1];
  auto press = [](Qt::Key key, Qt::KeyboardModifiers m = Qt::NoModifier) {
    QTest::keyClick(QApplication::focusWidget(), key, m);
  };
  struct Step {
    Qt::Key key;
    QWidget* focus;  // where the focus is afterwards
  };
  auto walk = [&](std::initializer_list<Step> steps) {
    for (const Step& step : steps) {
      press(step.key, step.key == Qt::Key_Backtab ? Qt::ShiftModifier : Qt::NoModifier);
      QCOMPARE(QApplication::focusWidget(), step.focus);
    }
  };

  QTRY_COMPARE(QApplication::focusWidget(), edit2);
  walk({{Qt::Key_Tab, edit1},
        {Qt::Key_Tab, edit2},
        {Qt::Key_Backtab, edit1},
        {Qt::Key_Backtab, edit2}});

  // A click on the blank right part of the item selects it.
  QTest::mouseClick(juridica, Qt::LeftButton, {},
                    QPoint(juridica->width() - 3, juridica->height() / 2));
  QCOMPARE(Form1->RadioGroup1->ItemIndex(), 1);
  QCOMPARE(QApplication::focusWidget(), juridica);
  walk({{Qt::Key_Tab, edit2},
        {Qt::Key_Tab, edit1},
        {Qt::Key_Tab, juridica},
        {Qt::Key_Backtab, edit1},
        {Qt::Key_Tab, juridica}});

  for (Qt::Key key : {Qt::Key_Left, Qt::Key_Up, Qt::Key_Right, Qt::Key_Down}) {
    QCOMPARE(QApplication::focusWidget(), juridica);
    press(key);
    QCOMPARE(QApplication::focusWidget(), fisica);
    QCOMPARE(Form1->RadioGroup1->ItemIndex(), 0);
    press(key);  // wraps back
  }
  // Only the selected item is a tab stop.
  press(Qt::Key_Left);
  QCOMPARE(Form1->RadioGroup1->ItemIndex(), 0);
  walk({{Qt::Key_Backtab, edit1}, {Qt::Key_Tab, fisica}});
  QCOMPARE(exits_, 5);  // every Tab and Shift+Tab that left Edit1
}

void WindowFocusTest::autoSelect() {
  Form1->Edit2->setText("abc");
  Focus(Form1->Edit1);
  QTest::keyClick(Form1->Edit1, Qt::Key_Tab);
  QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(Form1->Edit2));
  QCOMPARE(Form1->Edit2->selectedText(), QString("abc"));

  Focus(Form1->Edit1);
  QTest::mouseClick(Form1->Edit2, Qt::LeftButton, {}, QPoint(2, 5));
  QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(Form1->Edit2));
  QCOMPARE(Form1->Edit2->selectedText(), QString());
}

// The window active again gives the focus back to the control that had it,
// as it was: its text is not selected, and no exit event runs on the way.
void WindowFocusTest::activatedAgainSelectsNothing_data() {
  QTest::addColumn<bool>("box");  // leaving Edit1 by a click into Edit2 opens a message box
  QTest::newRow("Alt+Tab to another window and back, in Edit1") << false;
  QTest::newRow("a check-digit message closed, in Edit2") << true;
}

void WindowFocusTest::activatedAgainSelectsNothing() {
  QFETCH(bool, box);
  Form1->Edit2->setText("abc");
  Focus(Form1->Edit1);
  BoxCloser closer;
  TEdit* edit = box ? Form1->Edit2 : Form1->Edit1;
  const FocusInReason reason(edit);
  if (box) {
    Prepare(kFisica, "123.456.789-00");
    QTest::mouseClick(Form1->Edit2, Qt::LeftButton, {}, QPoint(2, 5));  // the caret before the "a"
    QCOMPARE(closer.seen.size(), 1);
    QCOMPARE(exits_, 1);
  } else {
    Prepare(kFisica, "1234");  // would be judged, cleared and focused again on leaving
    Form1->Edit1->SetCaret(2);
    QWidget other;
    other.setGeometry(600, 300, 200, 60);
    (new QLineEdit(&other))->setGeometry(10, 10, 120, 22);
    other.show();
    other.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&other));
    Form1->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(Form1));
    QCOMPARE(closer.seen.size(), 0);
    QCOMPARE(exits_, 0);
  }
  QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(edit));
  QCOMPARE(reason.last, Qt::ActiveWindowFocusReason);
  QCOMPARE(edit->selectedText(), QString());
  QCOMPARE(edit->text(), box ? QString("abc") : QString("1234"));
  QCOMPARE(edit->cursorPosition(), box ? 0 : 2);
}

int main(int argc, char** argv) { return RunWindowTest<WindowFocusTest>(argc, argv); }

#include "window_focus_test.moc"
