// The window as its layout builds it: its controls, their places and texts at start, the caption of
// each mode, and the read errors of a bad layout.
#include "app/tests/window_fixture.h"

#include <QAbstractScrollArea>
#include <QAccessible>
#include <QApplication>
#include <QFile>
#include <QFontDatabase>
#include <QRadioButton>
#include <QScrollBar>
#include <QTemporaryDir>

#include "app/entry_modes.h"
#include "platform/runtime/exceptions.h"
#include "platform/widgets/native_frame.h"

class WindowLayoutTest : public WindowFixture {
  Q_OBJECT

 private slots:
  void startState();
  void accessibleAsAFrame();
  void alphanumericCnpjCaption();
  void badLayout_data();
  void badLayout();
};

void WindowLayoutTest::startState() {
  // The layout's outer size less the frame it was made with, whatever frame
  // is drawn around it (here Qt's offscreen platform's), which stands at the
  // layout's place.
  QCOMPARE(Form1->size(), QSize(375, 123).shrunkBy(LayoutFrame()));
  QTRY_COMPARE(Form1->frameGeometry().topLeft(), QPoint(192, 114));
  QCOMPARE(Form1->RadioGroup1->ItemIndex(), -1);
  QCOMPARE(Form1->RadioGroup1->title(), QString("RadioGroup1"));
  QCOMPARE(Form1->RadioGroup1->Items().size(), 2);
  QCOMPARE(Form1->RadioGroup1->Items()[0]->text(), QString("FISICA"));
  QCOMPARE(Form1->RadioGroup1->Items()[1]->text(), QString("JURIDICA"));
  QVERIFY(Form1->RadioGroup1->Items()[0]->geometry().right() <
          Form1->RadioGroup1->Items()[1]->geometry().left());  // side by side
  QCOMPARE(Form1->Edit1->text(), QString());
  QCOMPARE(Form1->Edit2->text(), QString());
  QCOMPARE(Form1->Edit1->geometry(), QRect(16, 64, 177, 21));
  QCOMPARE(Form1->Edit2->geometry(), QRect(200, 64, 161, 21));
  QCOMPARE(Form1->RadioGroup1->geometry(), QRect(16, 8, 345, 50));
  QCOMPARE(Form1->Edit1->maxLength(), 32767);
  QVERIFY(!Form1->windowTitle().isEmpty());
  QCOMPARE(Form1->font().pixelSize(), 11);
  // The layout's family when the font database has it, the desktop's otherwise.
  QCOMPARE(Form1->font().families().value(0), QFontDatabase::hasFamily("MS Sans Serif")
                                                  ? QString("MS Sans Serif")
                                                  : QApplication::font().family());
  QTRY_COMPARE(QApplication::focusWidget(), Form1->Edit2);
  // A window as large as its controls makes no scroll bar, and no scroll area.
  QVERIFY(Form1->findChildren<QScrollBar*>().isEmpty());
  QVERIFY(Form1->findChildren<QAbstractScrollArea*>().isEmpty());
  QCOMPARE(Application->Title(),
           QString("window_layout_tests"));  // the first character keeps its case
}

void WindowLayoutTest::accessibleAsAFrame() {
  QAccessibleInterface* window = QAccessible::queryAccessibleInterface(Form1);
  QVERIFY(window);
  QCOMPARE(window->role(), QAccessible::Window);
  QCOMPARE(window->text(QAccessible::Name), Form1->windowTitle());
  QVERIFY(window->indexOfChild(QAccessible::queryAccessibleInterface(Form1->Edit1)) <
          0);  // not a direct child
  QAccessibleInterface* edit = QAccessible::queryAccessibleInterface(Form1->Edit1);
  int depth = 0;
  for (QAccessibleInterface* up = edit; up && up != window; up = up->parent()) ++depth;
  QVERIFY(depth > 0 && depth < 5);  // the edit box is found under the frame
}

