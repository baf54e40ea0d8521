// Under a Portuguese desktop the platform's own texts are Portuguese: the
// edit box's context menu and the message box's button. Run with LANG and
// LANGUAGE set to pt_BR (see CMakeLists.txt).
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QtTest>

#include <memory>

#include "platform/widgets/application.h"
#include "platform/widgets/edit.h"

class TranslationTest : public QObject {
  Q_OBJECT

 private slots:
  void contextMenuIsPortuguese() {
    TEdit edit;
    std::unique_ptr<QMenu> menu(edit.createStandardContextMenu());
    QStringList texts;
    for (QAction* action : menu->actions()) {
      if (!action->isSeparator()) texts << action->text().section(u'\t', 0, 0).remove(u'&');
    }
    for (const char* want : {"Desfazer", "Refazer", "Recortar", "Copiar", "Colar"})
      QVERIFY2(texts.contains(want), qPrintable(texts.join(", ")));
  }

  // The box finds its menu's Paste by the label Qt gives it: in Portuguese
  // too, that item pastes a text's first line.
  void portugueseMenuPastesTheFirstLine() {
    TEdit edit;
    edit.show();
    QVERIFY(QTest::qWaitForWindowExposed(&edit));
    QGuiApplication::clipboard()->setText("12\r\n34");
    const QPoint inside(2, 2);
    QContextMenuEvent request(QContextMenuEvent::Mouse, inside, edit.mapToGlobal(inside));
    QApplication::sendEvent(&edit, &request);
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    QVERIFY(menu);
    QAction* paste = nullptr;
    for (QAction* action : menu->actions()) {
      if (action->text().section(u'\t', 0, 0).remove(u'&') == "Colar") paste = action;
    }
    QVERIFY(paste);
    paste->trigger();
    menu->close();
    QCOMPARE(edit.text(), QString("12"));
  }

  void messageBoxButton() {
    QMessageBox box;
    QPushButton* ok = box.addButton(QMessageBox::Ok);
    QCOMPARE(ok->text().remove(u'&'), QString("OK"));
    QCOMPARE(QCoreApplication::translate("QPlatformTheme", "Cancel"), QString("Cancelar"));
  }
};

int main(int argc, char** argv) {
  TApplication application(argc, argv);
  TranslationTest test;
  return QTest::qExec(&test, argc, argv);
}

#include "translation_test.moc"
