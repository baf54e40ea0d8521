/*
 * Keeps an edit box to Windows-1252 text and a radio group to one tab stop. TypedCharsOf turns a
 * key press into codes, Accepts offers them one at a time to OnKeyPress, and either Qt's own
 * handling or Type then acts on them; text committed by an input method passes the same filter.
 * Changes of the text reach OnChange through textChanged and RaiseChange. Both handlers run inside
 * the application object's Dispatch, so Application must be set before either can be raised. In
 * the group, a toggled item makes UpdateTabStops choose the tab stop again.
 */
#include "platform/widgets/controls.h"

#include <QFocusEvent>
#include <QGridLayout>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QValidator>

#include "platform/runtime/cp1252.h"
#include "platform/widgets/cp1252_qstring.h"
#include "platform/runtime/text.h"
#include "platform/widgets/application.h"

namespace {

constexpr char kBackspace = 8;
constexpr int kCtrlBackspace = 127;
constexpr int kEnter = 13;
constexpr int kEscape = 27;

// Going through unsigned char keeps codes from 0x80 up positive, so that -1 can only mean no code:
// U+00E9 gives 233, not -23.
int Cp1252CodeOf(char32_t code_point) {
  const std::optional<char> byte = Cp1252FromCodePoint(code_point);
  return byte ? static_cast<unsigned char>(*byte) : -1;
}

// Codes 0x80 to 0x9F do not count, since Windows-1252 has printable characters there, such as the
// euro sign at 0x80.
bool IsControl(char32_t c) { return c < 0x20 || c == 0x7F; }

// Holds the box to what it can store: Windows-1252 text without an end
// character. Qt runs it on every change before the change is announced.
class Cp1252Validator : public QValidator {
 public:
  using QValidator::QValidator;

  State validate(QString& input, int& pos) const override {
    const QString stored = FromCp1252(UpToEndChar(ToCp1252(input)));
    if (stored != input) {
      input = stored;
      pos = std::min(pos, static_cast<int>(input.size()));
    }
    // The input has been made storable by now; refusing it instead would make Qt undo the user's
    // whole change.
    return Acceptable;
  }
};

// A radio item that a click anywhere on it selects, not only on its circle
// and text, and whose arrow keys go to its group.
class TRadioItem : public QRadioButton {
 public:
  TRadioItem(const QString& text, TRadioGroup* group) : QRadioButton(text, group), group_(group) {}

 protected:
  bool hitButton(const QPoint& pos) const override { return rect().contains(pos); }

  void keyPressEvent(QKeyEvent* event) override {
    switch (event->key()) {
      // Left and Up both step back in item order, Right and Down forward, however many columns
      // there are.
      case Qt::Key_Left:
      case Qt::Key_Up:
        group_->MoveFocus(this, -1);
        return;
      case Qt::Key_Right:
      case Qt::Key_Down:
        group_->MoveFocus(this, +1);
        return;
      default:
        QRadioButton::keyPressEvent(event);
    }
  }

 private:
  TRadioGroup* group_;
};

}  // namespace

std::vector<int> TypedCharsOf(int key, Qt::KeyboardModifiers modifiers, const QString& text) {
  const bool ctrl = modifiers & Qt::ControlModifier;
  const bool alt = modifiers & Qt::AltModifier;
  switch (key) {
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
    case Qt::Key_Delete:
      return {};
    case Qt::Key_Backspace:
      return {ctrl ? kCtrlBackspace : kBackspace};
    case Qt::Key_Return:
    case Qt::Key_Enter:
      return {kEnter};
    case Qt::Key_Escape:
      return {kEscape};
    default:
      break;
  }
  // Ctrl+C gives 3, so the clipboard keys also pass OnKeyPress and reach Qt only when the handler
  // lets them through.
  if (ctrl && !alt && key >= Qt::Key_A && key <= Qt::Key_Z) return {key - Qt::Key_A + 1};
  if (ctrl || alt) return {};
  std::vector<int> chars;
  // Going by code points makes a character beyond the BMP a single -1, not one for each surrogate.
  for (char32_t c : text.toUcs4()) {
    if (!IsControl(c)) chars.push_back(Cp1252CodeOf(c));
  }
  return chars;
}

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
  // The minimum is taken before the cast, so a huge position lands after the last character and
  // cannot overflow int.
  setCursorPosition(static_cast<int>(std::min<std::size_t>(position, text().size())));
}

void TEdit::SetFocus() {
  activateWindow();
  // focusInEvent selects the whole text for this reason, as it does for Tab.
  setFocus(Qt::OtherFocusReason);
}

// The handler may replace `key`, so callers must use its value after the call. With no handler,
// every character is accepted.
bool TEdit::Accepts(char& key) {
  if (!OnKeyPress) return true;
  return Application->Dispatch([this, &key] { OnKeyPress(this, key); });
}

