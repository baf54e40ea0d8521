#pragma once

#include <QEvent>
#include <QFocusEvent>
#include <QObject>
#include <QWidget>

// The reason of the last focus-in event the widget it watches received; a
// test helper, owned by `parent` where one is given.
class FocusInReason : public QObject {
 public:
  explicit FocusInReason(QWidget* widget, QObject* parent = nullptr) : QObject(parent) {
    widget->installEventFilter(this);
  }

  Qt::FocusReason last = Qt::NoFocusReason;

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::FocusIn) last = static_cast<QFocusEvent*>(event)->reason();
    return false;
  }
};
