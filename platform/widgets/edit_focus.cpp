#include "platform/widgets/edit_focus.h"

#include <QAccessible>
#include <QApplication>
#include <QPointer>
#include <QTimer>
#include <QWidget>

namespace {

// Tells screen readers again which widget has the keyboard focus, unless it
// is `announced`, or none has it.
void AnnounceFocusUnless(const QWidget* announced) {
  QWidget* focus = QApplication::focusWidget();
  if (!focus || focus == announced) return;
  QAccessibleEvent event(focus, QAccessible::Focus);
  QAccessible::updateAccessibility(&event);
}

}  // namespace

void EditFocusEvents::Ensure() {
  if (!qApp->findChild<EditFocusEvents*>(QString(), Qt::FindDirectChildrenOnly))
    new EditFocusEvents(qApp);
}

EditFocusEvents::EditFocusEvents(QApplication* application) : QObject(application) {
  connect(application, &QApplication::focusChanged, this, &EditFocusEvents::OnFocusChanged);
}

void EditFocusEvents::OnFocusChanged(QWidget* old, QWidget* now) {
  // The control entered is asked why it got the focus before the exit event
  // runs, and gets its response only if it still exists after it.
  QPointer<QWidget> entered_widget = now;
  auto* entered = dynamic_cast<FocusEventsControl*>(now);
  const Qt::FocusReason reason = entered ? entered->FocusReason() : Qt::OtherFocusReason;
  auto* left = dynamic_cast<FocusEventsControl*>(old);
  if (left && now && now->window() == old->window() && left->RaiseExit()) {
    // Once this signal's handlers have returned, QWidget::setFocus tells
    // screen readers that the widget it was called on has the focus, also
    // when the exit event has taken the focus elsewhere meanwhile: the
    // widget that holds it is named again after that.
    QTimer::singleShot(0, this, [entered_widget] { AnnounceFocusUnless(entered_widget); });
  }
  if (entered && entered_widget) entered->Enter(reason);
}