// A control code other than backspace does nothing, which matters when a handler replaces a
// character with one. insert() puts the character in place of the selection, if there is one.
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
  // Delete, the arrows and the like go straight to Qt and never reach OnKeyPress.
  if (chars.empty()) {
    QLineEdit::keyPressEvent(event);
    return;
  }
  // Accepted before the handler runs, so a refused key does not travel on to the parent widget.
  event->accept();
  if (chars.size() == 1 && chars[0] >= 0) {
    char key = static_cast<char>(chars[0]);
    const char typed = key;
    // If a handler turns "a" into "A", key differs from typed and Type inserts "A"; passing the
    // event on would insert the "a".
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
  // Here come texts of several characters, and a single one outside the code page. Refusing one
  // leaves the others to be typed.
  for (int code : chars) {
    if (code < 0) continue;  // outside the code page: refused
    char key = static_cast<char>(code);
    if (Accepts(key)) Type(key);
  }
}

void TEdit::inputMethodEvent(QInputMethodEvent* event) {
  // Text still being composed is not filtered; only committed characters count as typed.
  if (event->commitString().isEmpty()) {
    QLineEdit::inputMethodEvent(event);
    return;
  }
  QString accepted;
  for (char32_t c : event->commitString().toUcs4()) {
    const int code = Cp1252CodeOf(c);
    // Dropped here, a character outside the code page does not become the "?" the validator would
    // make of it.
    if (code < 0 || IsControl(c)) continue;
    char key = static_cast<char>(code);
    if (Accepts(key) && !IsControl(static_cast<unsigned char>(key)))
      accepted += QChar(static_cast<char16_t>(Cp1252ToCodePoint(static_cast<unsigned char>(key))));
  }
  // The accepted characters go in together, so OnKeyPress sees the old text for each of them. The
  // event is sent even with none accepted, to bring the preedit text up to date.
  QInputMethodEvent filtered(event->preeditString(), event->attributes());
  filtered.setCommitString(accepted, event->replacementStart(), event->replacementLength());
  QLineEdit::inputMethodEvent(&filtered);
}

void TEdit::focusInEvent(QFocusEvent* event) {
  QLineEdit::focusInEvent(event);
  const Qt::FocusReason reason = event->reason();
  // A click sets its own caret, and a closing popup or a window activated again should leave the
  // caret and selection as they were.
  if (reason != Qt::MouseFocusReason && reason != Qt::PopupFocusReason &&
      reason != Qt::ActiveWindowFocusReason)
    selectAll();
}

void TEdit::RaiseChange() {
  if (OnChange) Application->Dispatch([this] { OnChange(this); });
}

TRadioGroup::TRadioGroup(QWidget* parent) : QGroupBox(parent) {
  setFocusPolicy(Qt::NoFocus);
  auto* grid = new QGridLayout(this);
  grid->setContentsMargins(8, 2, 8, 2);
  grid->setSpacing(0);
}

int TRadioGroup::ItemIndex() const {
  for (int i = 0; i < items_.size(); ++i) {
    if (items_[i]->isChecked()) return i;
  }
  return -1;
}

void TRadioGroup::SetItemIndex(int index) {
  // Any index outside the items, not only -1, clears the selection.
  if (index >= 0 && index < items_.size()) {
    items_[index]->setChecked(true);
    return;
  }
  // Qt will not uncheck the last checked item of an exclusive group.
  for (QRadioButton* item : items_) {
    item->setAutoExclusive(false);
    item->setChecked(false);
    item->setAutoExclusive(true);
  }
  UpdateTabStops();
}

void TRadioGroup::SetItems(const QStringList& items) {
  // The old items are deleted at once, so pointers taken from Items() earlier dangle, and an
  // item's own signal handler must not call this.
  qDeleteAll(items_);
  items_.clear();
  for (const QString& text : items) {
    auto* item = new TRadioItem(text, this);
    connect(item, &QRadioButton::toggled, this, &TRadioGroup::UpdateTabStops);
    items_.append(item);
  }
  Arrange();
  UpdateTabStops();
}

void TRadioGroup::SetColumns(int columns) {
  // At least 1, because Arrange divides by it.
  columns_ = std::max(1, columns);
  Arrange();
}

void TRadioGroup::MoveFocus(QRadioButton* from, int step) {
  const qsizetype n = items_.size();
  const qsizetype at = items_.indexOf(from);
  if (n == 0 || at < 0) return;
  // The remainder of a negative step is negative, hence the added n: from item 0 of 3, step -1
  // gives (0 - 1 + 3) % 3 = 2.
  QRadioButton* to = items_[(at + step % n + n) % n];
  to->setChecked(true);
  to->setFocus(Qt::TabFocusReason);
}

// Items fill the columns one after the other, top to bottom.
void TRadioGroup::Arrange() {
  auto* grid = static_cast<QGridLayout*>(layout());
  // Rounded up: 5 items in 2 columns need 3 rows, and item 4 goes to row 1 of column 1.
  const int rows = std::max(1, static_cast<int>((items_.size() + columns_ - 1) / columns_));
  for (int i = 0; i < items_.size(); ++i) {
    grid->removeWidget(items_[i]);
    grid->addWidget(items_[i], i % rows, i / rows);
  }
  for (int c = 0; c < columns_; ++c) grid->setColumnStretch(c, 1);
}

// ClickFocus takes an item out of the Tab order, while a click or MoveFocus can still give it the
// focus.
void TRadioGroup::UpdateTabStops() {
  for (QRadioButton* item : items_)
    item->setFocusPolicy(item->isChecked() ? Qt::StrongFocus : Qt::ClickFocus);
}
