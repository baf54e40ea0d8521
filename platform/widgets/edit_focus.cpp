#include "platform/widgets/edit_focus.h"

#include <QAccessible>
#include <QApplication>
#include <QPointer>
#include <QTimer>

#include "platform/widgets/edit.h"
#include "platform/widgets/error_report.h"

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
  if (!qApp->findChild<EditFocusEvents*>(QString(), Qt::FindDirectChildrenOnly)) new EditFocusEvents(qApp);
}

EditFocusEvents::EditFocusEvents(QApplication* application) : QObject(application) {
  connect(application, &QApplication::focusChanged, this, &EditFocusEvents::OnFocusChanged);
}

void EditFocusEvents::OnFocusChanged(QWidget* old, QWidget* now) {
  QPointer<TEdit> entered = qobject_cast<TEdit*>(now);
  const Qt::FocusReason reason = entered ? entered->FocusReason() : Qt::OtherFocusReason;
  auto* edit = qobject_cast<TEdit*>(old);
  if (edit && edit->OnExit && now && now->window() == edit->window()) {
    QPointer<QWidget> moved_to = now;
    Dispatch([edit] { edit->OnExit(edit); });
    // Once this signal's handlers have returned, QWidget::setFocus tells
    // screen readers that the widget it was called on has the focus, also
    // when the exit event has taken the focus elsewhere meanwhile: the
    // widget that holds it is named again after that.
    QTimer::singleShot(0, this, [moved_to] { AnnounceFocusUnless(moved_to); });
  }
  if (entered) entered->Enter(reason);
}
