#include <QClipboard>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QMenu>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <functional>
#include <memory>

#include "app/Unit1.h"
#include "platform/runtime/exceptions.h"
#include "platform/widgets/application.h"

namespace {

// What a test saw of a message box before closing it.
struct SeenBox {
  QString caption;
  QString text;
  QMessageBox::Icon icon = QMessageBox::NoIcon;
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
  BoxCloser() {
    connect(&timer_, &QTimer::timeout, this, &BoxCloser::Poll);
    timer_.start(5);
  }
  QList<SeenBox> seen;
  std::function<void()> before_close;  // runs while the box is still open

 private:
  void Poll() {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (!box || !box->isVisible()) return;
    SeenBox s;
    s.caption = box->windowTitle();
    s.text = box->text();
    s.icon = box->icon();
    for (QAbstractButton* b : box->buttons()) s.buttons << b->text().remove(u'&');
    QPushButton* ok = box->defaultButton();
    s.ok_is_default = ok != nullptr;
    s.ok_is_escape = ok && box->escapeButton() == ok;
    s.ok_has_icon = ok && !ok->icon().isNull();
    s.centre = box->frameGeometry().center();
    seen << s;
    if (before_close) before_close();
    QTest::keyClick(box, seen.size() % 2 ? Qt::Key_Return : Qt::Key_Escape);
  }
  QTimer timer_;
};

const QString kGeneral = QString::fromUtf8("O Nº do CPF/CNPJ não é válido ");

}  // namespace

class WindowTest : public QObject {
  Q_OBJECT

 private slots:
  void init();
  void cleanup();

  void startState();
  void scrollsWhenSmall();
  void titleRule_data();
  void titleRule();
  void typedChars_data();
  void typedChars();
  void keystrokes_data();
  void keystrokes();
  void pasteShortcutRefusedContextMenuPasteAccepted();
  void userChangesAreKeptToTheCodePage();
  void inputMethodTextIsTyped();
  void exitOutcomes_data();
  void exitOutcomes();
  void resetEndState();
  void noExitForContextMenuOrClose();
  void pressThatEndedDuringABoxIsDropped();
  void tabOrderAndRadioRule();
  void autoSelect();
  void badLayout_data();
  void badLayout();

 private:
  // Puts `text` into Edit1 unformatted, then selects `kind`.
  void Prepare(int kind, const QString& text);
  void Focus(QWidget* widget);

  int exits_ = 0;
  QStringList changes_;
  // Closes a message box no test expected, so that the test fails instead
  // of waiting on it: one still open a second after it was first seen.
  QTimer box_guard_;
  QPointer<QMessageBox> seen_box_;
  int unexpected_boxes_ = 0;
};

void WindowTest::init() {
  exits_ = 0;
  changes_.clear();
  unexpected_boxes_ = 0;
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
  auto change = Form1->Edit1->OnChange;
  Form1->Edit1->OnChange = [this, change](QObject* sender) {
    changes_ << Form1->Edit1->text();
    change(sender);
  };
  Form1->show();
  Form1->activateWindow();
  QVERIFY(QTest::qWaitForWindowActive(Form1));
}

void WindowTest::cleanup() {
  box_guard_.stop();
  delete Form1;
  Form1 = nullptr;
  QCOMPARE(unexpected_boxes_, 0);
}

void WindowTest::Prepare(int kind, const QString& text) {
  Form1->RadioGroup1->SetItemIndex(-1);
  Form1->Edit1->setText(text);
  Form1->RadioGroup1->SetItemIndex(kind);
  changes_.clear();
}

void WindowTest::Focus(QWidget* widget) {
  widget->setFocus(Qt::OtherFocusReason);
  QTRY_COMPARE(QApplication::focusWidget(), widget);
}

