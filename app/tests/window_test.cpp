#include <QAbstractScrollArea>
#include <QClipboard>
#include <QFocusEvent>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QImageReader>
#include <QLineEdit>
#include <QMap>
#include <QMenu>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QAccessible>
#include <QScrollBar>
#include <QStyle>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <functional>
#include <memory>

#include "app/Unit1.h"
#include "app/main_icon.h"
#include "entry/tests/keystroke_rows.h"
#include "entry/tests/memory_field.h"
#include "platform/runtime/exceptions.h"
#include "platform/widgets/application.h"
#include "platform/widgets/cp1252_qstring.h"
#include "platform/widgets/native_frame.h"
#include "platform/widgets/tests/focus_in_reason.h"
#include "platform/widgets/tests/paste_ways.h"

namespace {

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
    s.description = box->accessibleDescription();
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

// The icon as drawn, to hold the pixels made at build time against.
namespace xpm {
#include "app/MAINICON.xpm"
}  // namespace xpm

// Pastes as the box's context menu does, after the right press that opened
// the menu has reached the box.
void PasteFromMenu(TEdit* edit) {
  QTest::mouseClick(edit, Qt::RightButton);
  edit->paste();
}

const QString kGeneral = QString::fromUtf8("O Nº do CPF/CNPJ não é válido ");

}  // namespace

class WindowTest : public QObject {
  Q_OBJECT

 private slots:
  void init();
  void cleanup();

  void startState();
  void scrollsWhenSmall_data();
  void scrollsWhenSmall();
  void scrollBringsTheFocusIntoView();
  void wheelScrolls();
  void accessibleAsAFrame();
  void editTable_data();
  void editTable();
  void keystrokes_data();
  void keystrokes();
  void freeFieldKeystrokes_data();
  void freeFieldKeystrokes();
  void pasteShortcutRefusedContextMenuPasteAccepted();
  void userChangesAreKeptToTheCodePage();
  void spreadsheetCellPasted_data();
  void spreadsheetCellPasted();
  void pasteCaretThroughReplacedCharacters_data();
  void pasteCaretThroughReplacedCharacters();
  void keysWithoutACharacterTypeNothing_data();
  void keysWithoutACharacterTypeNothing();
  void typedCharacterOutsideTheCodePageIsAQuestionMark();
  void inputMethodTextIsTyped();
  void exitOutcomes_data();
  void exitOutcomes();
  void alphanumericCnpjCaption();
  void resetEndState();
  void noExitForContextMenuOrClose();
  void pressThatEndedDuringABoxIsDropped();
  void droppedPressLeavesNoTabStop_data();
  void droppedPressLeavesNoTabStop();
  void rightPressThatEndedDuringABoxOpensNoMenu();
  void controlMovedToGetsNoEnterWhenTheFocusIsTakenBack_data();
  void controlMovedToGetsNoEnterWhenTheFocusIsTakenBack();
  void tabOrderAndRadioRule();
  void autoSelect();
  void activatedAgainSelectsNothing_data();
  void activatedAgainSelectsNothing();
  void badLayout_data();
  void badLayout();
  void iconPixelsAreTheIconImage();
  void windowsIconHasEverySize();
  void windowsIconHalfIsSharp();
  void windowsIconImages_data();
  void windowsIconImages();

 private:
  // Puts `text` into Edit1 unformatted, then selects `kind`.
  void Prepare(int kind, const QString& text);
  void Focus(QWidget* widget);

  int exits_ = 0;
  QStringList changes_;
  QList<int> keys_;  // the characters Edit1's key-press handler saw
  // Closes a message box no test expected, so that the test fails instead
  // of waiting on it: one still open a second after it was first seen.
  QTimer box_guard_;
  QPointer<QMessageBox> seen_box_;
  int unexpected_boxes_ = 0;
};

