#pragma once

#include <QObject>

class QApplication;
class QWidget;

// Raises the exit event (OnExit) of a TEdit when the keyboard focus passes
// from it to another control of the same window, after that control has
// received the focus. A move to another application, a popup menu or a
// message box raises nothing, and neither does closing the window, which
// takes the focus to no control. The handler runs
// inside Dispatch. Made once, by the application object, which owns it.
class EditExitEvents : public QObject {
 public:
  explicit EditExitEvents(QApplication* application);

 private:
  void OnFocusChanged(QWidget* old, QWidget* now);
};