void WindowTest::startState() {
  QCOMPARE(Form1->frameGeometry(), QRect(192, 114, 375, 123));  // no window manager here
  QCOMPARE(Form1->RadioGroup1->ItemIndex(), -1);
  QCOMPARE(Form1->RadioGroup1->title(), QString("RadioGroup1"));
  QCOMPARE(Form1->RadioGroup1->Items().size(), 2);
  QCOMPARE(Form1->RadioGroup1->Items()[0]->text(), QString("FISICA"));
  QCOMPARE(Form1->RadioGroup1->Items()[1]->text(), QString("JURIDICA"));
  QVERIFY(Form1->RadioGroup1->Items()[0]->geometry().right() <
          Form1->RadioGroup1->Items()[1]->geometry().left());  // side by side
  QCOMPARE(Form1->Edit1->text(), QString());
  QCOMPARE(Form1->Edit2->text(), QString());
  QCOMPARE(Form1->Edit1->geometry(), QRect(16, 64, 177, 21));
  QCOMPARE(Form1->Edit2->geometry(), QRect(200, 64, 161, 21));
  QCOMPARE(Form1->RadioGroup1->geometry(), QRect(16, 8, 345, 50));
  QCOMPARE(Form1->Edit1->maxLength(), 32767);
  QVERIFY(!Form1->windowTitle().isEmpty());
  QCOMPARE(Form1->font().pixelSize(), 11);
  // The layout's family when the font database has it, the desktop's otherwise.
  QCOMPARE(Form1->font().families().value(0), QFontDatabase::hasFamily("MS Sans Serif")
                                                  ? QString("MS Sans Serif")
                                                  : QApplication::font().family());
  QTRY_COMPARE(QApplication::focusWidget(), Form1->Edit2);
  QCOMPARE(Application->Title(), QString("window_tests"));  // the first character keeps its case
}

void WindowTest::scrollsWhenSmall() {
  auto* scroll = Form1->findChild<QScrollArea*>();
  QVERIFY(scroll);
  QVERIFY(!scroll->horizontalScrollBar()->isVisible());
  QVERIFY(!scroll->verticalScrollBar()->isVisible());
  Form1->resize(200, 60);
  QTRY_VERIFY(scroll->horizontalScrollBar()->isVisible());
  QVERIFY(scroll->verticalScrollBar()->isVisible());
  QCOMPARE(Form1->Edit1->geometry(), QRect(16, 64, 177, 21));  // controls keep their places
}

void WindowTest::titleRule_data() {
  QTest::addColumn<QString>("path");
  QTest::addColumn<QString>("title");
  QTest::newRow("upper case name") << "/opt/x/DEMO.EXE" << "Demo";
  QTest::newRow("inner dots") << "/usr/bin/my.tool.exe" << "my";
  QTest::newRow("mixed case") << "/a/MyTool.old.exe" << "Mytool";
  QTest::newRow("no folder") << "cpfcnpj" << "cpfcnpj";
  QTest::newRow("dot in the folder") << "/home/a.b/Prog.sh" << "Prog";
  QTest::newRow("leading dot") << "/x/.hidden" << "";
  QTest::newRow("non-ASCII") << QString::fromUtf8("/x/ÉDITOR") << QString::fromUtf8("Éditor");
  QTest::newRow("long name") << "/x/" + QString(300, u'A') << "A" + QString(254, u'a');
}

void WindowTest::titleRule() {
  QFETCH(QString, path);
  QFETCH(QString, title);
  QCOMPARE(ApplicationTitleFromPath(path), title);
}

