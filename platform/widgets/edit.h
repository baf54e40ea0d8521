#pragma once

#include <QLineEdit>

#include <cstddef>
#include <functional>
#include <string>

#include "platform/widgets/edit_focus.h"

// Event handler types. Sender is the control that raised the event.
using TNotifyEvent = std::function<void(QObject* Sender)>;
using TKeyPressEvent = std::function<void(QObject* Sender, char& Key)>;

// An edit box over single-byte Windows-1252 text.
//   OnKeyPress runs for every typed character before the box acts on it (also
//   for each character an input method commits); when it throws, the
//   character is refused and text, caret and selection stay as they were.
//   A typed character enters the box by no other way: a key that types none
//   (TypedCharsOf), such as an Alt combination, inserts nothing. A typed
//   character outside the code page reaches OnKeyPress as "?".
//   OnChange runs after every change of the text, whatever made it, and
//   before the change that caused it returns; never for an equal text.
//   OnExit runs when the focus passes to another control of the same window
//   (raised by EditFocusEvents, edit_focus.h, which every box makes sure
//   the running QApplication has).
// A change by the user that brings characters outside the code page stores
// "?" in their place, and an end character cuts the text there, before the
// change event runs. Getting the focus other than by a click in it selects
// the whole text, in Enter: after the exit event of the control the focus
// came from, and not at all when that event takes the focus back.
// A text pasted (by the paste keys, the context menu's Paste or the middle
// button) or dropped enters as its first line only (FirstLine), as Windows'
// single-line edit box takes a paste: what stands in front of its first CR
// or LF. A text whose first line is empty inserts nothing, and still takes
// the selection's place, as any paste does.
class TEdit : public QLineEdit, public FocusEventsControl {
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
  bool event(QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void inputMethodEvent(QInputMethodEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void dropEvent(QDropEvent* event) override;

 private:
  // The focus events (EditFocusEvents) call the three below, and nothing
  // else does.
  [[nodiscard]] Qt::FocusReason FocusReason() const override { return focus_reason_; }
  // Runs OnExit, if there is one.
  bool RaiseExit() override;
  // Selects the whole text unless the focus came by a click, a closing
  // popup or the window's activation. Does nothing when the box is no
  // longer its window's focus control (a message box that is open meanwhile
  // does not count).
  void Enter(Qt::FocusReason reason) override;

  // Runs OnKeyPress on `key`; false when the character is refused.
  bool Accepts(char& key);
  // Acts on a character the filter let through as the box would on typing.
  void Type(char key);
  void RaiseChange();

  // The paste of a text with a line break (edit_paste.cpp). PasteFirstLine
  // inserts the first line of `pasted` in the selection's place and is true
  // when `pasted` has a line break; false, with nothing done, leaves the
  // paste to Qt. PasteKey does that with the clipboard's text for a paste
  // key, and is false for any other key.
  bool PasteKey(const QKeyEvent& event);
  bool PasteFirstLine(const QString& pasted);

  Qt::FocusReason focus_reason_ = Qt::OtherFocusReason;
};
