#pragma once

#include <QObject>

class QApplication;

// Drops a mouse press whose button is already up when Qt delivers it.
// A click that moves the focus runs the exit event before Qt delivers the
// press; when that opens a message box, the button comes up while the box
// is open and the release never reaches the window. Delivered late, the
// press would leave the control it was aimed at pressed. Made once, by the
// application object, which owns it.
class StalePressFilter : public QObject {
 public:
  explicit StalePressFilter(QApplication* application);

  bool eventFilter(QObject* watched, QEvent* event) override;
};
