#include "platform/widgets/stale_presses.h"

#include <QApplication>
#include <QMouseEvent>

StalePressFilter::StalePressFilter(QApplication* application) : QObject(application) {
  application->installEventFilter(this);
}

bool StalePressFilter::eventFilter(QObject* watched, QEvent* event) {
  return event->type() == QEvent::MouseButtonPress && watched->isWidgetType() &&
         !(QApplication::mouseButtons() & static_cast<QMouseEvent*>(event)->button());
}
