#include "platform/widgets/edit.h"

#include <QFocusEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>

#include <algorithm>
#include <optional>
#include <vector>

#include "platform/runtime/cp1252.h"
#include "platform/runtime/text.h"
#include "platform/widgets/cp1252_qstring.h"
#include "platform/widgets/cp1252_validator.h"
#include "platform/widgets/error_report.h"
#include "platform/widgets/typed_chars.h"

namespace {

int Cp1252CodeOf(char32_t code_point) {
  const std::optional<char> byte = Cp1252FromCodePoint(code_point);
  return byte ? static_cast<unsigned char>(*byte) : -1;
}

bool IsControl(char32_t c) { return c < 0x20 || c == 0x7F; }

}  // namespace

TEdit::TEdit(QWidget* parent) : QLineEdit(parent) {
  setValidator(new Cp1252Validator(this));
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
  deselect();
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

void TEdit::keyPressEvent(QKeyEvent* event) {
  const std::vector<int> chars = TypedCharsOf(event->key(), event->modifiers(), event->text());
  if (chars.empty()) {
    QLineEdit::keyPressEvent(event);
    return;
  }
  event->accept();
  if (chars.size() == 1 && chars[0] >= 0) {
    char key = static_cast<char>(chars[0]);
    const char typed = key;
    if (!Accepts(key)) return;
    // The box's own handling of the key, unless the handler replaced the
    // character or the key is Ctrl+H, which Qt does not take as a backspace.
    if (key == typed && !(key == kBackspace && event->key() != Qt::Key_Backspace)) {
      QLineEdit::keyPressEvent(event);
    } else {
      Type(key);
    }
    return;
  }
  for (int code : chars) {
    if (code < 0) continue;  // outside the code page: refused
    char key = static_cast<char>(code);
    if (Accepts(key)) Type(key);
  }
}

void TEdit::inputMethodEvent(QInputMethodEvent* event) {
  if (event->commitString().isEmpty()) {
    QLineEdit::inputMethodEvent(event);
    return;
  }
  QString accepted;
  for (char32_t c : event->commitString().toUcs4()) {
    const int code = Cp1252CodeOf(c);
    if (code < 0 || IsControl(c)) continue;
    char key = static_cast<char>(code);
    if (Accepts(key) && !IsControl(static_cast<unsigned char>(key)))
      accepted += QChar(static_cast<char16_t>(Cp1252ToCodePoint(static_cast<unsigned char>(key))));
  }
  QInputMethodEvent filtered(event->preeditString(), event->attributes());
  filtered.setCommitString(accepted, event->replacementStart(), event->replacementLength());
  QLineEdit::inputMethodEvent(&filtered);
}

void TEdit::focusInEvent(QFocusEvent* event) {
  QLineEdit::focusInEvent(event);
  const Qt::FocusReason reason = event->reason();
  if (reason != Qt::MouseFocusReason && reason != Qt::PopupFocusReason &&
      reason != Qt::ActiveWindowFocusReason)
    selectAll();
}

void TEdit::RaiseChange() {
  if (OnChange) Dispatch([this] { OnChange(this); });
}
