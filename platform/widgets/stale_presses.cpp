/*
 * Filters the whole application's events, comparing a press with the buttons held at that moment.
 * A dropped right press is remembered by its widget until the matching menu request, or until
 * another widget press, a move or a release clears it.
 */
#include "platform/widgets/stale_presses.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QMouseEvent>

StalePressFilter::StalePressFilter(QApplication* application) : QObject(application) {
  application->installEventFilter(this);
}

bool StalePressFilter::eventFilter(QObject* watched, QEvent* event) {
  switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick: {
      if (!watched->isWidgetType()) return false;
      const Qt::MouseButton button = static_cast<QMouseEvent*>(event)->button();
      dropped_right_press_ = nullptr;
      // The live state, not the event's own: a button still down means the press is current.
      if (QApplication::mouseButtons() & button) return false;
      // Kept for comparison only and never dereferenced.
      if (button == Qt::RightButton) dropped_right_press_ = watched;
      return true;
    }
    case QEvent::ContextMenu:
      // Qt asks for the context menu right after delivering the press.
      if (watched == dropped_right_press_ &&
          static_cast<QContextMenuEvent*>(event)->reason() == QContextMenuEvent::Mouse) {
        dropped_right_press_ = nullptr;
        return true;
      }
      return false;
    case QEvent::MouseButtonRelease:
    case QEvent::MouseMove:
      dropped_right_press_ = nullptr;
      return false;
    default:
      return false;
  }
}