// The window says when it takes the alphanumeric CNPJ; the application
// title, and so every box's caption, stays.
void WindowLayoutTest::alphanumericCnpjCaption() {
  const QString layout_caption = QStringLiteral("Desenvolvido pela equipe cpfcnpj");
  const QString title = Application->Title();
  QCOMPARE(Form1->windowTitle(), layout_caption);
  Form1->SetMode(kAlphanumericCnpjMode);
  QCOMPARE(Form1->windowTitle(), layout_caption + QString::fromUtf8(" (CNPJ alfanumérico)"));
  QVERIFY(Form1->Edit1->accessibleDescription().contains(QStringLiteral("letras")));
  QVERIFY(
      Form1->RadioGroup1->Items()[1]->accessibleDescription().contains(QStringLiteral("letras")));
  QVERIFY(
      !Form1->RadioGroup1->Items()[0]->accessibleDescription().contains(QStringLiteral("letras")));
  QCOMPARE(Application->Title(), title);
  Form1->SetMode(kAlphanumericCnpjMode);  // once, however often it is asked for
  QCOMPARE(Form1->windowTitle(), layout_caption + QString::fromUtf8(" (CNPJ alfanumérico)"));
  Form1->SetMode(kNumericMode);
  QCOMPARE(Form1->windowTitle(), layout_caption);
  QVERIFY(!Form1->Edit1->accessibleDescription().contains(QStringLiteral("letras")));
  QCOMPARE(Form1->RadioGroup1->Items()[1]->accessibleDescription(),
           QString::fromUtf8("O número é um CNPJ, de 14 algarismos."));
}

void WindowLayoutTest::badLayout_data() {
  QTest::addColumn<QString>("change");  // replaces the first "from" of the good layout
  QTest::addColumn<QString>("from");
  QTest::addColumn<QString>("message");
  QTest::newRow("no such handler") << "\"OnChange\": \"Edit1Changed\""
                                   << "\"OnChange\": \"Edit1Change\""
                                   << "Edit1.OnChange: TForm1 has no handler 'Edit1Changed'";
  QTest::newRow("wrong parameters")
      << "\"OnExit\": \"Edit1KeyPress\""
      << "\"OnExit\": \"Edit1Exit\""
      << "Edit1.OnExit: the handler 'Edit1KeyPress' does not take (QObject*)";
  QTest::newRow("not a handler")
      << "\"OnKeyPress\": \"Mascara\""
      << "\"OnKeyPress\": \"Edit1KeyPress\""
      << "Edit1.OnKeyPress: the handler 'Mascara' does not take (QObject*, char&)";
  QTest::newRow("unknown class") << "\"class\": \"TMemo\""
                                 << "\"class\": \"TEdit\""
                                 << "Edit1: unknown class 'TMemo'";
  QTest::newRow("unknown property") << "\"Tabbing\": 2"
                                    << "\"TabOrder\": 2"
                                    << "Edit1.Tabbing: no such property";
  QTest::newRow("not JSON") << "\"Left\" 192"
                            << "\"Left\": 192"
                            << "Unit1.json: ";
  QTest::newRow("a control missing") << "\"name\": \"Edit3\""
                                     << "\"name\": \"Edit2\""
                                     << "Form1: the layout has no TEdit named Edit2";
}

void WindowLayoutTest::badLayout() {
  QFETCH(QString, change);
  QFETCH(QString, from);
  QFETCH(QString, message);
  QFile good(TForm1::kLayout);
  QVERIFY(good.open(QIODevice::ReadOnly));
  QString layout = QString::fromUtf8(good.readAll());
  QVERIFY(layout.contains(from));
  layout.replace(layout.indexOf(from), from.size(), change);
  QTemporaryDir dir;
  QFile bad(dir.filePath("Unit1.json"));
  QVERIFY(bad.open(QIODevice::WriteOnly));
  bad.write(layout.toUtf8());
  bad.close();
  try {
    TForm1 form(bad.fileName());
    QFAIL("the layout was read");
  } catch (const EReadError& e) {
    QVERIFY2(QString::fromStdString(e.Message()).contains(message), e.what());
  }
}

int main(int argc, char** argv) { return RunWindowTest<WindowLayoutTest>(argc, argv); }

#include "window_layout_test.moc"