void WindowTest::typedChars_data() {
  QTest::addColumn<int>("key");
  QTest::addColumn<int>("modifiers");
  QTest::addColumn<QString>("text");
  QTest::addColumn<QList<int>>("chars");
  const int ctrl = Qt::ControlModifier;
  QTest::newRow("digit") << int(Qt::Key_5) << 0 << "5" << QList<int>{'5'};
  QTest::newRow("keypad digit") << int(Qt::Key_5) << int(Qt::KeypadModifier) << "5" << QList<int>{'5'};
  QTest::newRow("Ctrl+V under X") << int(Qt::Key_V) << ctrl << "\x16" << QList<int>{22};
  QTest::newRow("Ctrl+V from QTest") << int(Qt::Key_V) << ctrl << "v" << QList<int>{22};
  QTest::newRow("Ctrl+Shift+A") << int(Qt::Key_A) << int(ctrl | Qt::ShiftModifier) << "A" << QList<int>{1};
  QTest::newRow("Ctrl+H") << int(Qt::Key_H) << ctrl << "h" << QList<int>{8};
  QTest::newRow("Ctrl+Z") << int(Qt::Key_Z) << ctrl << "" << QList<int>{26};
  QTest::newRow("Backspace") << int(Qt::Key_Backspace) << 0 << "\b" << QList<int>{8};
  QTest::newRow("Ctrl+Backspace") << int(Qt::Key_Backspace) << ctrl << "" << QList<int>{127};
  QTest::newRow("Enter") << int(Qt::Key_Return) << 0 << "\r" << QList<int>{13};
  QTest::newRow("keypad Enter") << int(Qt::Key_Enter) << int(Qt::KeypadModifier) << "\r" << QList<int>{13};
  QTest::newRow("Escape") << int(Qt::Key_Escape) << 0 << "\x1b" << QList<int>{27};
  QTest::newRow("Tab") << int(Qt::Key_Tab) << 0 << "\t" << QList<int>{};
  QTest::newRow("Shift+Tab") << int(Qt::Key_Backtab) << int(Qt::ShiftModifier) << "" << QList<int>{};
  QTest::newRow("Delete under X") << int(Qt::Key_Delete) << 0 << "\x7f" << QList<int>{};
  QTest::newRow("Shift+Delete") << int(Qt::Key_Delete) << int(Qt::ShiftModifier) << "" << QList<int>{};
  QTest::newRow("Shift+Insert") << int(Qt::Key_Insert) << int(Qt::ShiftModifier) << "" << QList<int>{};
  QTest::newRow("Ctrl+Insert") << int(Qt::Key_Insert) << ctrl << "" << QList<int>{};
  QTest::newRow("Left") << int(Qt::Key_Left) << 0 << "" << QList<int>{};
  QTest::newRow("Home") << int(Qt::Key_Home) << 0 << "" << QList<int>{};
  QTest::newRow("Ctrl+1") << int(Qt::Key_1) << ctrl << "1" << QList<int>{};
  QTest::newRow("Alt+a") << int(Qt::Key_A) << int(Qt::AltModifier) << "a" << QList<int>{};
  QTest::newRow("letter") << int(Qt::Key_A) << 0 << "a" << QList<int>{'a'};
  QTest::newRow("ordinal") << int(Qt::Key_masculine) << 0 << QString::fromUtf8("º") << QList<int>{0xBA};
  QTest::newRow("euro") << int(Qt::Key_unknown) << 0 << QString::fromUtf8("€") << QList<int>{0x80};
  QTest::newRow("outside the code page") << int(Qt::Key_unknown) << 0 << QString::fromUtf8("Ā")
                                         << QList<int>{-1};
  QTest::newRow("compose of two") << int(Qt::Key_unknown) << 0 << "12" << QList<int>{'1', '2'};
}

void WindowTest::typedChars() {
  QFETCH(int, key);
  QFETCH(int, modifiers);
  QFETCH(QString, text);
  QFETCH(QList<int>, chars);
  const std::vector<int> got = TypedCharsOf(key, Qt::KeyboardModifiers(modifiers), text);
  QCOMPARE(QList<int>(got.begin(), got.end()), chars);
}

