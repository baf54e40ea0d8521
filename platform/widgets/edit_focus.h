#pragma once

#include <QObject>

class QApplication;
class QWidget;

// A control that takes the focus events below (TEdit is one): what
// EditFocusEvents asks of it, and nothing else calls.
class FocusEventsControl {
 public:
  virtual ~FocusEventsControl() = default;

 private:
  friend class EditFocusEvents;

  // Why the control last got the focus.
  [[nodiscard]] virtual Qt::FocusReason FocusReason() const = 0;

  // Runs the control's exit event inside Dispatch; false, doing nothing,
  // when it has none.
  virtual bool RaiseExit() = 0;

  // The control's own response to getting the focus for `reason`, once the
  // focus has settled on it.
  virtual void Enter(Qt::FocusReason reason) = 0;
};

// What a change of the keyboard focus raises on the edit boxes (each a
// FocusEventsControl), in this order:
//   1. the exit event (OnExit) of the TEdit the focus left, when it passed
//      to another control of the same window (which has it by now); a move
//      to another application, a popup menu or a message box raises
//      nothing, and neither does closing the window, which takes the focus
//      to no control. The handler runs inside Dispatch.
//   2. the enter response (TEdit::Enter) of the TEdit the focus came to,
//      if it still has it: when the exit event took the focus back, the
//      control the user moved to gets none.
// After an exit event, screen readers last hear of the control that holds
// the focus, not of the one the user moved to, when the two differ.
// One per QApplication, which owns it: every TEdit made ensures it exists
// (Ensure), so that the events work under any QApplication.
class EditFocusEvents : public QObject {
  Q_OBJECT

 public:
  // Makes the running application's EditFocusEvents unless it has one.
  static void Ensure();

 private:
  explicit EditFocusEvents(QApplication* application);

  void OnFocusChanged(QWidget* old, QWidget* now);
};
