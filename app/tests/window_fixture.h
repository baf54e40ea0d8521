#pragma once

#include <QMessageBox>
#include <QPoint>
#include <QPointer>
#include <QStringList>
#include <QTimer>
#include <QtTest>

#include <functional>

#include "app/Unit1.h"
#include "platform/widgets/application.h"
#include "platform/widgets/edit.h"

// What the program's window tests share: a fresh Form1 for every test,
// shown and active, with the number field's three handlers counted, and a
// guard that fails a test on a message box no test expected.

// What a test saw of a message box before closing it.
struct SeenBox {
  QString caption;
  QString text;
  QMessageBox::Icon icon = QMessageBox::NoIcon;
  QString description;  // what a screen reader reads after the caption
  QStringList buttons;
  bool ok_is_default = false;
  bool ok_is_escape = false;
  bool ok_has_icon = true;
  QPoint centre;
};

// Closes every message box that opens while it lives, recording it first.
// Boxes are closed alternately with Enter and with Esc.
class BoxCloser : public QObject {
 public:
  BoxCloser();
  QList<SeenBox> seen;
  std::function<void()> before_close;  // runs while the box is still open

 private:
  void Poll();
  QTimer timer_;
};

// Pastes as the box's context menu does, after the right press that opened
// the menu has reached the box.
void PasteFromMenu(TEdit* edit);

// The general message, as the box shows it.
extern const QString kGeneral;

// The base of each test class: its init() and cleanup() run around every
// test function of the class.
class WindowFixture : public QObject {
  Q_OBJECT

 private slots:
  void init();
  void cleanup();

 protected:
  // Puts `text` into Edit1 unformatted, then selects `kind`.
  void Prepare(PersonKind kind, const QString& text);
  void Focus(QWidget* widget);

  int exits_ = 0;
  QStringList changes_;
  QList<int> keys_;  // the characters Edit1's key-press handler saw

 private:
  // Closes a message box no test expected, so that the test fails instead
  // of waiting on it: one still open a second after it was first seen.
  QTimer box_guard_;
  QPointer<QMessageBox> seen_box_;
  int unexpected_boxes_ = 0;
};

// The main of a window test program: the application object, then the
// tests of `Test`.
template <typename Test>
int RunWindowTest(int argc, char** argv) {
  TApplication application(argc, argv);
  Test test;
  return QTest::qExec(&test, argc, argv);
}
