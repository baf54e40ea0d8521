// A window built from a layout of its own, under a plain QApplication: the
// controls made where and as the layout says, each event bound to the public
// slot the layout names (the binding on its own, and its read errors:
// form_handlers_test), and Tab going through the controls in the layout's
// tab order.
#include <QApplication>
#include <QFile>
#include <QRadioButton>
#include <QScreen>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

#include "platform/runtime/exceptions.h"
#include "platform/widgets/edit.h"
#include "platform/widgets/forms.h"
#include "platform/widgets/native_frame.h"
#include "platform/widgets/radio_group.h"

namespace {

// Four controls made in another order than their tab order; "Unordered"
// has none and so comes after the others.
const char kLayout[] = R"({
  "name": "Small", "class": "TSmallForm",
  "Left": 40, "Top": 30, "Width": 320, "Height": 200, "Caption": "A small form",
  "controls": [
    {"name": "Unordered", "class": "TEdit", "Left": 8, "Top": 100, "Width": 70, "Height": 21, "Text": "four"},
    {"name": "Third", "class": "TEdit", "Left": 8, "Top": 70, "Width": 60, "Height": 22, "TabOrder": 2,
     "Text": "three"},
    {"name": "Second", "class": "TRadioGroup", "Left": 90, "Top": 8, "Width": 180, "Height": 50, "TabOrder": 1,
     "Caption": "Kind", "Columns": 2, "Items": ["One", "Two"]},
    {"name": "First", "class": "TEdit", "Left": 8, "Top": 8, "Width": 50, "Height": 23, "TabOrder": 0,
     "Text": "one"}
  ]
})";

// Two edit boxes; the first has a text, set before its events are bound,
// and the event %1 bound to the handler %2.
const char kHandlerLayout[] = R"({
  "name": "Small", "class": "TSmallForm", "Left": 40, "Top": 30, "Width": 320, "Height": 120,
  "controls": [
    {"name": "Name", "class": "TEdit", "Left": 8, "Top": 8, "Width": 120, "Height": 21, "TabOrder": 0,
     "Text": "x", "%1": "%2"},
    {"name": "Other", "class": "TEdit", "Left": 8, "Top": 40, "Width": 120, "Height": 21, "TabOrder": 1}
  ]
})";

// The control that has the focus, by name; a group's item as group/item.
QString FocusName() {
  QWidget* focus = QApplication::focusWidget();
  if (!focus) return QString();
  if (auto* item = qobject_cast<QRadioButton*>(focus))
    return item->parentWidget()->objectName() + '/' + item->text();
  return focus->objectName();
}

}  // namespace

// The window class the layouts are of; its slots record their calls.
class TSmallForm : public TForm {
  Q_OBJECT

 public:
  explicit TSmallForm(const QString& layout) { ReadLayout(layout); }

  using TForm::Control;

  QStringList calls;

 public slots:
  void NameChange(QObject* sender) { calls << "NameChange " + sender->objectName(); }
  void NameExit(QObject* sender) { calls << "NameExit " + sender->objectName(); }
  // Types the next letter in place of the one typed.
  void NameKeyPress(QObject* sender, char& key) {
    calls << "NameKeyPress " + sender->objectName() + u' ' + QChar::fromLatin1(key);
    ++key;
  }
};

class FormsTest : public QObject {
  Q_OBJECT

 private slots:
  void controlsAsTheLayoutSays_data();
  void controlsAsTheLayoutSays();
  void windowAsTheLayoutSays();
  void frameAroundTheLayoutsClient();
  void placedOnTheScreen_data();
  void placedOnTheScreen();
  void handlerBoundByName_data();
  void handlerBoundByName();
  void badLayoutIsAReadError_data();
  void badLayoutIsAReadError();
  void tabFollowsTheTabOrder_data();
  void tabFollowsTheTabOrder();
  void firstInTabOrderHasTheFocusAtStart();

 private:
  QString Write(const QString& layout);
  std::unique_ptr<TSmallForm> ShowForm(const QString& path);

  QTemporaryDir dir_;
};

QString FormsTest::Write(const QString& layout) {
  const QString path = dir_.filePath(QStringLiteral("Small.json"));
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(layout.toUtf8()) < 0)
    return QString();
  return path;
}

std::unique_ptr<TSmallForm> FormsTest::ShowForm(const QString& path) {
  auto form = std::make_unique<TSmallForm>(path);
  form->show();
  form->activateWindow();
  if (!QTest::qWaitForWindowActive(form.get())) return nullptr;
  return form;
}

