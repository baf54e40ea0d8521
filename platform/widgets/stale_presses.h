#pragma once

#include <QObject>

class QApplication;

// Drops a mouse press (or double click) whose button is already up when Qt
// delivers it, whichever the button, and the context-menu request that Qt
// makes of a dropped right press. A click that moves the focus runs the exit
// event before Qt delivers the press; when that opens a message box, the
// button comes up while the box is open and the release never reaches the
// window. Delivered late, the press would leave the control it was aimed at
// pressed, open its context menu, or paste into it, after the box has
// closed and the focus has gone elsewhere. Made once, by the application
// object, which owns it.
class StalePressFilter : public QObject {
 public:
  explicit StalePressFilter(QApplication* application);

  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QObject* dropped_right_press_ = nullptr;  // until its context-menu request has come
};
