// TEdit's paste: every way Qt's edit box takes in a pasted or dropped text,
// held to the text's first line where it has a line break. A text without
// one is left to Qt's own paste, which keeps it a step of its own to undo.
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDropEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>

#include "platform/widgets/edit.h"
#include "platform/widgets/first_line.h"

namespace {

bool HasLineBreak(const QString& text) { return FirstLine(text).size() != text.size(); }

}  // namespace

bool TEdit::PasteFirstLine(const QString& pasted) {
  if (isReadOnly() || !HasLineBreak(pasted)) return false;
  insert(FirstLine(pasted));
  return true;
}

bool TEdit::PasteKey(const QKeyEvent& event) {
  if (!event.matches(QKeySequence::Paste)) return false;
  QClipboard* clipboard = QGuiApplication::clipboard();
  // Ctrl+Shift+Insert, a paste key of X11's, pastes the selection there.
  const bool selection = clipboard->supportsSelection() && event.key() == Qt::Key_Insert &&
                         event.modifiers() == (Qt::ControlModifier | Qt::ShiftModifier);
  return PasteFirstLine(clipboard->text(selection ? QClipboard::Selection : QClipboard::Clipboard));
}

// Qt's own menu, its Paste item (known by the label Qt gives it) bound to
// this box's paste in place of Qt's.
void TEdit::contextMenuEvent(QContextMenuEvent* event) {
  QMenu* menu = createStandardContextMenu();
  const QString paste_label = QLineEdit::tr("&Paste");
  for (QAction* action : menu->actions()) {
    if (action->text().section(u'\t', 0, 0) != paste_label) continue;
    disconnect(action, &QAction::triggered, this, nullptr);
    connect(action, &QAction::triggered, this, [this] {
      if (!PasteFirstLine(QGuiApplication::clipboard()->text())) paste();
    });
  }
  menu->setAttribute(Qt::WA_DeleteOnClose);
  menu->popup(event->globalPos());
}

// The middle button pastes the selection at the caret, the box's own
// selection given up first, as Qt's does; the rest of Qt's handling of the
// release runs on the release without its button.
void TEdit::mouseReleaseEvent(QMouseEvent* event) {
  const QClipboard* clipboard = QGuiApplication::clipboard();
  const bool pastes =
      event->button() == Qt::MiddleButton && !isReadOnly() && clipboard->supportsSelection();
  const QString pasted = pastes ? clipboard->text(QClipboard::Selection) : QString();
  if (!HasLineBreak(pasted)) {
    QLineEdit::mouseReleaseEvent(event);
    return;
  }
  QMouseEvent without_button(event->type(), event->position(), event->scenePosition(),
                             event->globalPosition(), Qt::NoButton, event->buttons(),
                             event->modifiers(), event->pointingDevice());
  QLineEdit::mouseReleaseEvent(&without_button);
  deselect();
  PasteFirstLine(pasted);
  event->accept();
}

// A dropped text with a line break is dropped as its first line: Qt's drop
// runs on the same event with only that line for its text.
void TEdit::dropEvent(QDropEvent* event) {
  const QString dropped = event->mimeData()->text();
  if (!HasLineBreak(dropped)) {
    QLineEdit::dropEvent(event);
    return;
  }
  QMimeData first_line;
  first_line.setText(FirstLine(dropped));
  QDropEvent line_only(event->position(), event->possibleActions(), &first_line, event->buttons(),
                       event->modifiers(), event->type());
  line_only.setDropAction(event->dropAction());
  QLineEdit::dropEvent(&line_only);
  event->setDropAction(line_only.dropAction());
  event->setAccepted(line_only.isAccepted());
}