void FormsTest::controlsAsTheLayoutSays_data() {
  QTest::addColumn<QString>("name");
  QTest::addColumn<QRect>("geometry");  // in the client area
  QTest::addColumn<QString>("text");    // an edit box's text, a group's caption
  QTest::addColumn<QStringList>("items");
  QTest::newRow("edit box without a tab order")
      << "Unordered" << QRect(8, 100, 70, 21) << "four" << QStringList();
  QTest::newRow("edit box") << "Third" << QRect(8, 70, 60, 22) << "three" << QStringList();
  QTest::newRow("radio group") << "Second" << QRect(90, 8, 180, 50) << "Kind"
                               << QStringList{"One", "Two"};
  QTest::newRow("edit box made last") << "First" << QRect(8, 8, 50, 23) << "one" << QStringList();
}

void FormsTest::controlsAsTheLayoutSays() {
  QFETCH(QString, name);
  QFETCH(QRect, geometry);
  QFETCH(QString, text);
  QFETCH(QStringList, items);
  TSmallForm form(Write(kLayout));
  const QByteArray control_name = name.toLatin1();
  if (items.isEmpty()) {
    TEdit* edit = form.Control<TEdit>(control_name.constData());
    QCOMPARE(edit->geometry(), geometry);
    QCOMPARE(edit->text(), text);
    QVERIFY_THROWS_EXCEPTION(EReadError, (void)form.Control<TRadioGroup>(control_name.constData()));
  } else {
    TRadioGroup* group = form.Control<TRadioGroup>(control_name.constData());
    QCOMPARE(group->geometry(), geometry);
    QCOMPARE(group->title(), text);
    QStringList texts;
    for (QRadioButton* item : group->Items()) texts << item->text();
    QCOMPARE(texts, items);
    QVERIFY_THROWS_EXCEPTION(EReadError, (void)form.Control<TEdit>(control_name.constData()));
  }
}

void FormsTest::windowAsTheLayoutSays() {
  TSmallForm form(Write(kLayout));
  QCOMPARE(form.objectName(), QString("Small"));
  QCOMPARE(form.windowTitle(), QString("A small form"));
  // The layout's outer size less the frame it was made with, before any
  // frame is known; the outer frame at the layout's place.
  QCOMPARE(form.size(), QSize(320, 200).shrunkBy(LayoutFrame()));
  QCOMPARE(form.pos(), QPoint(40, 30));
  QVERIFY_THROWS_EXCEPTION(EReadError, (void)form.Control<TEdit>("Fifth"));
}

// Once shown, the frame Qt's offscreen platform draws (2 pixels a side)
// goes around the client area the layout was made for, and the outer frame
// stands at the layout's place.
void FormsTest::frameAroundTheLayoutsClient() {
  TSmallForm form(Write(kLayout));
  form.show();
  QVERIFY(QTest::qWaitForWindowExposed(&form));
  QTRY_VERIFY(form.frameGeometry() != form.geometry());
  QTRY_COMPARE(form.frameGeometry().topLeft(), QPoint(40, 30));
  QCOMPARE(form.size(), QSize(320, 200).shrunkBy(LayoutFrame()));
  QVERIFY(form.findChildren<QScrollBar*>().isEmpty());
}

// A window that would not fit on its screen (Qt's offscreen one): moved onto
// it once its frame is known, and where it is larger than the screen, made
// as large as the screen, its scroll bars showing the rest. %1 to %4 are the
// window's Left, Top, Width and Height; its one control ends at the
// window's far corner.
void FormsTest::placedOnTheScreen_data() {
  QTest::addColumn<QRect>("layout");
  QTest::addColumn<bool>("bars");
  QTest::newRow("past the bottom right corner") << QRect(700, 700, 320, 200) << false;
  QTest::newRow("left of and above it") << QRect(-100, -60, 320, 200) << false;
  QTest::newRow("larger than the screen") << QRect(300, 200, 3000, 2000) << true;
}