void WindowTest::keystrokes_data() {
  QTest::addColumn<int>("kind");
  QTest::addColumn<QString>("before");
  QTest::addColumn<int>("caret");
  QTest::addColumn<int>("selection");
  QTest::addColumn<QTestEventList>("keys");
  QTest::addColumn<QString>("after");
  QTest::addColumn<int>("caretAfter");
  QTest::addColumn<int>("changes");

  auto key = [](Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier) {
    QTestEventList list;
    list.addKeyClick(k, m);
    return list;
  };
  auto text = [](const QString& s) {
    QTestEventList list;
    list.addKeyClicks(s);
    return list;
  };
  const auto ctrl = Qt::ControlModifier;
  QTest::newRow("dot with the fourth digit") << 0 << "123" << 3 << 0 << key(Qt::Key_4) << "123.4" << 5 << 2;
  QTest::newRow("digit past the mask") << 0 << "123.456.789-01" << 14 << 0 << key(Qt::Key_2)
                                       << "123.456.789-01" << 14 << 2;
  QTest::newRow("backspace at the end") << 0 << "123.4" << 5 << 0 << key(Qt::Key_Backspace) << "123."
                                        << 4 << 1;
  QTest::newRow("backspace over punctuation") << 0 << "123.456.789-01" << 4 << 0
                                              << key(Qt::Key_Backspace) << "123.456.789-01" << 14 << 2;
  QTest::newRow("chain of four") << 0 << "123.456.789-01" << 4 << 0 << key(Qt::Key_9)
                                 << "123.945.67--89-" << 15 << 4;
  QTest::newRow("replace a selected digit") << 0 << "123.456.789-01" << 4 << 1 << key(Qt::Key_9)
                                            << "123.956.789-01" << 14 << 1;
  QTest::newRow("replace everything") << 0 << "123.456.789-01" << 0 << 14 << key(Qt::Key_9) << "9"
                                      << 1 << 1;
  QTest::newRow("cnpj slash") << 1 << "12.345.678" << 10 << 0 << key(Qt::Key_9) << "12.345.678/9"
                              << 12 << 2;
  QTest::newRow("no kind: as typed") << -1 << "1234567890123" << 13 << 0 << key(Qt::Key_4)
                                     << "12345678901234" << 14 << 1;
  QTest::newRow("digits typed with no kind, formatted at the next change")
      << 0 << "1234567890123" << 13 << 0 << key(Qt::Key_Backspace) << "123.456.789-01" << 14 << 3;
  QTest::newRow("Ctrl+H is a backspace") << 0 << "123.4" << 5 << 0 << key(Qt::Key_H, ctrl) << "123."
                                         << 4 << 1;
  QTest::newRow("Delete is not filtered") << 0 << "123.456.789-01" << 4 << 0 << key(Qt::Key_Delete)
                                          << "123.56..789-01" << 14 << 2;
  QTest::newRow("letter refused") << 0 << "123" << 1 << 1 << text("a") << "123" << 1 << 0;
  QTest::newRow("punctuation refused") << 0 << "123" << 3 << 0 << text(".-/ ") << "123" << 3 << 0;
  QTest::newRow("ordinal refused") << 0 << "123" << 3 << 0 << text(QString::fromUtf8("º")) << "123"
                                   << 3 << 0;
  QTest::newRow("Ctrl+V refused") << 0 << "123" << 3 << 0 << key(Qt::Key_V, ctrl) << "123" << 3 << 0;
  QTest::newRow("Ctrl+X refused") << 0 << "123" << 0 << 3 << key(Qt::Key_X, ctrl) << "123" << 0 << 0;
  QTest::newRow("Ctrl+Z refused") << 0 << "123" << 3 << 0 << key(Qt::Key_Z, ctrl) << "123" << 3 << 0;
  QTest::newRow("Ctrl+A refused") << 0 << "123" << 1 << 0 << key(Qt::Key_A, ctrl) << "123" << 1 << 0;
  QTest::newRow("Enter refused") << 0 << "123" << 3 << 0 << key(Qt::Key_Return) << "123" << 3 << 0;
  QTest::newRow("Escape refused") << 0 << "123" << 3 << 0 << key(Qt::Key_Escape) << "123" << 3 << 0;
  QTest::newRow("arrows move the caret") << 0 << "123" << 3 << 0 << key(Qt::Key_Left) << "123" << 2
                                         << 0;
  QTest::newRow("Shift+Insert pastes") << 0 << "" << 0 << 0 << key(Qt::Key_Insert, Qt::ShiftModifier)
                                       << "123.456.789-01" << 14 << 2;
}

void WindowTest::keystrokes() {
  QFETCH(int, kind);
  QFETCH(QString, before);
  QFETCH(int, caret);
  QFETCH(int, selection);
  QFETCH(QTestEventList, keys);
  QFETCH(QString, after);
  QFETCH(int, caretAfter);
  QFETCH(int, changes);

  QGuiApplication::clipboard()->setText("123456789012345");
  Focus(Form1->Edit1);
  Prepare(kind, before);
  Form1->Edit1->setSelection(caret + selection, -selection);
  if (selection == 0) Form1->Edit1->setCursorPosition(caret);
  keys.simulate(Form1->Edit1);

  QCOMPARE(Form1->Edit1->text(), after);
  QCOMPARE(Form1->Edit1->cursorPosition(), caretAfter);
  QCOMPARE(changes_.size(), changes);
  if (changes == 0 && selection > 0) QCOMPARE(Form1->Edit1->selectedText().size(), selection);
  QCOMPARE(exits_, 0);
}

