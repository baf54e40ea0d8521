// What a move of the focus raises on an edit box under a plain QApplication,
// where nothing but the boxes themselves makes EditFocusEvents: the exit
// event only within the box's window, and no selection when the window
// becomes active again.
#include <QApplication>
#include <QFocusEvent>
#include <QLineEdit>
#include <QMessageBox>
#include <QTimer>
#include <QWidget>
#include <QtTest>

#include <memory>

#include "platform/widgets/edit.h"
#include "platform/widgets/message_box.h"
#include "platform/widgets/tests/focus_in_reason.h"

namespace {

// The ways the focus leaves the box's window, or goes to another control of it.
enum Way {
  kAnotherControl,  // Tab to the other box of the window
  kAnotherWindow,   // another window of the application activated
  kMessageBox,      // a modal message box opened from the window
  kWindowClosed,    // the window closed
};

}  // namespace

class EditFocusTest : public QObject {
  Q_OBJECT

 private slots:
  void init();
  void cleanup();
  void exitOnlyWithinTheWindow_data();
  void exitOnlyWithinTheWindow();
  void activatedAgainSelectsNothing_data();
  void activatedAgainSelectsNothing();

 private:
  void ActivateAnotherWindow();
  // Shows a message box and closes it once its button has the focus;
  // returns the exit events counted while it was open.
  int ExitsWhileABoxIsOpen();

  std::unique_ptr<QWidget> window_;
  std::unique_ptr<QWidget> another_window_;
  TEdit* edit_ = nullptr;
  FocusInReason* edit_reason_ = nullptr;
  TEdit* other_ = nullptr;
  int exits_ = 0;
};

void EditFocusTest::init() {
  exits_ = 0;
  window_ = std::make_unique<QWidget>();
  window_->setGeometry(20, 20, 300, 60);
  edit_ = new TEdit(window_.get());
  edit_reason_ = new FocusInReason(edit_, edit_);
  edit_->setGeometry(10, 10, 120, 22);
  edit_->setText("abc");
  edit_->OnExit = [this](QObject*) { ++exits_; };
  other_ = new TEdit(window_.get());
  other_->setGeometry(150, 10, 120, 22);
  another_window_ = std::make_unique<QWidget>();
  another_window_->setGeometry(400, 20, 200, 60);
  (new QLineEdit(another_window_.get()))->setGeometry(10, 10, 120, 22);
  window_->show();
  window_->activateWindow();
  QVERIFY(QTest::qWaitForWindowActive(window_.get()));
  edit_->setFocus(Qt::MouseFocusReason);  // as a click gives it: nothing selected
  QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(edit_));
  edit_->SetCaret(1);
}

void EditFocusTest::cleanup() {
  another_window_.reset();
  window_.reset();
}

void EditFocusTest::ActivateAnotherWindow() {
  another_window_->show();
  another_window_->activateWindow();
  QVERIFY(QTest::qWaitForWindowActive(another_window_.get()));
  QCOMPARE(QApplication::focusWidget()->window(), another_window_.get());
}

int EditFocusTest::ExitsWhileABoxIsOpen() {
  int seen = -1;
  QTimer poll;
  connect(&poll, &QTimer::timeout, [this, &seen] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    QWidget* focus = QApplication::focusWidget();
    if (!box || !focus || focus->window() != box || seen >= 0) return;
    seen = exits_;
    QTest::keyClick(box, Qt::Key_Escape);
  });
  poll.start(5);
  ShowMessageBox("text", "caption", QMessageBox::NoIcon);
  return seen;
}

void EditFocusTest::exitOnlyWithinTheWindow_data() {
  QTest::addColumn<int>("way");
  QTest::addColumn<int>("exits");
  QTest::newRow("Tab to another control of the window") << int(kAnotherControl) << 1;
  QTest::newRow("another window activated") << int(kAnotherWindow) << 0;
  QTest::newRow("a message box opened") << int(kMessageBox) << 0;
  QTest::newRow("the window closed") << int(kWindowClosed) << 0;
}

void EditFocusTest::exitOnlyWithinTheWindow() {
  QFETCH(int, way);
  QFETCH(int, exits);
  switch (way) {
    case kAnotherControl:
      QTest::keyClick(edit_, Qt::Key_Tab);
      QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(other_));
      break;
    case kAnotherWindow:
      ActivateAnotherWindow();
      break;
    case kMessageBox:
      QCOMPARE(ExitsWhileABoxIsOpen(), exits);
      QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(edit_));
      break;
    case kWindowClosed:
      window_->close();
      QTRY_VERIFY(!QApplication::focusWidget());
      break;
  }
  QCOMPARE(exits_, exits);
}

// The box had the focus with its caret in the text and nothing selected;
// the window's activation gives it the focus back as it was.
void EditFocusTest::activatedAgainSelectsNothing_data() {
  QTest::addColumn<int>("way");
  QTest::newRow("back from another window") << int(kAnotherWindow);
  QTest::newRow("a message box closed") << int(kMessageBox);
}

void EditFocusTest::activatedAgainSelectsNothing() {
  QFETCH(int, way);
  if (way == kAnotherWindow) {
    ActivateAnotherWindow();
    window_->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window_.get()));
  } else {
    QCOMPARE(ExitsWhileABoxIsOpen(), 0);
  }
  QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(edit_));
  QCOMPARE(edit_reason_->last, Qt::ActiveWindowFocusReason);
  QCOMPARE(edit_->selectedText(), QString());
  QCOMPARE(edit_->cursorPosition(), 1);
  QCOMPARE(exits_, 0);
}

QTEST_MAIN(EditFocusTest)
#include "edit_focus_test.moc"