void WindowTest::init() {
  exits_ = 0;
  changes_.clear();
  keys_.clear();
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
  auto key_press = Form1->Edit1->OnKeyPress;
  Form1->Edit1->OnKeyPress = [this, key_press](QObject* sender, char& key) {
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
  // The layout's outer size less the frame it was made with, whatever frame
  // is drawn around it (here Qt's offscreen platform's), which stands at the
  // layout's place.
  QCOMPARE(Form1->size(), QSize(375, 123).shrunkBy(LayoutFrame()));
  QTRY_COMPARE(Form1->frameGeometry().topLeft(), QPoint(192, 114));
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
  // A window as large as its controls makes no scroll bar, and no scroll area.
  QVERIFY(Form1->findChildren<QScrollBar*>().isEmpty());
  QVERIFY(Form1->findChildren<QAbstractScrollArea*>().isEmpty());
  QCOMPARE(Application->Title(), QString("window_tests"));  // the first character keeps its case
}

namespace {

// The form's scroll bar of that orientation, if it has one shown.
QScrollBar* ShownBar(QWidget* form, Qt::Orientation orientation) {
  for (QScrollBar* bar : form->findChildren<QScrollBar*>())
    if (bar->orientation() == orientation && bar->isVisible()) return bar;
  return nullptr;
}

// Where `widget` shows in its window's client area.
QRect InForm(QWidget* widget) { return QRect(widget->mapTo(widget->window(), QPoint(0, 0)), widget->size()); }

}  // namespace

// The controls cover 361 x 85 pixels of the client area. A bar takes its
// extent from the other direction, and may so bring the other bar.
void WindowTest::scrollsWhenSmall_data() {
  QTest::addColumn<QSize>("size");  // the client area, with the extents below added
  QTest::addColumn<int>("more_w");  // scroll bar extents added to the width
  QTest::addColumn<int>("more_h");
  QTest::addColumn<bool>("horizontal");
  QTest::addColumn<bool>("vertical");
  QTest::newRow("layout size") << QSize(375, 98) << 0 << 0 << false << false;
  QTest::newRow("exactly the controls") << QSize(361, 85) << 0 << 0 << false << false;
  QTest::newRow("a pixel too narrow, room below") << QSize(360, 85) << 0 << 1 << true << false;
  QTest::newRow("a pixel too narrow, the bar takes the room") << QSize(360, 85) << 0 << 0 << true << true;
  QTest::newRow("a pixel too low, room at the right") << QSize(361, 84) << 1 << 0 << false << true;
  QTest::newRow("too low") << QSize(400, 60) << 0 << 0 << false << true;
  QTest::newRow("too small both ways") << QSize(200, 60) << 0 << 0 << true << true;
  QTest::newRow("one pixel") << QSize(1, 1) << 0 << 0 << true << true;
}

void WindowTest::scrollsWhenSmall() {
  QFETCH(QSize, size);
  QFETCH(int, more_w);
  QFETCH(int, more_h);
  QFETCH(bool, horizontal);
  QFETCH(bool, vertical);
  const int extent = Form1->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, Form1);
  size += QSize(more_w * extent, more_h * extent);
  QVERIFY(!ShownBar(Form1, Qt::Horizontal));
  QVERIFY(!ShownBar(Form1, Qt::Vertical));

  Form1->resize(size);
  QTRY_COMPARE(ShownBar(Form1, Qt::Horizontal) != nullptr, horizontal);
  QCOMPARE(ShownBar(Form1, Qt::Vertical) != nullptr, vertical);
  QCOMPARE(Form1->Edit1->geometry(), QRect(16, 64, 177, 21));  // controls keep their places
  QCOMPARE(InForm(Form1->Edit1), QRect(16, 64, 177, 21));      // until scrolled

  // Scrolled to the end, the far corner of the controls meets the bars.
  QPoint view(size.width() - (vertical ? extent : 0), size.height() - (horizontal ? extent : 0));
  view = QPoint(std::max(view.x(), 0), std::max(view.y(), 0));
  if (QScrollBar* bar = ShownBar(Form1, Qt::Horizontal)) bar->setValue(bar->maximum());
  if (QScrollBar* bar = ShownBar(Form1, Qt::Vertical)) bar->setValue(bar->maximum());
  const QRect edit2 = InForm(Form1->Edit2);
  QCOMPARE(edit2.right() + 1, horizontal ? view.x() : 361);
  QCOMPARE(edit2.bottom() + 1, vertical ? view.y() : 85);

  // Grown back, the bars go and the controls return to their places.
  Form1->resize(375, 98);
  QTRY_VERIFY(!ShownBar(Form1, Qt::Horizontal));
  QVERIFY(!ShownBar(Form1, Qt::Vertical));
  QCOMPARE(InForm(Form1->Edit1), QRect(16, 64, 177, 21));
  QCOMPARE(InForm(Form1->Edit2), QRect(200, 64, 161, 21));
}

// A control the keyboard moves the focus to is scrolled into view, as far
// as the view allows, with no exit event on the way.
void WindowTest::scrollBringsTheFocusIntoView() {
  Form1->resize(150, 50);
  QTRY_VERIFY(ShownBar(Form1, Qt::Vertical));
  const int extent = Form1->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, Form1);
  const QRect view(0, 0, 150 - extent, 50 - extent);
  Prepare(0, QString());  // a kind selected: its item is a tab stop
  Focus(Form1->Edit2);
  for (QWidget* next : {static_cast<QWidget*>(Form1->Edit1), static_cast<QWidget*>(Form1->RadioGroup1->Items()[0]),
                        static_cast<QWidget*>(Form1->Edit2)}) {
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), next);
    const QRect at = InForm(next);
    // Wider than the view: its middle at the view's middle; else all of it shows.
    if (at.width() > view.width())
      QVERIFY2(std::abs(at.center().x() - view.center().x()) <= 1, qPrintable(QString::number(at.x())));
    else
      QVERIFY(at.left() >= view.left() && at.right() <= view.right());
    QVERIFY2(at.top() >= view.top() && at.bottom() <= view.bottom(), qPrintable(QString::number(at.y())));
  }
  QCOMPARE(exits_, 1);  // Edit1 left once, for the radio item
}