void WindowTest::pasteShortcutRefusedContextMenuPasteAccepted() {
  QGuiApplication::clipboard()->setText("12345678901234");
  Focus(Form1->Edit1);
  Prepare(1, "");
  QTest::keyClick(Form1->Edit1, Qt::Key_V, Qt::ControlModifier);
  QCOMPARE(Form1->Edit1->text(), QString());

  std::unique_ptr<QMenu> menu(Form1->Edit1->createStandardContextMenu());
  // The menu's Paste item is the one that shows the paste shortcut.
  const QString shortcut = QKeySequence(QKeySequence::Paste).toString(QKeySequence::NativeText);
  QAction* paste = nullptr;
  for (QAction* action : menu->actions()) {
    if (action->text().endsWith(u'\t' + shortcut)) paste = action;
  }
  QVERIFY(paste);
  QVERIFY(paste->isEnabled());
  paste->trigger();
  QCOMPARE(Form1->Edit1->text(), QString("12.345.678/9012-34"));
  QCOMPARE(Form1->Edit1->cursorPosition(), 18);
  QCOMPARE(changes_.size(), 3);

  // Edit2 has no handlers: its shortcuts work as in any edit box.
  BoxCloser closer;  // leaving Edit1 reports the check digits
  Focus(Form1->Edit2);
  QCOMPARE(closer.seen.size(), 1);
  QTest::keyClick(Form1->Edit2, Qt::Key_V, Qt::ControlModifier);
  QCOMPARE(Form1->Edit2->text(), QString("12345678901234"));
  QTest::keyClicks(Form1->Edit2, "ab.");
  QCOMPARE(Form1->Edit2->text(), QString("12345678901234ab."));
}

void WindowTest::userChangesAreKeptToTheCodePage() {
  Focus(Form1->Edit2);
  QGuiApplication::clipboard()->setText(QString::fromUtf8("a€bĀc"));
  Form1->Edit2->paste();
  QCOMPARE(Form1->Edit2->text(), QString::fromUtf8("a€b?c"));
  QCOMPARE(Form1->Edit2->cursorPosition(), 5);

  Focus(Form1->Edit1);
  Prepare(-1, "");
  QGuiApplication::clipboard()->setText(QString("12") + QChar(0) + "34");
  Form1->Edit1->paste();
  QCOMPARE(Form1->Edit1->text(), QString("12"));
  QCOMPARE(changes_, QStringList{"12"});

  changes_.clear();
  QGuiApplication::clipboard()->setText(QString::fromUtf8("9Ā"));
  Form1->Edit1->paste();
  QCOMPARE(Form1->Edit1->text(), QString("129?"));
  QCOMPARE(changes_, QStringList{"129?"});
  QCOMPARE(Form1->Edit1->Text(), std::string("129?"));
}

// Text an input method commits goes through the filter one character at a
// time, like typed characters.
void WindowTest::inputMethodTextIsTyped() {
  Focus(Form1->Edit1);
  Prepare(0, "123");
  Form1->Edit1->setCursorPosition(3);
  QInputMethodEvent commit;
  commit.setCommitString(QString::fromUtf8("4a5.Ā6"));
  QApplication::sendEvent(Form1->Edit1, &commit);
  QCOMPARE(Form1->Edit1->text(), QString("123.456"));
  QCOMPARE(Form1->Edit1->cursorPosition(), 7);

  QInputMethodEvent other;  // Edit2 has no key-press handler, the code page still holds
  other.setCommitString(QString::fromUtf8("aĀº"));
  QApplication::sendEvent(Form1->Edit2, &other);
  QCOMPARE(Form1->Edit2->text(), QString::fromUtf8("aº"));
}

