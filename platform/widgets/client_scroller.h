#pragma once

#include <Qt>

class QScrollBar;
class QWheelEvent;
class QWidget;

// The scrolling of a window's client area. It puts a viewport over the whole
// of `area` and a client widget in it, where the window's controls go. When
// `area` becomes smaller than the client's minimum size, scroll bars appear
// at its right and bottom edges and move the client under the viewport;
// when it grows again they go. The bars are made the first time they are
// needed, so a window that is never made small pays nothing for them.
//
// The window forwards to it its resize events (Lay Out), the wheel events
// its controls leave (Wheel) and each move of the focus by the keyboard
// (EnsureVisible).
class ClientScroller {
 public:
  explicit ClientScroller(QWidget* area);

  // The widget the controls are children of.
  [[nodiscard]] QWidget* Client() const { return client_; }

  // Places the viewport, the client and the bars for the area's size.
  void LayOut();

  // Scrolls by the wheel: the vertical bar unless the wheel turns
  // sideways. Returns false (the event left to the window) when that
  // bar is not shown.
  bool Wheel(QWheelEvent* event);

  // Scrolls the least that brings `widget`, a descendant of the client,
  // into view with a margin around it, as far as the viewport allows.
  void EnsureVisible(QWidget* widget);

 private:
  QScrollBar* Bar(QScrollBar*& bar, Qt::Orientation orientation);
  void MoveClient();

  // All children of the area, which deletes them.
  QWidget* area_;
  QWidget* viewport_;
  QWidget* client_;
  QScrollBar* horizontal_ = nullptr;
  QScrollBar* vertical_ = nullptr;
};