void WindowTest::wheelScrolls() {
  Form1->resize(400, 60);
  QTRY_VERIFY(ShownBar(Form1, Qt::Vertical));
  QScrollBar* bar = ShownBar(Form1, Qt::Vertical);
  QWheelEvent down(QPointF(20, 70), Form1->mapToGlobal(QPointF(20, 70)), QPoint(), QPoint(0, -120),
                   Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
  QApplication::sendEvent(Form1, &down);  // as it comes up from the control under the pointer
  QVERIFY(down.isAccepted());
  QVERIFY(bar->value() > 0);
  QCOMPARE(InForm(Form1->Edit1).top(), 64 - bar->value());

  // Sideways, with no horizontal bar: left to the window's parent.
  QWheelEvent sideways(QPointF(20, 70), Form1->mapToGlobal(QPointF(20, 70)), QPoint(), QPoint(-120, 0),
                       Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
  QApplication::sendEvent(Form1, &sideways);
  QVERIFY(!sideways.isAccepted());
}

void WindowTest::accessibleAsAFrame() {
  QAccessibleInterface* window = QAccessible::queryAccessibleInterface(Form1);
  QVERIFY(window);
  QCOMPARE(window->role(), QAccessible::Window);
  QCOMPARE(window->text(QAccessible::Name), Form1->windowTitle());
  QVERIFY(window->indexOfChild(QAccessible::queryAccessibleInterface(Form1->Edit1)) < 0);  // not a direct child
  QAccessibleInterface* edit = QAccessible::queryAccessibleInterface(Form1->Edit1);
  int depth = 0;
  for (QAccessibleInterface* up = edit; up && up != window; up = up->parent()) ++depth;
  QVERIFY(depth > 0 && depth < 5);  // the edit box is found under the frame
}

// The rows of the number field's edit table, each run on the in-memory
// field and on the real edit box in turn: both must give the same text,
// caret and number of change-event runs.
// The numeric rows run without and with the alphanumeric CNPJ, which must
// change none of them; the alphanumeric rows with it.
void WindowTest::editTable_data() {
  QTest::addColumn<bool>("alphanumericRows");  // AlphanumericCnpjRows(), else KeystrokeRows()
  QTest::addColumn<int>("row");                // index into those rows
  QTest::addColumn<bool>("alphanumeric");      // the window's CNPJ alphabet has the capitals
  QTest::addColumn<bool>("real");
  for (bool alphanumeric_rows : {false, true}) {
    const std::vector<KeystrokeRow>& rows = alphanumeric_rows ? AlphanumericCnpjRows() : KeystrokeRows();
    for (int i = 0; i < static_cast<int>(rows.size()); ++i) {
      for (bool alphanumeric : {false, true}) {
        if (alphanumeric_rows && !alphanumeric) continue;
        for (bool real : {false, true}) {
          const QByteArray tag = QByteArray(rows[i].tag) + (alphanumeric ? " [alphanumeric CNPJ]" : "") +
                                 (real ? " [TEdit]" : " [memory]");
          QTest::newRow(tag.constData()) << alphanumeric_rows << i << alphanumeric << real;
        }
      }
    }
  }
}

void WindowTest::editTable() {
  QFETCH(bool, alphanumericRows);
  QFETCH(int, row);
  QFETCH(bool, alphanumeric);
  QFETCH(bool, real);
  const KeystrokeRow& r = (alphanumericRows ? AlphanumericCnpjRows() : KeystrokeRows())[row];
  const Alphabet alphabet = alphanumeric ? Alphabet::kDigitsAndCapitals : Alphabet::kDigits;

  QString text;
  int caret = 0;
  int selected = 0;
  int runs = 0;
  if (!real) {
    MemoryField field;
    field.cnpj_alphabet = alphabet;
    field.Apply(r);
    text = FromCp1252(field.text);
    caret = static_cast<int>(field.caret);
    selected = static_cast<int>(field.selection);
    runs = static_cast<int>(field.changes.size());
  } else {
    TEdit* edit = Form1->Edit1;
    Form1->SetCnpjAlphabet(alphabet);
    Focus(edit);
    Prepare(r.kind, FromCp1252(r.before));
    if (r.selection > 0) {
      edit->setSelection(static_cast<int>(r.caret + r.selection), -static_cast<int>(r.selection));
    } else {
      edit->setCursorPosition(static_cast<int>(r.caret));
    }
    switch (r.input) {
      case KeystrokeRow::Input::kType: {
        const auto code = static_cast<unsigned char>(r.chars.at(0));
        if (code == '\r') {
          QTest::keyClick(edit, Qt::Key_Return);
        } else if (code == 0x1B) {
          QTest::keyClick(edit, Qt::Key_Escape);
        } else if (code >= 1 && code <= 26) {  // Ctrl+A to Ctrl+Z; Ctrl+H is a backspace
          QTest::keyClick(edit, static_cast<Qt::Key>(Qt::Key_A + code - 1), Qt::ControlModifier);
        } else if (code >= 0xC0) {
          // A Latin-1 letter, which QTest cannot type by its text: its key is
          // the capital's code, as a keyboard sends it.
          const QString typed = FromCp1252(r.chars);
          QTest::sendKeyEvent(QTest::Click, edit, static_cast<Qt::Key>(typed.at(0).toUpper().unicode()), typed,
                              Qt::NoModifier);
        } else {
          QTest::keyClicks(edit, FromCp1252(r.chars));
        }
        break;
      }
      case KeystrokeRow::Input::kBackspace:
        QTest::keyClick(edit, Qt::Key_Backspace);
        break;
      case KeystrokeRow::Input::kDelete:
        QTest::keyClick(edit, Qt::Key_Delete);
        break;
      case KeystrokeRow::Input::kPaste:
        QGuiApplication::clipboard()->setText(FromCp1252(r.chars));
        QTest::keyClick(edit, Qt::Key_Insert, Qt::ShiftModifier);
        break;
      case KeystrokeRow::Input::kWrite:
        edit->SetText(r.chars);
        break;
    }
    text = edit->text();
    caret = edit->cursorPosition();
    selected = static_cast<int>(edit->selectedText().size());
    runs = static_cast<int>(changes_.size());
    QCOMPARE(exits_, 0);
  }
  QCOMPARE(text, FromCp1252(r.after));
  QCOMPARE(caret, static_cast<int>(r.caret_after));
  QCOMPARE(runs, r.runs);
  QCOMPARE(selected, r.runs > 0 ? 0 : static_cast<int>(r.selection));
}

// Keys that only a real edit box has.
void WindowTest::keystrokes_data() {
  QTest::addColumn<int>("kind");
  QTest::addColumn<QString>("before");
  QTest::addColumn<int>("caret");
  QTest::addColumn<QTestEventList>("keys");
  QTest::addColumn<QString>("after");
  QTest::addColumn<int>("caretAfter");
  QTest::addColumn<int>("changes");

  auto key = [](Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier) {
    QTestEventList list;
    list.addKeyClick(k, m);
    return list;
  };
  QTest::newRow("arrows move the caret") << 0 << "123" << 3 << key(Qt::Key_Left) << "123" << 2 << 0;
  QTest::newRow("Shift+Insert pastes") << 0 << "" << 0 << key(Qt::Key_Insert, Qt::ShiftModifier)
                                       << "123.456.789-01" << 14 << 2;
  QTest::newRow("Ctrl+Backspace refused") << 0 << "123" << 3 << key(Qt::Key_Backspace, Qt::ControlModifier)
                                          << "123" << 3 << 0;
}

void WindowTest::keystrokes() {
  QFETCH(int, kind);
  QFETCH(QString, before);
  QFETCH(int, caret);
  QFETCH(QTestEventList, keys);
  QFETCH(QString, after);
  QFETCH(int, caretAfter);
  QFETCH(int, changes);

  QGuiApplication::clipboard()->setText("123456789012345");
  Focus(Form1->Edit1);
  Prepare(kind, before);
  Form1->Edit1->setCursorPosition(caret);
  keys.simulate(Form1->Edit1);

  QCOMPARE(Form1->Edit1->text(), after);
  QCOMPARE(Form1->Edit1->cursorPosition(), caretAfter);
  QCOMPARE(changes_.size(), changes);
  QCOMPARE(exits_, 0);
}

// Keys in Edit2, which has no handlers: a printable character stands as
// typed, and a key that means something to the box (Ctrl+Backspace, which
// types code 127) does that, with no character inserted.
void WindowTest::freeFieldKeystrokes_data() {
  QTest::addColumn<QString>("before");
  QTest::addColumn<int>("caret");
  QTest::addColumn<QTestEventList>("keys");
  QTest::addColumn<QString>("after");
  QTest::addColumn<int>("caretAfter");

  auto keys = [](const QString& text) {
    QTestEventList list;
    list.addKeyClicks(text);
    return list;
  };
  QTestEventList ctrl_backspace;
  ctrl_backspace.addKeyClick(Qt::Key_Backspace, Qt::ControlModifier);
  QTest::newRow("blank") << "ab" << 2 << keys(" ") << "ab " << 3;
  QTest::newRow("tilde") << "ab" << 2 << keys("~") << "ab~" << 3;
  QTest::newRow("blank and tilde inside") << "ab" << 1 << keys(" ~ ") << "a ~ b" << 4;
  QTest::newRow("Ctrl+Backspace deletes the word before") << "ab cd" << 5 << ctrl_backspace << "ab " << 3;
}

void WindowTest::freeFieldKeystrokes() {
  QFETCH(QString, before);
  QFETCH(int, caret);
  QFETCH(QTestEventList, keys);
  QFETCH(QString, after);
  QFETCH(int, caretAfter);

  Focus(Form1->Edit2);
  Form1->Edit2->setText(before);
  Form1->Edit2->setCursorPosition(caret);
  keys.simulate(Form1->Edit2);

  QCOMPARE(Form1->Edit2->text(), after);
  QCOMPARE(Form1->Edit2->cursorPosition(), caretAfter);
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
  PasteFromMenu(Form1->Edit2);
  QCOMPARE(Form1->Edit2->text(), QString::fromUtf8("a€b?c"));
  QCOMPARE(Form1->Edit2->cursorPosition(), 5);

  Focus(Form1->Edit1);
  Prepare(-1, "");
  QGuiApplication::clipboard()->setText(QString("12") + QChar(0) + "34");
  PasteFromMenu(Form1->Edit1);
  QCOMPARE(Form1->Edit1->text(), QString("12"));
  QCOMPARE(changes_, QStringList{"12"});

  changes_.clear();
  QGuiApplication::clipboard()->setText(QString::fromUtf8("9Ā"));
  PasteFromMenu(Form1->Edit1);
  QCOMPARE(Form1->Edit1->text(), QString("129?"));
  QCOMPARE(changes_, QStringList{"129?"});
  QCOMPARE(Form1->Edit1->Text(), std::string("129?"));
}

// A cell copied from a spreadsheet, "11144477735" and CR LF, pasted with
// FISICA chosen: Edit1 shows the CPF formatted, and leaving it raises no
// message, the CPF being valid; Edit2 holds the digits. Ctrl+V stays refused
// in Edit1, which stays empty.
void WindowTest::spreadsheetCellPasted_data() {
  QTest::addColumn<int>("box");  // 1: Edit1, 2: Edit2
  QTest::addColumn<PasteWay>("way");
  QTest::addColumn<QString>("shown");
  QTest::addColumn<QStringList>("messages");  // on leaving Edit1 for Edit2
  for (PasteWay way : {PasteWay::kShiftInsert, PasteWay::kContextMenu, PasteWay::kDrop}) {
    QTest::addRow("Edit1, %s", NameOf(way)) << 1 << way << "111.444.777-35" << QStringList();
  }
  QTest::newRow("Edit1, Ctrl+V refused") << 1 << PasteWay::kCtrlV << "" << QStringList();
  for (PasteWay way : {PasteWay::kCtrlV, PasteWay::kShiftInsert, PasteWay::kContextMenu, PasteWay::kDrop}) {
    QTest::addRow("Edit2, %s", NameOf(way)) << 2 << way << "11144477735" << QStringList();
  }
}

void WindowTest::spreadsheetCellPasted() {
  QFETCH(int, box);
  QFETCH(PasteWay, way);
  QFETCH(QString, shown);
  QFETCH(QStringList, messages);
  TEdit* edit = box == 1 ? Form1->Edit1 : Form1->Edit2;
  Focus(edit);
  Prepare(0, "");
  QVERIFY(PasteBy(way, edit, "11144477735\r\n"));
  QCOMPARE(edit->text(), shown);
  QCOMPARE(edit->cursorPosition(), shown.size());
  if (box != 1) return;
  BoxCloser closer;
  QTest::mouseClick(Form1->Edit2, Qt::LeftButton);
  QCOMPARE(exits_, 1);
  QStringList seen;
  for (const SeenBox& b : closer.seen) seen << b.text;
  QCOMPARE(seen, messages);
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
  QCOMPARE(Form1->Edit2->text(), QString::fromUtf8("a?º"));  // as typed: "?" outside the code page
}

// Pasted characters outside the code page become "?": the caret stays after
// the character it stood after, one beyond the BMP (two UTF-16 units)
// included.
void WindowTest::pasteCaretThroughReplacedCharacters_data() {
  QTest::addColumn<QString>("before");
  QTest::addColumn<int>("caret");
  QTest::addColumn<QString>("clip");
  QTest::addColumn<QString>("after");
  QTest::addColumn<int>("caretAfter");
  QTest::newRow("emoji inside") << "xy" << 1 << QString::fromUtf8("😀") << "x?y" << 2;
  QTest::newRow("two emoji and letters") << "xy" << 1 << QString::fromUtf8("a😀b😀") << "xa?b?y" << 5;
  QTest::newRow("emoji at the end") << "xy" << 2 << QString::fromUtf8("😀😀") << "xy??" << 4;
  QTest::newRow("Cyrillic inside") << "xy" << 1 << QString::fromUtf8("жж") << "x??y" << 3;
  QTest::newRow("combining mark") << "xy" << 1 << QString::fromUtf8("é") << "xe?y" << 3;
  QTest::newRow("cut at an end character") << "xy" << 1 << QString("a") + QChar(0) + "b" << "xa" << 2;
}

void WindowTest::pasteCaretThroughReplacedCharacters() {
  QFETCH(QString, before);
  QFETCH(int, caret);
  QFETCH(QString, clip);
  QFETCH(QString, after);
  QFETCH(int, caretAfter);
  Focus(Form1->Edit2);
  Form1->Edit2->setText(before);
  Form1->Edit2->setCursorPosition(caret);
  QGuiApplication::clipboard()->setText(clip);
  PasteFromMenu(Form1->Edit2);
  QCOMPARE(Form1->Edit2->text(), after);
  QCOMPARE(Form1->Edit2->cursorPosition(), caretAfter);
}

// A key that types no character (an Alt combination among them) inserts
// nothing into either box, and Edit1's key-press handler never sees it.
void WindowTest::keysWithoutACharacterTypeNothing_data() {
  QTest::addColumn<int>("key");
  QTest::addColumn<int>("modifiers");
  QTest::addColumn<QString>("text");
  const int alt = Qt::AltModifier;
  QTest::newRow("Alt+a") << int(Qt::Key_A) << alt << "a";
  QTest::newRow("Alt+Shift+A") << int(Qt::Key_A) << int(alt | Qt::ShiftModifier) << "A";
  QTest::newRow("Alt+.") << int(Qt::Key_Period) << alt << ".";
  QTest::newRow("Alt+1") << int(Qt::Key_1) << alt << "1";
  QTest::newRow("Alt+Shift+/") << int(Qt::Key_Question) << int(alt | Qt::ShiftModifier) << "?";
  QTest::newRow("Ctrl+Alt+c") << int(Qt::Key_C) << int(Qt::ControlModifier | alt) << "c";
  QTest::newRow("Meta+Alt+a") << int(Qt::Key_A) << int(Qt::MetaModifier | alt) << "a";
  QTest::newRow("Ctrl+1") << int(Qt::Key_1) << int(Qt::ControlModifier) << "1";
  QTest::newRow("Ctrl+Shift+1") << int(Qt::Key_Exclam) << int(Qt::ControlModifier | Qt::ShiftModifier) << "!";
  QTest::newRow("Alt+keypad 5") << int(Qt::Key_5) << int(alt | Qt::KeypadModifier) << "5";
  QTest::newRow("Delete with a text") << int(Qt::Key_Delete) << 0 << "\x7f";
  QTest::newRow("Tab with a text") << int(Qt::Key_Tab) << int(Qt::ControlModifier) << "\t";
}

void WindowTest::keysWithoutACharacterTypeNothing() {
  QFETCH(int, key);
  QFETCH(int, modifiers);
  QFETCH(QString, text);
  for (TEdit* edit : {Form1->Edit2, Form1->Edit1}) {  // Edit1 last: leaving it would judge "12"
    Focus(edit);
    edit->setText("12");
    edit->setCursorPosition(2);
    keys_.clear();
    QKeyEvent press(QEvent::KeyPress, key, Qt::KeyboardModifiers(modifiers), text);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::KeyboardModifiers(modifiers), text);
    QApplication::sendEvent(edit, &press);
    QApplication::sendEvent(edit, &release);
    QCOMPARE(edit->text(), QString("12"));
    QCOMPARE(keys_, QList<int>{});
  }
}

// A single-byte program receives a typed character outside its code page
// as "?": Edit2 takes it, Edit1's filter refuses it.
void WindowTest::typedCharacterOutsideTheCodePageIsAQuestionMark() {
  auto type = [](QWidget* widget, const QString& text) {  // QTest types ASCII only
    QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, text);
    QApplication::sendEvent(widget, &press);
  };
  Focus(Form1->Edit2);
  for (const char* c : {"a", "ж", "😀"}) type(Form1->Edit2, QString::fromUtf8(c));
  QCOMPARE(Form1->Edit2->text(), QString("a??"));
  QCOMPARE(Form1->Edit2->cursorPosition(), 3);

  Focus(Form1->Edit1);
  Prepare(0, "12");
  Form1->Edit1->setCursorPosition(2);
  keys_.clear();
  type(Form1->Edit1, QString::fromUtf8("ж"));
  QCOMPARE(Form1->Edit1->text(), QString("12"));
  QCOMPARE(keys_, QList<int>{'?'});
  QCOMPARE(changes_.size(), 0);
}

