#pragma once

#include <QObject>

class QApplication;
class QWidget;

// What a change of the keyboard focus raises on the edit boxes, in this
// order:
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