void WindowTest::exitOutcomes_data() {
  QTest::addColumn<int>("kind");
  QTest::addColumn<QString>("text");
  QTest::addColumn<QString>("message");  // empty: no box
  QTest::addColumn<int>("icon");
  QTest::addColumn<QString>("textAfter");
  QTest::addColumn<bool>("focusBack");  // Edit1 has the focus afterwards
  const int none = QMessageBox::NoIcon;
  const int stop = QMessageBox::Critical;
  QTest::newRow("empty") << -1 << "" << "" << none << "" << false;
  QTest::newRow("valid cpf") << 0 << "123.456.789-09" << "" << none << "123.456.789-09" << false;
  QTest::newRow("valid cnpj") << 1 << "11.222.333/0001-81" << "" << none << "11.222.333/0001-81"
                              << false;
  QTest::newRow("wrong cpf digits") << 0 << "123.456.789-00"
                                    << QString::fromUtf8("O CPF Nº 12345678900, não é válido ")
                                    << none << "123.456.789-00" << false;
  QTest::newRow("wrong cnpj digits") << 1 << "11.222.333/0001-80"
                                     << QString::fromUtf8("O CNPJ Nº 11222333000180, não é válido ")
                                     << none << "11.222.333/0001-80" << false;
  QTest::newRow("no kind") << -1 << "52091384615" << kGeneral << none << "" << true;
  QTest::newRow("short cpf") << 0 << "123.456.789-0" << kGeneral << none << "" << true;
  QTest::newRow("cnpj with cpf kind") << 0 << "11.222.333/0001-81" << kGeneral << none << "" << true;
  QTest::newRow("conversion error") << 0 << "123.56..789-09" << "'.' is not a valid integer value."
                                    << stop << "123.56..789-09" << false;
  QTest::newRow("conversion error, letter") << 0 << "12a.456.789-09"
                                            << "'a' is not a valid integer value." << stop
                                            << "12a.456.789-09" << false;
}

void WindowTest::exitOutcomes() {
  QFETCH(int, kind);
  QFETCH(QString, text);
  QFETCH(QString, message);
  QFETCH(int, icon);
  QFETCH(QString, textAfter);
  QFETCH(bool, focusBack);

  Focus(Form1->Edit1);
  Prepare(kind, text);
  BoxCloser closer;
  QTest::mouseClick(Form1->Edit2, Qt::LeftButton);

  QCOMPARE(exits_, 1);
  if (message.isEmpty()) {
    QCOMPARE(closer.seen.size(), 0);
  } else {
    QCOMPARE(closer.seen.size(), 1);
    const SeenBox& box = closer.seen[0];
    QCOMPARE(box.text, message);
    QCOMPARE(box.caption, Application->Title());
    QCOMPARE(int(box.icon), icon);
    QCOMPARE(box.buttons, QStringList{"OK"});
    QVERIFY(box.ok_is_default);
    QVERIFY(box.ok_is_escape);
    if (icon == QMessageBox::NoIcon) QVERIFY(!box.ok_has_icon);
    QCOMPARE(box.centre, QGuiApplication::primaryScreen()->availableGeometry().center());
  }
  QCOMPARE(Form1->Edit1->text(), textAfter);
  QTRY_COMPARE(QApplication::focusWidget(), focusBack ? static_cast<QWidget*>(Form1->Edit1)
                                                      : static_cast<QWidget*>(Form1->Edit2));
  QCOMPARE(QApplication::activeWindow(), static_cast<QWidget*>(Form1));
  QCOMPARE(exits_, 1);
}

void WindowTest::resetEndState() {
  Focus(Form1->Edit1);
  Prepare(0, "123.456.789-0");
  BoxCloser closer;
  QTest::keyClick(Form1->Edit1, Qt::Key_Tab);
  QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(Form1->Edit1));
  QCOMPARE(closer.seen.size(), 1);
  QCOMPARE(exits_, 1);
  QCOMPARE(changes_, QStringList{""});
  QCOMPARE(Form1->Edit1->text(), QString());
  // Typing goes on in the field.
  QTest::keyClicks(QApplication::focusWidget(), "1234");
  QCOMPARE(Form1->Edit1->text(), QString("123.4"));
}

void WindowTest::noExitForContextMenuOrClose() {
  Focus(Form1->Edit1);
  Prepare(0, "123");
  QTimer::singleShot(50, [] {
    if (QWidget* popup = QApplication::activePopupWidget()) popup->close();
  });
  QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(5, 5), Form1->Edit1->mapToGlobal(QPoint(5, 5)));
  QApplication::sendEvent(Form1->Edit1, &event);
  QCOMPARE(exits_, 0);

  BoxCloser closer;
  Form1->close();
  QCOMPARE(exits_, 0);
  QCOMPARE(closer.seen.size(), 0);
}