void WindowTest::exitOutcomes_data() {
  QTest::addColumn<int>("kind");
  QTest::addColumn<QString>("text");
  QTest::addColumn<QString>("message");  // empty: no box
  QTest::addColumn<int>("icon");
  QTest::addColumn<QString>("description");  // the box's kind, as a screen reader reads it
  QTest::addColumn<QString>("textAfter");
  QTest::addColumn<bool>("focusBack");  // Edit1 has the focus afterwards
  QTest::addColumn<bool>("alphanumeric");  // the window takes the alphanumeric CNPJ
  const int none = QMessageBox::NoIcon;
  const int stop = QMessageBox::Critical;
  const QString message = QStringLiteral("Mensagem do programa");
  const QString error = QStringLiteral("Erro do programa");
  QTest::newRow("empty") << -1 << "" << "" << none << "" << "" << false << false;
  QTest::newRow("valid cpf") << 0 << "123.456.789-09" << "" << none << "" << "123.456.789-09" << false << false;
  QTest::newRow("valid cnpj") << 1 << "11.222.333/0001-81" << "" << none << "" << "11.222.333/0001-81"
                              << false << false;
  QTest::newRow("wrong cpf digits") << 0 << "123.456.789-00"
                                    << QString::fromUtf8("O CPF Nº 12345678900, não é válido ")
                                    << none << message << "123.456.789-00" << false << false;
  QTest::newRow("wrong cnpj digits") << 1 << "11.222.333/0001-80"
                                     << QString::fromUtf8("O CNPJ Nº 11222333000180, não é válido ")
                                     << none << message << "11.222.333/0001-80" << false << false;
  QTest::newRow("no kind") << -1 << "52091384615" << kGeneral << none << message << "" << true << false;
  QTest::newRow("short cpf") << 0 << "123.456.789-0" << kGeneral << none << message << "" << true << false;
  QTest::newRow("cnpj with cpf kind") << 0 << "11.222.333/0001-81" << kGeneral << none << message << ""
                                      << true << false;
  QTest::newRow("conversion error") << 0 << "123.56..789-09" << "'.' is not a valid integer value."
                                    << stop << error << "123.56..789-09" << false << false;
  QTest::newRow("conversion error, letter") << 0 << "12a.456.789-09"
                                            << "'a' is not a valid integer value." << stop << error
                                            << "12a.456.789-09" << false << false;
  // With the alphanumeric CNPJ: the same numeric verdicts, and the
  // registry's numbers.
  QTest::newRow("valid cnpj, alphanumeric window") << 1 << "11.222.333/0001-81" << "" << none << ""
                                                   << "11.222.333/0001-81" << false << true;
  QTest::newRow("valid cpf, alphanumeric window") << 0 << "123.456.789-09" << "" << none << ""
                                                  << "123.456.789-09" << false << true;
  QTest::newRow("registry's example") << 1 << "12.ABC.345/01DE-35" << "" << none << "" << "12.ABC.345/01DE-35"
                                      << false << true;
  QTest::newRow("wrong alphanumeric digits") << 1 << "12.ABC.345/01DE-36"
                                             << QString::fromUtf8("O CNPJ Nº 12ABC34501DE36, não é válido ")
                                             << none << message << "12.ABC.345/01DE-36" << false << true;
  QTest::newRow("short alphanumeric cnpj") << 1 << "12.ABC.345/01DE-3" << kGeneral << none << message << ""
                                           << true << true;
  QTest::newRow("letters in a cpf, alphanumeric window") << 0 << "123.ABC.789-09"
                                                         << "'A' is not a valid integer value." << stop << error
                                                         << "123.ABC.789-09" << false << true;
  QTest::newRow("small letter in a cnpj, alphanumeric window") << 1 << "12.aBC.345/01DE-35"
                                                               << "'a' is not a valid integer value." << stop
                                                               << error << "12.aBC.345/01DE-35" << false << true;
  QTest::newRow("letters in a numeric window") << 1 << "12.ABC.345/01DE-35" << "'A' is not a valid integer value."
                                               << stop << error << "12.ABC.345/01DE-35" << false << false;
}

