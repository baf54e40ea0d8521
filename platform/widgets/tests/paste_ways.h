#pragma once

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDropEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QString>
#include <QtTest>

// The ways a person pastes into an edit box on Qt's offscreen platform,
// which has a clipboard and no X selection (the middle button is tried on
// real X by the end-to-end tests); a test helper.
enum class PasteWay { kCtrlV, kShiftInsert, kContextMenu, kDrop };
Q_DECLARE_METATYPE(PasteWay)

inline const char* NameOf(PasteWay way) {
  switch (way) {
    case PasteWay::kCtrlV:
      return "Ctrl+V";
    case PasteWay::kShiftInsert:
      return "Shift+Insert";
    case PasteWay::kContextMenu:
      return "context menu";
    case PasteWay::kDrop:
      return "drop";
  }
  return "?";
}

// Puts `text` on the clipboard and pastes it into `edit` the `way` given:
// the keys, the Paste item of the menu the box opens (chosen by its
// mnemonic, as a person does), or a drop at the box's right end, after its
// text. False when the context menu did not open or the box took no drag.
[[nodiscard]] inline bool PasteBy(PasteWay way, QLineEdit* edit, const QString& text) {
  switch (way) {
    case PasteWay::kCtrlV:
      QGuiApplication::clipboard()->setText(text);
      QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
      return true;
    case PasteWay::kShiftInsert:
      QGuiApplication::clipboard()->setText(text);
      QTest::keyClick(edit, Qt::Key_Insert, Qt::ShiftModifier);
      return true;
    case PasteWay::kContextMenu: {
      QGuiApplication::clipboard()->setText(text);
      const QPoint inside(2, edit->height() / 2);
      QContextMenuEvent request(QContextMenuEvent::Mouse, inside, edit->mapToGlobal(inside));
      QApplication::sendEvent(edit, &request);
      auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
      if (!menu) return false;
      QTest::keyClick(menu, Qt::Key_P);  // "&Paste"
      return true;
    }
    case PasteWay::kDrop: {
      // A drop goes to the widget that accepted the drag's entry.
      QMimeData data;
      data.setText(text);
      const QPoint end(edit->width() - 2, edit->height() / 2);
      QDragEnterEvent enter(end, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
      QApplication::sendEvent(edit, &enter);
      QDropEvent drop(end, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
      QApplication::sendEvent(edit, &drop);
      return enter.isAccepted();
    }
  }
  return false;
}
