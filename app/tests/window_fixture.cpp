/*
 * Builds a fresh Form1 around each test and records what Edit1's handlers receive, passing each
 * call on to the handler the form had. Two timers watch the active modal widget: BoxCloser records
 * and closes expected boxes every 5 ms, long before the one-second guard could find the same box
 * twice.
 */
#include "app/tests/window_fixture.h"

#include <QApplication>
#include <QPushButton>

BoxCloser::BoxCloser() {
  connect(&timer_, &QTimer::timeout, this, &BoxCloser::Poll);
  timer_.start(5);
}

void BoxCloser::Poll() {
  auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
  if (!box || !box->isVisible()) return;
  SeenBox s;
  s.caption = box->windowTitle();
  s.text = box->text();
  s.icon = box->icon();
  s.description = box->accessibleDescription();
  for (QAbstractButton* b : box->buttons()) s.buttons << b->text().remove(u'&');
  QPushButton* ok = box->defaultButton();
  s.ok_is_default = ok != nullptr;
  s.ok_is_escape = ok && box->escapeButton() == ok;
  s.ok_has_icon = ok && !ok->icon().isNull();
  s.centre = box->frameGeometry().center();
  seen << s;
  if (before_close) before_close();
  // The box is already in `seen`, so the first (size 1) gets Enter and the second (size 2) Esc.
  QTest::keyClick(box, seen.size() % 2 ? Qt::Key_Return : Qt::Key_Escape);
}

void PasteFromMenu(TEdit* edit) {
  QTest::mouseClick(edit, Qt::RightButton);
  edit->paste();
}

const QString kGeneral = QString::fromUtf8("O Nº do CPF/CNPJ não é válido ");

void WindowFixture::init() {
  exits_ = 0;
  changes_.clear();
  keys_.clear();
  unexpected_boxes_ = 0;
  // init() runs again for each test; a second connection would find the box the first had just
  // stored and count it at once.
  box_guard_.disconnect();
  connect(&box_guard_, &QTimer::timeout, this, [this] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (box && box == seen_box_) {
      ++unexpected_boxes_;
      qWarning() << "an unexpected message box:" << box->text();
      box->reject();
    }
    seen_box_ = box;
  });
  box_guard_.start(1000);
  Application->CreateForm(Form1);
  auto exit = Form1->Edit1->OnExit;
  Form1->Edit1->OnExit = [this, exit](QObject* sender) {
    ++exits_;
    exit(sender);
  };
  auto key_press = Form1->Edit1->OnKeyPress;
  Form1->Edit1->OnKeyPress = [this, key_press](QObject* sender, char& key) {
    // Taken before the handler, which gets `key` by reference and may change it; the cast keeps
    // codes above 127 positive.
    keys_ << static_cast<unsigned char>(key);
    key_press(sender, key);
  };
  auto change = Form1->Edit1->OnChange;
  Form1->Edit1->OnChange = [this, change](QObject* sender) {
    changes_ << Form1->Edit1->text();
    change(sender);
  };
  Form1->show();
  Form1->activateWindow();
  QVERIFY(QTest::qWaitForWindowActive(Form1));
}

void WindowFixture::cleanup() {
  box_guard_.stop();
  delete Form1;
  Form1 = nullptr;
  // Last, because a failed QCOMPARE returns at once and would skip the delete.
  QCOMPARE(unexpected_boxes_, 0);
}

void WindowFixture::Prepare(PersonKind kind, const QString& text) {
  Form1->RadioGroup1->SetItemIndex(-1);
  Form1->Edit1->setText(text);
  Form1->RadioGroup1->SetItemIndex(kind);
  // Drops the changes made by the setup itself.
  changes_.clear();
}

void WindowFixture::Focus(QWidget* widget) {
  widget->setFocus(Qt::OtherFocusReason);
  QTRY_COMPARE(QApplication::focusWidget(), widget);
}
