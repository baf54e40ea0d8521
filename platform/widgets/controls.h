#pragma once

#include <QGroupBox>
#include <QLineEdit>
#include <QList>
#include <QRadioButton>
#include <QStringList>

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

// Event handler types. Sender is the control that raised the event.
using TNotifyEvent = std::function<void(QObject* Sender)>;
using TKeyPressEvent = std::function<void(QObject* Sender, char& Key)>;

// The characters a key press types, one Windows-1252 code each, or -1 for a
// character outside the code page; empty for a key that types none.
// Decided from the key and the modifiers first, then from the event's text:
//   Ctrl+A..Ctrl+Z give 1..26 (Ctrl+H is 8, a backspace); Backspace gives 8
//   (127 with Ctrl); Enter 13; Escape 27;
//   Tab, Shift+Tab, Delete, the arrows, Home, End, Insert, other Ctrl or Alt
//   combinations and keys without text type nothing;
//   otherwise each character of the text, control characters left out.
[[nodiscard]] std::vector<int> TypedCharsOf(int key, Qt::KeyboardModifiers modifiers,
                                            const QString& text);

// An edit box over single-byte Windows-1252 text.
//   OnKeyPress runs for every typed character before the box acts on it (also
//   for each character an input method commits); when it throws, the
//   character is refused and text, caret and selection stay as they were.
//   OnChange runs after every change of the text, whatever made it, and
//   before the change that caused it returns; never for an equal text.
//   OnExit runs when the focus passes to another control of the same window
//   (raised by the application object).
// A change by the user that brings characters outside the code page stores
// "?" in their place, and an end character cuts the text there, before the
// change event runs. Getting the focus other than by a click in it selects
// the whole text.
class TEdit : public QLineEdit {
  Q_OBJECT

 public:
  explicit TEdit(QWidget* parent = nullptr);

  TNotifyEvent OnChange;
  TNotifyEvent OnExit;
  TKeyPressEvent OnKeyPress;

  [[nodiscard]] std::string Text() const;

  // An equal value does nothing; any other value is stored up to its first
  // end character, and OnChange runs before SetText returns.
  void SetText(const std::string& value);

  // The caret `position` characters in, nothing selected.
  void SetCaret(std::size_t position);

  void Clear() { SetText(std::string()); }

  // Takes the keyboard focus, activating the window first.
  void SetFocus();

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void inputMethodEvent(QInputMethodEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;

 private:
  // Runs OnKeyPress on `key`; false when the character is refused.
  bool Accepts(char& key);
  // Acts on a character the filter let through as the box would on typing.
  void Type(char key);
  void RaiseChange();
};

// A framed group of radio items in columns. No item is selected at start.
// Only the selected item is a tab stop (none while nothing is selected), and
// the arrow keys move the focus, and the selection, between the items,
// wrapping.
class TRadioGroup : public QGroupBox {
  Q_OBJECT

 public:
  explicit TRadioGroup(QWidget* parent = nullptr);

  // The selected item, -1 for none.
  [[nodiscard]] int ItemIndex() const;
  void SetItemIndex(int index);

  void SetItems(const QStringList& items);
  void SetColumns(int columns);
  [[nodiscard]] const QList<QRadioButton*>& Items() const { return items_; }

  // Focuses and selects the item `step` places from `from`, wrapping.
  void MoveFocus(QRadioButton* from, int step);

 private:
  void Arrange();
  void UpdateTabStops();

  QList<QRadioButton*> items_;
  int columns_ = 1;
};
