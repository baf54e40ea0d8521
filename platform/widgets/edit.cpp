#include "platform/widgets/edit.h"

#include <QFocusEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>

#include <algorithm>
#include <vector>

#include "platform/runtime/cp1252.h"
#include "platform/runtime/text.h"
#include "platform/widgets/cp1252_qstring.h"
#include "platform/widgets/cp1252_validator.h"
#include "platform/widgets/error_report.h"
#include "platform/widgets/typed_chars.h"

TEdit::TEdit(QWidget* parent) : QLineEdit(parent) {
  // Every way text comes in (typing, an input method, a paste, a drop, a
  // screen reader's write) passes the validator; SetText and setText do not.
  setValidator(new Cp1252Validator(this));
  EditFocusEvents::Ensure();
  connect(this, &QLineEdit::textChanged, this, &TEdit::RaiseChange);
}

std::string TEdit::Text() const { return ToCp1252(text()); }

void TEdit::SetText(const std::string& value) {
  const std::string current = Text();
  if (value == current) return;
  const std::string stored = UpToEndChar(value);
  if (stored == current) {
    // Cutting made it equal: Qt sees no change, but the write still is one.
    RaiseChange();
    return;
  }
  setText(FromCp1252(stored));
}

void TEdit::SetCaret(std::size_t position) {
  // Qt's deselect does a change's whole round even with nothing selected:
  // 7 % of the handling of a typed digit.
  if (hasSelectedText()) deselect();
  setCursorPosition(static_cast<int>(std::min<std::size_t>(position, text().size())));
}

void TEdit::SetFocus() {
  activateWindow();
  setFocus(Qt::OtherFocusReason);
}

bool TEdit::Accepts(char& key) {
  if (!OnKeyPress) return true;
  return Dispatch([this, &key] { OnKeyPress(this, key); });
}

void TEdit::Type(char key) {
  const auto code = static_cast<unsigned char>(key);
  if (key == kBackspace) {
    backspace();
  } else if (!IsControl(code)) {
    insert(QString(QChar(static_cast<char16_t>(Cp1252ToCodePoint(code)))));
  }
}

// Before every key press Qt asks the focus control whether it takes the key
// itself rather than let a shortcut have it. Qt's edit box answers yes for a
// key below Escape (the keys that type a character) with no modifier but
// Shift or the keypad's, after trying the key against some twenty standard
// key sequences, each looked up afresh. The answer is given here without
// the look-ups, since either way it is yes: a third of the cost of handling
// a typed digit. edit_test's shortcutOverride holds it to Qt's own answer.
bool TEdit::event(QEvent* event) {
  if (event->type() == QEvent::ShortcutOverride && !isReadOnly()) {
    auto* key = static_cast<QKeyEvent*>(event);
    const Qt::KeyboardModifiers modifiers = key->modifiers();
    const bool plain = modifiers == Qt::NoModifier || modifiers == Qt::ShiftModifier ||
                       modifiers == Qt::KeypadModifier;
    if (key->key() < Qt::Key_Escape && plain) {
      key->accept();
      return true;
    }
  }
  return QLineEdit::event(event);
}

// Qt's edit box inserts the text of any key it has no other use for, an
// Alt combination's included. Here a typed character only ever enters
// through OnKeyPress: the box itself gets each key without its text, for
// what the key means besides a character (the arrows, Delete, Backspace,
// Enter, the clipboard shortcuts).
void TEdit::keyPressEvent(QKeyEvent* event) {
  auto without_text_to_the_box = [this, event] {
    QKeyEvent textless(event->type(), event->key(), event->modifiers(), event->nativeScanCode(),
                       event->nativeVirtualKey(), event->nativeModifiers(), QString(),
                       event->isAutoRepeat(), event->count(), event->device());
    if (PasteKey(textless)) return true;
    QLineEdit::keyPressEvent(&textless);
    return textless.isAccepted();
  };
  const std::vector<int> chars = TypedCharsOf(event->key(), event->modifiers(), event->text());
  if (chars.empty()) {
    event->setAccepted(without_text_to_the_box());
    return;
  }
  event->accept();
  for (int code : chars) {
    char key = static_cast<char>(code);
    const char typed = key;
    if (!Accepts(key)) continue;
    // A control character left as it was is the key's own meaning, except
    // Ctrl+H, which Qt does not take as a backspace.
    const bool own_meaning = chars.size() == 1 && key == typed &&
                             IsControl(static_cast<unsigned char>(key)) &&
                             !(key == kBackspace && event->key() != Qt::Key_Backspace);
    if (own_meaning) {
      without_text_to_the_box();
    } else {
      Type(key);
    }
  }
}

void TEdit::inputMethodEvent(QInputMethodEvent* event) {
  if (event->commitString().isEmpty()) {
    QLineEdit::inputMethodEvent(event);
    return;
  }
  QString accepted;
  for (int code : CharsOfText(event->commitString())) {
    char key = static_cast<char>(code);
    if (Accepts(key) && !IsControl(static_cast<unsigned char>(key)))
      accepted += QChar(static_cast<char16_t>(Cp1252ToCodePoint(static_cast<unsigned char>(key))));
  }
  QInputMethodEvent filtered(event->preeditString(), event->attributes());
  filtered.setCommitString(accepted, event->replacementStart(), event->replacementLength());
  QLineEdit::inputMethodEvent(&filtered);
}

// Qt's edit box selects its text as it gets the focus by Tab; here that
// waits for Enter, so that it is left undone when the exit event of the
// control the focus came from takes the focus back.
void TEdit::focusInEvent(QFocusEvent* event) {
  focus_reason_ = event->reason();
  if (focus_reason_ == Qt::TabFocusReason || focus_reason_ == Qt::BacktabFocusReason ||
      focus_reason_ == Qt::ShortcutFocusReason) {
    QFocusEvent plain(event->type(), Qt::OtherFocusReason);
    QLineEdit::focusInEvent(&plain);
  } else {
    QLineEdit::focusInEvent(event);
  }
}

void TEdit::Enter(Qt::FocusReason reason) {
  // The window's focus control, also while a message box has the focus.
  if (window()->focusWidget() == this && reason != Qt::MouseFocusReason &&
      reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason)
    selectAll();
}

void TEdit::RaiseChange() {
  if (OnChange) Dispatch([this] { OnChange(this); });
}

bool TEdit::RaiseExit() {
  if (!OnExit) return false;
  Dispatch([this] { OnExit(this); });
  return true;
}