void FormsTest::placedOnTheScreen() {
  QFETCH(QRect, layout);
  QFETCH(bool, bars);
  const QString text =
      QString::fromLatin1(R"({
        "name": "Small", "class": "TSmallForm", "Left": %1, "Top": %2, "Width": %3, "Height": %4,
        "controls": [{"name": "Far", "class": "TEdit", "Left": %5, "Top": %6, "Width": 60,
                      "Height": 21}]
      })")
          .arg(layout.left())
          .arg(layout.top())
          .arg(layout.width())
          .arg(layout.height())
          .arg(layout.width() - 80)
          .arg(layout.height() - 60);
  TSmallForm form(Write(text));
  form.show();
  QVERIFY(QTest::qWaitForWindowExposed(&form));
  QTRY_VERIFY(form.frameGeometry() != form.geometry());
  const QRect screen = form.screen()->availableGeometry();
  const auto frame = [&form] {
    const QRect r = form.frameGeometry();
    return QString("the frame at %1, %2, %3 x %4")
        .arg(r.x())
        .arg(r.y())
        .arg(r.width())
        .arg(r.height());
  };
  QTRY_VERIFY2(screen.contains(form.frameGeometry()), qPrintable(frame()));
  const QSize client = layout.size().shrunkBy(LayoutFrame());
  if (bars) {
    QCOMPARE(form.frameGeometry(), screen);
    QTRY_COMPARE(form.findChildren<QScrollBar*>().size(), 2);
    for (QScrollBar* bar : form.findChildren<QScrollBar*>()) QVERIFY(bar->isVisible());
  } else {
    QCOMPARE(form.size(), client);
    // Moved no further than it needs.
    const QRect r = form.frameGeometry();
    QVERIFY2(r.right() == screen.right() || r.left() == screen.left(), qPrintable(frame()));
    QVERIFY2(r.bottom() == screen.bottom() || r.top() == screen.top(), qPrintable(frame()));
    QVERIFY(form.findChildren<QScrollBar*>().isEmpty());
  }
}

// Focus on the first box, type "a" after its "x", then Tab to the other box:
// the calls each step makes.
void FormsTest::handlerBoundByName_data() {
  QTest::addColumn<QString>("event");
  QTest::addColumn<QString>("handler");
  QTest::addColumn<QStringList>("typing");
  QTest::addColumn<QStringList>("leaving");
  QTest::addColumn<QString>("text");
  QTest::newRow("OnChange") << "OnChange"
                            << "NameChange" << QStringList{"NameChange Name"} << QStringList()
                            << "xa";
  QTest::newRow("OnKeyPress, the key passed back")
      << "OnKeyPress"
      << "NameKeyPress" << QStringList{"NameKeyPress Name a"} << QStringList() << "xb";
  QTest::newRow("OnExit") << "OnExit"
                          << "NameExit" << QStringList() << QStringList{"NameExit Name"} << "xa";
}

void FormsTest::handlerBoundByName() {
  QFETCH(QString, event);
  QFETCH(QString, handler);
  QFETCH(QStringList, typing);
  QFETCH(QStringList, leaving);
  QFETCH(QString, text);
  const std::unique_ptr<TSmallForm> form =
      ShowForm(Write(QString::fromLatin1(kHandlerLayout).arg(event, handler)));
  QVERIFY(form);
  TEdit* name = form->Control<TEdit>("Name");
  name->setFocus(Qt::TabFocusReason);
  QTRY_COMPARE(FocusName(), QString("Name"));
  QVERIFY(form->calls.isEmpty());  // reading the layout raised none
  QTest::keyClick(name, Qt::Key_A);
  QCOMPARE(form->calls, typing);
  QCOMPARE(name->text(), text);
  form->calls.clear();
  QTest::keyClick(name, Qt::Key_Tab);
  QTRY_COMPARE(FocusName(), QString("Other"));
  QCOMPARE(form->calls, leaving);
}

