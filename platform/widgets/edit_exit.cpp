/*
 * Listens to the application's focus changes and passes a qualifying one on to the OnExit handler
 * of the TEdit being left.
 */
#include "platform/widgets/edit_exit.h"

#include <QApplication>

#include "platform/widgets/edit.h"
#include "platform/widgets/error_report.h"

EditExitEvents::EditExitEvents(QApplication* application) : QObject(application) {
  connect(application, &QApplication::focusChanged, this, &EditExitEvents::OnFocusChanged);
}

void EditExitEvents::OnFocusChanged(QWidget* old, QWidget* now) {
  auto* edit = qobject_cast<TEdit*>(old);
  // `now` is null when no widget of the application takes the focus, so it is tested before its
  // window is asked for.
  if (!edit || !edit->OnExit || !now || now->window() != edit->window()) return;
  Dispatch([edit] { edit->OnExit(edit); });
}