// Clicking a radio item leaves Edit1; the exit's message box is open while
// the user lets the button go, so the press must not leave the item pressed.
void WindowTest::pressThatEndedDuringABoxIsDropped() {
  QRadioButton* juridica = Form1->RadioGroup1->Items()[1];
  Focus(Form1->Edit1);
  Prepare(0, "1234");
  BoxCloser closer;
  closer.before_close = [juridica] { QTest::mouseRelease(juridica, Qt::LeftButton); };
  QTest::mousePress(juridica, Qt::LeftButton);
  QCOMPARE(closer.seen.size(), 1);
  QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(Form1->Edit1));
  QVERIFY(!juridica->isDown());
  QCOMPARE(Form1->RadioGroup1->ItemIndex(), 0);
  QCOMPARE(Form1->Edit1->text(), QString());
}

void WindowTest::tabOrderAndRadioRule() {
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
  walk({{Qt::Key_Tab, edit1}, {Qt::Key_Tab, edit2}, {Qt::Key_Backtab, edit1},
        {Qt::Key_Backtab, edit2}});

  // A click on the blank right part of the item selects it.
  QTest::mouseClick(juridica, Qt::LeftButton, {}, QPoint(juridica->width() - 3, juridica->height() / 2));
  QCOMPARE(Form1->RadioGroup1->ItemIndex(), 1);
  QCOMPARE(QApplication::focusWidget(), juridica);
  walk({{Qt::Key_Tab, edit2}, {Qt::Key_Tab, edit1}, {Qt::Key_Tab, juridica},
        {Qt::Key_Backtab, edit1}, {Qt::Key_Tab, juridica}});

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

void WindowTest::autoSelect() {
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

void WindowTest::badLayout_data() {
  QTest::addColumn<QString>("change");  // replaces the first "from" of the good layout
  QTest::addColumn<QString>("from");
  QTest::addColumn<QString>("message");
  QTest::newRow("no such handler") << "\"OnChange\": \"Edit1Changed\"" << "\"OnChange\": \"Edit1Change\""
                                   << "Edit1.OnChange: TForm1 has no handler 'Edit1Changed'";
  QTest::newRow("wrong parameters") << "\"OnExit\": \"Edit1KeyPress\"" << "\"OnExit\": \"Edit1Exit\""
                                    << "Edit1.OnExit: the handler 'Edit1KeyPress' does not take (QObject*)";
  QTest::newRow("not a handler") << "\"OnKeyPress\": \"Mascara\"" << "\"OnKeyPress\": \"Edit1KeyPress\""
                                 << "Edit1.OnKeyPress: the handler 'Mascara' does not take (QObject*, char&)";
  QTest::newRow("unknown class") << "\"class\": \"TMemo\"" << "\"class\": \"TEdit\""
                                 << "Edit1: unknown class 'TMemo'";
  QTest::newRow("unknown property") << "\"Tabbing\": 2" << "\"TabOrder\": 2"
                                    << "Edit1.Tabbing: no such property";
  QTest::newRow("not JSON") << "\"Left\" 192" << "\"Left\": 192" << "Unit1.json: ";
}

void WindowTest::badLayout() {
  QFETCH(QString, change);
  QFETCH(QString, from);
  QFETCH(QString, message);
  QFile good(TForm1::kLayout);
  QVERIFY(good.open(QIODevice::ReadOnly));
  QString layout = QString::fromUtf8(good.readAll());
  QVERIFY(layout.contains(from));
  layout.replace(layout.indexOf(from), from.size(), change);
  QTemporaryDir dir;
  QFile bad(dir.filePath("Unit1.json"));
  QVERIFY(bad.open(QIODevice::WriteOnly));
  bad.write(layout.toUtf8());
  bad.close();
  try {
    TForm1 form(bad.fileName());
    QFAIL("the layout was read");
  } catch (const EReadError& e) {
    QVERIFY2(QString::fromStdString(e.Message()).contains(message), e.what());
  }
}

int main(int argc, char** argv) {
  TApplication application(argc, argv);
  WindowTest test;
  return QTest::qExec(&test, argc, argv);
}

#include "window_test.moc"