// A layout of the window and the message its read error gives; one that
// starts with ':' follows the layout's path.
void FormsTest::badLayoutIsAReadError_data() {
  QTest::addColumn<QString>("layout");
  QTest::addColumn<QString>("message");
  const QString head = R"("name": "Small", "class": "TSmallForm")";
  auto with = [&head](const QString& rest) { return "{" + head + ", " + rest + "}"; };
  auto control = [&with](const QString& json) { return with(R"("controls": [)" + json + "]"); };
  QTest::newRow("no name") << R"({"class": "TSmallForm"})"
                           << ": the window has no name";
  QTest::newRow("a layout of another class")
      << R"({"name": "Small", "class": "TOtherForm"})"
      << ": the layout is of class 'TOtherForm', not TSmallForm";
  QTest::newRow("a window property unknown")
      << with(R"("Tabbing": 1)") << "Small.Tabbing: no such property";
  QTest::newRow("a window value of another kind")
      << with(R"("PixelsPerInch": "96")") << "Small.PixelsPerInch: a value was expected";
  QTest::newRow("a window colour unknown")
      << with(R"("Color": "clRed")") << "Small.Color: unknown colour 'clRed'";
  QTest::newRow("controls not a list")
      << with(R"("controls": {})") << "Small.controls: a list was expected";
  QTest::newRow("a control not an object")
      << control("1") << "Small.controls: an object was expected";
  QTest::newRow("a control without a name")
      << control(R"({"class": "TEdit"})") << "Small.controls: a control has no name";
  QTest::newRow("a name taken")
      << control(R"({"name": "E", "class": "TEdit"}, {"name": "E", "class": "TEdit"})")
      << "E: the name is taken";
  QTest::newRow("a class unknown")
      << control(R"({"name": "E", "class": "TMemo"})") << "E: unknown class 'TMemo'";
  QTest::newRow("a tab order not a number")
      << control(R"({"name": "E", "class": "TEdit", "TabOrder": "1"})")
      << "E.TabOrder: a number was expected";
  QTest::newRow("a text for a group")
      << control(R"({"name": "G", "class": "TRadioGroup", "Text": "a"})")
      << "G.Text: no such property";
  QTest::newRow("a group's items for an edit box")
      << control(R"({"name": "E", "class": "TEdit", "Items": []})") << "E.Items: no such property";
  QTest::newRow("one item name for two items")
      << control(
             R"({"name": "G", "class": "TRadioGroup", "Items": ["a", "b"], "ItemAccessibleNames": ["a"]})")
      << "G.ItemAccessibleNames: one text per item was expected";
  QTest::newRow("a handler not a text")
      << control(R"({"name": "E", "class": "TEdit", "OnChange": 1})")
      << "E.OnChange: a text was expected";
  QTest::newRow("a handler the form lacks")
      << control(R"({"name": "E", "class": "TEdit", "OnExit": "NoSuchExit"})")
      << "E.OnExit: TSmallForm has no handler 'NoSuchExit'";
}

void FormsTest::badLayoutIsAReadError() {
  QFETCH(QString, layout);
  QFETCH(QString, message);
  const QString path = Write(layout);
  QString thrown;
  try {
    TSmallForm form(path);
  } catch (const EReadError& error) {
    thrown = QString::fromStdString(error.Message());
  }
  QCOMPARE(thrown, message.startsWith(u':') ? path + message : message);
}

void FormsTest::tabFollowsTheTabOrder_data() {
  QTest::addColumn<QString>("from");
  QTest::addColumn<bool>("back");  // Shift+Tab
  QTest::addColumn<QString>("to");
  QTest::newRow("tab order 0 to the group's selected item") << "First" << false << "Second/Two";
  QTest::newRow("the group to tab order 2") << "Second/Two" << false << "Third";
  QTest::newRow("tab order 2 to the control without one") << "Third" << false << "Unordered";
  QTest::newRow("the last round to the first") << "Unordered" << false << "First";
  QTest::newRow("back: the first round to the last") << "First" << true << "Unordered";
  QTest::newRow("back: tab order 2 to the group") << "Third" << true << "Second/Two";
  QTest::newRow("back: the group to tab order 0") << "Second/Two" << true << "First";
}

void FormsTest::tabFollowsTheTabOrder() {
  QFETCH(QString, from);
  QFETCH(bool, back);
  QFETCH(QString, to);
  const std::unique_ptr<TSmallForm> form = ShowForm(Write(kLayout));
  QVERIFY(form);
  auto* group = form->Control<TRadioGroup>("Second");
  group->SetItemIndex(1);  // only the selected item is a tab stop
  QWidget* start = from == "Second/Two" ? static_cast<QWidget*>(group->Items()[1])
                                        : form->Control<TEdit>(from.toLatin1().constData());
  start->setFocus(Qt::TabFocusReason);
  QTRY_COMPARE(FocusName(), from);
  QTest::keyClick(start, back ? Qt::Key_Backtab : Qt::Key_Tab,
                  back ? Qt::ShiftModifier : Qt::NoModifier);
  QTRY_COMPARE(FocusName(), to);
}

// The layout lists a control without a tab order first: the window opens
// with the focus on tab order 0 all the same.
void FormsTest::firstInTabOrderHasTheFocusAtStart() {
  const std::unique_ptr<TSmallForm> form = ShowForm(Write(kLayout));
  QVERIFY(form);
  QTRY_COMPARE(FocusName(), QString("First"));
}

QTEST_MAIN(FormsTest)
#include "forms_test.moc"
