#include "platform/widgets/edit_focus.h"

#include <QApplication>
#include <QPointer>

#include "platform/widgets/edit.h"
#include "platform/widgets/error_report.h"

EditFocusEvents::EditFocusEvents(QApplication* application) : QObject(application) {
  connect(application, &QApplication::focusChanged, this, &EditFocusEvents::OnFocusChanged);
}

void EditFocusEvents::OnFocusChanged(QWidget* old, QWidget* now) {
  QPointer<TEdit> entered = qobject_cast<TEdit*>(now);
  const Qt::FocusReason reason = entered ? entered->FocusReason() : Qt::OtherFocusReason;
  auto* edit = qobject_cast<TEdit*>(old);
  if (edit && edit->OnExit && now && now->window() == edit->window())
    Dispatch([edit] { edit->OnExit(edit); });
  if (entered) entered->Enter(reason);
}