void WindowTest::exitOutcomes() {
  QFETCH(int, kind);
  QFETCH(QString, text);
  QFETCH(QString, message);
  QFETCH(int, icon);
  QFETCH(QString, description);
  QFETCH(QString, textAfter);
  QFETCH(bool, focusBack);
  QFETCH(bool, alphanumeric);

  Form1->SetCnpjAlphabet(alphanumeric ? Alphabet::kDigitsAndCapitals : Alphabet::kDigits);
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
    QCOMPARE(box.description, description);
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

// The window says when it takes the alphanumeric CNPJ; the application
// title, and so every box's caption, stays.
void WindowTest::alphanumericCnpjCaption() {
  const QString layout_caption = QStringLiteral("Desenvolvido pela equipe cpfcnpj");
  const QString title = Application->Title();
  QCOMPARE(Form1->windowTitle(), layout_caption);
  Form1->SetCnpjAlphabet(Alphabet::kDigitsAndCapitals);
  QCOMPARE(Form1->windowTitle(), layout_caption + QString::fromUtf8(" (CNPJ alfanumérico)"));
  QVERIFY(Form1->Edit1->accessibleDescription().contains(QStringLiteral("letras")));
  QVERIFY(Form1->RadioGroup1->Items()[1]->accessibleDescription().contains(QStringLiteral("letras")));
  QVERIFY(!Form1->RadioGroup1->Items()[0]->accessibleDescription().contains(QStringLiteral("letras")));
  QCOMPARE(Application->Title(), title);
  Form1->SetCnpjAlphabet(Alphabet::kDigitsAndCapitals);  // once, however often it is asked for
  QCOMPARE(Form1->windowTitle(), layout_caption + QString::fromUtf8(" (CNPJ alfanumérico)"));
  Form1->SetCnpjAlphabet(Alphabet::kDigits);
  QCOMPARE(Form1->windowTitle(), layout_caption);
  QVERIFY(!Form1->Edit1->accessibleDescription().contains(QStringLiteral("letras")));
  QCOMPARE(Form1->RadioGroup1->Items()[1]->accessibleDescription(),
           QString::fromUtf8("O número é um CNPJ, de 14 algarismos."));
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

// A press on a radio item that left Edit1 into a message box gives the item
// the focus for a moment; that must not leave the item a tab stop. Tab and
// Shift+Tab then reach only the selected item, or no item while none is.
void WindowTest::droppedPressLeavesNoTabStop_data() {
  QTest::addColumn<int>("kind");     // selected before the press
  QTest::addColumn<int>("pressed");  // the item pressed
  QTest::addColumn<QList<int>>("walk");  // where Tab, Tab, Tab, Shift+Tab, Shift+Tab, Shift+Tab go:
                                         // 0/1 an item, 2 Edit2, 3 Edit1
  QTest::newRow("no kind, FISICA pressed") << -1 << 0 << QList<int>{2, 3, 2, 3, 2, 3};
  QTest::newRow("no kind, JURIDICA pressed") << -1 << 1 << QList<int>{2, 3, 2, 3, 2, 3};
  QTest::newRow("FISICA selected, JURIDICA pressed") << 0 << 1 << QList<int>{0, 2, 3, 2, 0, 3};
  QTest::newRow("JURIDICA selected, FISICA pressed") << 1 << 0 << QList<int>{1, 2, 3, 2, 1, 3};
}

void WindowTest::droppedPressLeavesNoTabStop() {
  QFETCH(int, kind);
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
  const Qt::Key keys[] = {Qt::Key_Tab, Qt::Key_Tab, Qt::Key_Tab, Qt::Key_Backtab, Qt::Key_Backtab, Qt::Key_Backtab};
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
  qt_handleMouseEvent(window, window->mapFromGlobal(global), global, buttons, button, type, Qt::NoModifier,
                      timestamp);
}

// A right press on Edit2 that leaves Edit1 into a message box, released
// while the box is open: no context menu afterwards, the focus in Edit1.
void WindowTest::rightPressThatEndedDuringABoxOpensNoMenu() {
  Focus(Form1->Edit1);
  Prepare(0, "1234");
  BoxCloser closer;
  TEdit* edit2 = Form1->Edit2;
  closer.before_close = [edit2] { WindowMouse(edit2, QEvent::MouseButtonRelease, Qt::RightButton); };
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

// Edit2 selects its text when Tab or Shift+Tab brings the focus to it, but
// only after Edit1's exit event, and not at all when that event takes the
// focus back. Tab reaches Edit2 from Edit1 only while no kind is selected.
void WindowTest::controlMovedToGetsNoEnterWhenTheFocusIsTakenBack_data() {
  QTest::addColumn<int>("kind");
  QTest::addColumn<QString>("text");
  QTest::addColumn<int>("key");
  QTest::addColumn<bool>("focusBack");
  const int back = Qt::Key_Backtab;
  QTest::newRow("general message: the focus comes back") << 0 << "1234" << back << true;
  QTest::newRow("check-digit message: the focus goes on") << 0 << "123.456.789-00" << back << false;
  QTest::newRow("no message") << 0 << "123.456.789-09" << back << false;
  QTest::newRow("Tab, general message: the focus comes back") << -1 << "1234" << int(Qt::Key_Tab) << true;
}

void WindowTest::controlMovedToGetsNoEnterWhenTheFocusIsTakenBack() {
  QFETCH(int, kind);
  QFETCH(QString, text);
  QFETCH(int, key);
  QFETCH(bool, focusBack);
  Form1->Edit2->setText("abc");
  Focus(Form1->Edit1);
  Prepare(kind, text);
  BoxCloser closer;
  QString selected_while_open = "not seen";
  TEdit* edit2 = Form1->Edit2;
  closer.before_close = [&selected_while_open, edit2] { selected_while_open = edit2->selectedText(); };
  QTest::keyClick(Form1->Edit1, static_cast<Qt::Key>(key),
                  key == Qt::Key_Backtab ? Qt::ShiftModifier : Qt::NoModifier);
  QTRY_COMPARE(QApplication::focusWidget(),
               focusBack ? static_cast<QWidget*>(Form1->Edit1) : static_cast<QWidget*>(Form1->Edit2));
  if (!closer.seen.isEmpty()) QCOMPARE(selected_while_open, QString());
  QCOMPARE(Form1->Edit2->selectedText(), focusBack ? QString() : QString("abc"));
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

// The window active again gives the focus back to the control that had it,
// as it was: its text is not selected, and no exit event runs on the way.
void WindowTest::activatedAgainSelectsNothing_data() {
  QTest::addColumn<bool>("box");  // leaving Edit1 by a click into Edit2 opens a message box
  QTest::newRow("Alt+Tab to another window and back, in Edit1") << false;
  QTest::newRow("a check-digit message closed, in Edit2") << true;
}

void WindowTest::activatedAgainSelectsNothing() {
  QFETCH(bool, box);
  Form1->Edit2->setText("abc");
  Focus(Form1->Edit1);
  BoxCloser closer;
  TEdit* edit = box ? Form1->Edit2 : Form1->Edit1;
  const FocusInReason reason(edit);
  if (box) {
    Prepare(0, "123.456.789-00");
    QTest::mouseClick(Form1->Edit2, Qt::LeftButton, {}, QPoint(2, 5));  // the caret before the "a"
    QCOMPARE(closer.seen.size(), 1);
    QCOMPARE(exits_, 1);
  } else {
    Prepare(0, "1234");  // would be judged, cleared and focused again on leaving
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
  QTest::newRow("a control missing") << "\"name\": \"Edit3\"" << "\"name\": \"Edit2\""
                                     << "Form1: the layout has no TEdit named Edit2";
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

void WindowTest::iconPixelsAreTheIconImage() {
  const QImage drawn = QImage(xpm::MAINICON).convertToFormat(QImage::Format_ARGB32);
  const QImage built(reinterpret_cast<const uchar*>(MAINICON), MAINICON_width, MAINICON_height,
                     QImage::Format_ARGB32);
  QCOMPARE(built.size(), QSize(32, 32));
  QCOMPARE(built, drawn);
  QVERIFY(built.pixel(0, 0) != built.pixel(16, 16));  // not a blank picture
}

namespace {

// The images of the Windows icon file, read by Qt's own ICO decoder, by side;
// transparent pixels all 0, whatever colour they carry.
QMap<int, QImage> WindowsIconImages(QString* error) {
  QImageReader reader(QStringLiteral(CPFCNPJ_WINDOWS_ICON), "ico");
  QMap<int, QImage> images;
  for (int i = 0; i < reader.imageCount(); ++i) {
    QImage image;
    if (!reader.jumpToImage(i) || (image = reader.read()).isNull()) {
      *error = reader.errorString();
      return {};
    }
    image = image.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y)
      for (int x = 0; x < image.width(); ++x)
        if (qAlpha(image.pixel(x, y)) == 0) image.setPixel(x, y, 0);
    images.insert(image.width(), image);
  }
  return images;
}

QImage DrawnIcon() {
  QImage drawn = QImage(xpm::MAINICON).convertToFormat(QImage::Format_ARGB32);
  for (int y = 0; y < drawn.height(); ++y)
    for (int x = 0; x < drawn.width(); ++x)
      if (qAlpha(drawn.pixel(x, y)) == 0) drawn.setPixel(x, y, 0);
  return drawn;
}

constexpr QRgb kOutline = 0xff000080;  // the card's outline in the drawing

}  // namespace

// The Windows icon file holds one square image of each side Windows asks
// for, each one wide and high.
void WindowTest::windowsIconHasEverySize() {
  QString error;
  const QMap<int, QImage> images = WindowsIconImages(&error);
  QVERIFY2(!images.isEmpty(), qPrintable(error));
  QCOMPARE(images.keys(), (QList<int>{16, 20, 24, 32, 40, 48, 64, 256}));
  for (const QImage& image : images) QCOMPARE(image.height(), image.width());
}

// The 16 x 16 image is the drawing halved with no smoothing: each pixel one
// of the four of its 2 x 2 block, and the card's outline whole on all four
// sides.
void WindowTest::windowsIconHalfIsSharp() {
  QString error;
  const QImage half = WindowsIconImages(&error).value(16);
  QVERIFY2(!half.isNull(), qPrintable(error));
  const QImage drawn = DrawnIcon();
  for (int y = 0; y < 16; ++y) {
    for (int x = 0; x < 16; ++x) {
      const QRgb got = half.pixel(x, y);
      const QList<QRgb> block{drawn.pixel(2 * x, 2 * y), drawn.pixel(2 * x + 1, 2 * y),
                              drawn.pixel(2 * x, 2 * y + 1), drawn.pixel(2 * x + 1, 2 * y + 1)};
      QVERIFY2(block.contains(got), qPrintable(QStringLiteral("pixel %1, %2: %3").arg(x).arg(y).arg(got, 8, 16)));
    }
  }
  // The outline: rows 5 and 26, columns 1 and 30 of the drawing.
  QCOMPARE(half.pixel(8, 2), kOutline);
  QCOMPARE(half.pixel(8, 13), kOutline);
  QCOMPARE(half.pixel(0, 6), kOutline);
  QCOMPARE(half.pixel(15, 6), kOutline);
}

void WindowTest::windowsIconImages_data() {
  QTest::addColumn<int>("side");
  QTest::addColumn<bool>("from_half");  // the 16 x 16 image, else the drawing
  QTest::addColumn<int>("factor");      // each source pixel as factor x factor pixels
  QTest::addColumn<int>("margin");      // transparent pixels on each side
  QTest::newRow("20: the 16 on a transparent square") << 20 << true << 1 << 2;
  QTest::newRow("24: the 16 on a transparent square") << 24 << true << 1 << 4;
  QTest::newRow("32: the drawing itself") << 32 << false << 1 << 0;
  QTest::newRow("40: the drawing on a transparent square") << 40 << false << 1 << 4;
  QTest::newRow("48: the 16 three times") << 48 << true << 3 << 0;
  QTest::newRow("64: the drawing twice") << 64 << false << 2 << 0;
  QTest::newRow("256: the drawing eight times") << 256 << false << 8 << 0;
}

// Each other image is a whole-factor copy of the drawing or of its half,
// pixel for pixel, with a transparent margin where no factor fills it.
void WindowTest::windowsIconImages() {
  QFETCH(int, side);
  QFETCH(bool, from_half);
  QFETCH(int, factor);
  QFETCH(int, margin);
  QString error;
  const QMap<int, QImage> images = WindowsIconImages(&error);
  QVERIFY2(images.contains(side) && images.contains(16), qPrintable(error));
  const QImage source = from_half ? images.value(16) : DrawnIcon();
  const QImage image = images.value(side);
  QCOMPARE(source.width() * factor + 2 * margin, side);
  for (int y = 0; y < side; ++y) {
    for (int x = 0; x < side; ++x) {
      const int sx = x - margin, sy = y - margin;
      const bool inside = sx >= 0 && sy >= 0 && sx < source.width() * factor && sy < source.height() * factor;
      const QRgb want = inside ? source.pixel(sx / factor, sy / factor) : 0;
      QVERIFY2(image.pixel(x, y) == want, qPrintable(QStringLiteral("pixel %1, %2: %3, want %4")
                                                         .arg(x).arg(y).arg(image.pixel(x, y), 8, 16).arg(want, 8, 16)));
    }
  }
}

int main(int argc, char** argv) {
  TApplication application(argc, argv);
  WindowTest test;
  return QTest::qExec(&test, argc, argv);
}

#include "window_test.moc"
