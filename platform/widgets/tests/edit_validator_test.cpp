// The edit box's Windows-1252 validator: in place on every way text comes
// in, from the box's first moment and without it ever having had the focus.
#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QMimeData>
#include <QValidator>
#include <QWidget>
#include <QtTest>

#include <memory>

#include "platform/widgets/edit.h"

class EditValidatorTest : public QObject {
  Q_OBJECT

 private slots:
  void init();
  void cleanup() { window_.reset(); }
  void everyWayInIsHeldToTheCodePage_data();
  void everyWayInIsHeldToTheCodePage();
  void screenReaderTextIsHeldToTheCodePage();
  void dropOnABoxNeverFocusedIsHeldToTheCodePage();

 private:
  std::unique_ptr<QWidget> window_;
  TEdit* edit_ = nullptr;
  TEdit* other_ = nullptr;  // holds the focus
};

void EditValidatorTest::init() {
  // As on a desktop with no screen reader running: no accessible
  // interface is made as the window is shown.
  QAccessible::setActive(false);
  window_ = std::make_unique<QWidget>();
  window_->resize(300, 60);
  edit_ = new TEdit(window_.get());
  edit_->setGeometry(10, 10, 120, 22);
  other_ = new TEdit(window_.get());
  other_->setGeometry(150, 10, 120, 22);
  window_->show();
  edit_->setFocus();
  QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
  QTRY_COMPARE(QApplication::focusWidget(), edit_);
  other_->setFocus();
  QTRY_COMPARE(QApplication::focusWidget(), other_);
}

// A box never focused and sent no event before: its first input is held.
void EditValidatorTest::everyWayInIsHeldToTheCodePage_data() {
  QTest::addColumn<int>("way");
  QTest::newRow("insert") << 1;
  QTest::newRow("paste") << 2;
  QTest::newRow("input method commit") << 3;
}

void EditValidatorTest::everyWayInIsHeldToTheCodePage() {
  QFETCH(int, way);
  const QString text = QString::fromUtf8("a\xF0\x9F\x98\x80\xC3\xA9");
  switch (way) {
    case 1: edit_->insert(text); break;
    case 2:
      QApplication::clipboard()->setText(text);
      edit_->paste();
      break;
    case 3: {
      QInputMethodEvent event;
      event.setCommitString(text);
      QApplication::sendEvent(edit_, &event);
      break;
    }
  }
  QCOMPARE(edit_->text(), QString::fromUtf8("a?\xC3\xA9"));
  QCOMPARE(QApplication::focusWidget(), other_);
}

void EditValidatorTest::screenReaderTextIsHeldToTheCodePage() {
  QAccessible::setActive(true);  // a screen reader starts
  QAccessibleInterface* box = QAccessible::queryAccessibleInterface(edit_);
  QVERIFY(box);
  QCOMPARE(box->role(), QAccessible::EditableText);  // Qt's own interface
  box->setText(QAccessible::Value, QString::fromUtf8("n\xC3\xA3o \xD0\x96 \xF0\x9F\x98\x80"));
  QCOMPARE(edit_->text(), QString::fromUtf8("n\xC3\xA3o ? ?"));
  QCOMPARE(edit_->Text(), std::string("n\xE3o ? ?"));
}

void EditValidatorTest::dropOnABoxNeverFocusedIsHeldToTheCodePage() {
  QMimeData mime;
  mime.setText(QString::fromUtf8("\xE2\x82\xAC \xD0\x96"));
  QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(edit_, &enter);
  QVERIFY(enter.isAccepted());
  QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(edit_, &drop);
  QCOMPARE(edit_->text(), QString::fromUtf8("\xE2\x82\xAC ?"));
  QCOMPARE(QApplication::focusWidget(), other_);
}

QTEST_MAIN(EditValidatorTest)
#include "edit_validator_test.moc"
