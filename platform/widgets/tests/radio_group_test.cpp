// The radio group's own contract, on a small window of its own: an edit box
// before the group and one after it, the group's items between them. What
// is selected, where the items stand, where Tab enters the group and where
// the arrow keys take the focus and the selection.
#include <QApplication>
#include <QLineEdit>
#include <QVBoxLayout>
#include <QWidget>
#include <QtTest>

#include <algorithm>
#include <memory>

#include "platform/widgets/radio_group.h"

namespace {

const QStringList kFour = {"one", "two", "three", "four"};

// Tab and Shift+Tab stop on a widget whose focus policy has TabFocus.
bool IsTabStop(const QWidget* widget) { return (widget->focusPolicy() & Qt::TabFocus) == Qt::TabFocus; }

// The distinct values of `values`, in order.
QList<int> Distinct(QList<int> values) {
  std::sort(values.begin(), values.end());
  values.erase(std::unique(values.begin(), values.end()), values.end());
  return values;
}

}  // namespace

class RadioGroupTest : public QObject {
  Q_OBJECT

 private slots:
  void init();
  void cleanup() { window_.reset(); }
  void items_data();
  void items();
  void itemIndex_data();
  void itemIndex();
  void columns_data();
  void columns();
  void tabStops_data();
  void tabStops();
  void arrows_data();
  void arrows();

 private:
  // Adds the box after the group and shows the window, active.
  void Show();
  // The one item that is a tab stop, -1 for none; -2 when more than one is.
  int TabStop() const;

  std::unique_ptr<QWidget> window_;
  QLineEdit* before_ = nullptr;
  TRadioGroup* group_ = nullptr;
  QLineEdit* after_ = nullptr;
};

void RadioGroupTest::init() {
  window_ = std::make_unique<QWidget>();
  auto* layout = new QVBoxLayout(window_.get());
  before_ = new QLineEdit(window_.get());
  group_ = new TRadioGroup(window_.get());
  layout->addWidget(before_);
  layout->addWidget(group_);
}

// The box after the group is made once the group has its items, so that it
// follows them in the window's tab order as it follows them on screen.
void RadioGroupTest::Show() {
  after_ = new QLineEdit(window_.get());
  window_->layout()->addWidget(after_);
  window_->show();
  window_->activateWindow();
  QVERIFY(QTest::qWaitForWindowActive(window_.get()));
}

int RadioGroupTest::TabStop() const {
  int found = -1;
  for (int i = 0; i < group_->Items().size(); ++i) {
    if (!IsTabStop(group_->Items()[i])) continue;
    if (found >= 0) return -2;
    found = i;
  }
  return found;
}

// The items made are the texts given, in order; new items replace the old.
void RadioGroupTest::items_data() {
  QTest::addColumn<QStringList>("first");
  QTest::addColumn<QStringList>("second");
  QTest::newRow("four items") << QStringList() << kFour;
  QTest::newRow("two replace four") << kFour << QStringList{"a", "b"};
  QTest::newRow("none replace four") << kFour << QStringList();
}

void RadioGroupTest::items() {
  QFETCH(QStringList, first);
  QFETCH(QStringList, second);
  group_->SetItems(first);
  if (!first.isEmpty()) group_->SetItemIndex(1);
  group_->SetItems(second);
  QStringList texts;
  for (QRadioButton* item : group_->Items()) texts << item->text();
  QCOMPARE(texts, second);
  QCOMPARE(group_->findChildren<QRadioButton*>().size(), second.size());
  QCOMPARE(group_->ItemIndex(), -1);  // nothing selected among new items
  QCOMPARE(TabStop(), -1);
}

// Each row starts from new items, with nothing selected, then selects
// `before` and `index` in turn. Exactly the selected item is checked and is
// the only tab stop.
void RadioGroupTest::itemIndex_data() {
  QTest::addColumn<int>("before");
  QTest::addColumn<int>("index");
  QTest::addColumn<int>("after");
  QTest::newRow("the first") << -1 << 0 << 0;
  QTest::newRow("the last") << -1 << 3 << 3;
  QTest::newRow("another one") << 1 << 2 << 2;
  QTest::newRow("the same again") << 2 << 2 << 2;
  QTest::newRow("none, from one") << 2 << -1 << -1;
  QTest::newRow("none, from none") << -1 << -1 << -1;
  QTest::newRow("one past the last: none") << 2 << 4 << -1;
  QTest::newRow("below -1: none") << 0 << -2 << -1;
}

void RadioGroupTest::itemIndex() {
  QFETCH(int, before);
  QFETCH(int, index);
  QFETCH(int, after);
  group_->SetItems(kFour);
  QCOMPARE(group_->ItemIndex(), -1);
  QCOMPARE(TabStop(), -1);
  group_->SetItemIndex(before);
  QCOMPARE(group_->ItemIndex(), before);
  group_->SetItemIndex(index);
  QCOMPARE(group_->ItemIndex(), after);
  for (int i = 0; i < group_->Items().size(); ++i) QCOMPARE(group_->Items()[i]->isChecked(), i == after);
  QCOMPARE(TabStop(), after);
}

// Where each item stands once shown, as (column, row): the items fill the
// columns one after the other, top to bottom, with as few rows as hold them.
void RadioGroupTest::columns_data() {
  QTest::addColumn<int>("count");
  QTest::addColumn<int>("columns");
  QTest::addColumn<bool>("columns_first");  // SetColumns before SetItems
  QTest::addColumn<QList<QPoint>>("cells");
  QTest::newRow("one column") << 3 << 1 << false << QList<QPoint>{{0, 0}, {0, 1}, {0, 2}};
  QTest::newRow("two items, two columns") << 2 << 2 << false << QList<QPoint>{{0, 0}, {1, 0}};
  QTest::newRow("four items, two columns") << 4 << 2 << false << QList<QPoint>{{0, 0}, {0, 1}, {1, 0}, {1, 1}};
  QTest::newRow("five items, two columns: the first fuller")
      << 5 << 2 << false << QList<QPoint>{{0, 0}, {0, 1}, {0, 2}, {1, 0}, {1, 1}};
  QTest::newRow("five items, three columns")
      << 5 << 3 << false << QList<QPoint>{{0, 0}, {0, 1}, {1, 0}, {1, 1}, {2, 0}};
  QTest::newRow("columns set before the items")
      << 4 << 2 << true << QList<QPoint>{{0, 0}, {0, 1}, {1, 0}, {1, 1}};
  QTest::newRow("no columns: one") << 3 << 0 << false << QList<QPoint>{{0, 0}, {0, 1}, {0, 2}};
}

void RadioGroupTest::columns() {
  QFETCH(int, count);
  QFETCH(int, columns);
  QFETCH(bool, columns_first);
  QFETCH(QList<QPoint>, cells);
  if (columns_first) group_->SetColumns(columns);
  QStringList texts;
  for (int i = 1; i <= count; ++i) texts << QString::number(i);
  group_->SetItems(texts);
  if (!columns_first) group_->SetColumns(columns);
  Show();
  QList<int> xs;
  QList<int> ys;
  for (QRadioButton* item : group_->Items()) {
    xs << item->x();
    ys << item->y();
  }
  const QList<int> column_xs = Distinct(xs);
  const QList<int> row_ys = Distinct(ys);
  QList<QPoint> seen;
  for (int i = 0; i < count; ++i)
    seen << QPoint(int(column_xs.indexOf(xs[i])), int(row_ys.indexOf(ys[i])));
  QCOMPARE(seen, cells);
}

// Tab from the box before the group, or Shift+Tab from the one after it,
// enters the group at its selected item and passes it by while none is
// selected, also after an item got the focus without being selected (a
// press whose click was dropped).
void RadioGroupTest::tabStops_data() {
  QTest::addColumn<int>("selected");
  QTest::addColumn<int>("focused");  // an item given the focus first as a press does, -1 for none
  QTest::addColumn<bool>("backwards");
  QTest::addColumn<int>("lands");  // the item the focus lands on, -1 for the box beyond the group
  QTest::newRow("Tab, none selected") << -1 << -1 << false << -1;
  QTest::newRow("Shift+Tab, none selected") << -1 << -1 << true << -1;
  QTest::newRow("Tab, the first selected") << 0 << -1 << false << 0;
  QTest::newRow("Tab, the third selected") << 2 << -1 << false << 2;
  QTest::newRow("Shift+Tab, the third selected") << 2 << -1 << true << 2;
  QTest::newRow("Tab, none selected, the second focused before") << -1 << 1 << false << -1;
  QTest::newRow("Tab, the first selected, the fourth focused before") << 0 << 3 << false << 0;
}

void RadioGroupTest::tabStops() {
  QFETCH(int, selected);
  QFETCH(int, focused);
  QFETCH(bool, backwards);
  QFETCH(int, lands);
  group_->SetItems(kFour);
  group_->SetItemIndex(selected);
  Show();
  if (focused >= 0) {
    group_->Items()[focused]->setFocus(Qt::MouseFocusReason);
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(group_->Items()[focused]));
    QCOMPARE(group_->ItemIndex(), selected);
  }
  QLineEdit* from = backwards ? after_ : before_;
  QLineEdit* beyond = backwards ? before_ : after_;
  from->setFocus();
  QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(from));
  QTest::keyClick(from, Qt::Key_Tab, backwards ? Qt::ShiftModifier : Qt::NoModifier);
  QWidget* want = lands >= 0 ? static_cast<QWidget*>(group_->Items()[lands]) : beyond;
  QCOMPARE(QApplication::focusWidget(), want);
  QCOMPARE(group_->ItemIndex(), selected);
}

// An arrow key on an item focuses and selects the next item (Right, Down) or
// the one before (Left, Up), wrapping; that item is then the only tab stop.
void RadioGroupTest::arrows_data() {
  QTest::addColumn<int>("selected");
  QTest::addColumn<int>("from");  // the item that has the focus
  QTest::addColumn<int>("key");
  QTest::addColumn<int>("to");
  QTest::newRow("Down") << 1 << 1 << int(Qt::Key_Down) << 2;
  QTest::newRow("Right") << 1 << 1 << int(Qt::Key_Right) << 2;
  QTest::newRow("Up") << 2 << 2 << int(Qt::Key_Up) << 1;
  QTest::newRow("Left") << 2 << 2 << int(Qt::Key_Left) << 1;
  QTest::newRow("Down from the last wraps") << 3 << 3 << int(Qt::Key_Down) << 0;
  QTest::newRow("Right from the last wraps") << 3 << 3 << int(Qt::Key_Right) << 0;
  QTest::newRow("Up from the first wraps") << 0 << 0 << int(Qt::Key_Up) << 3;
  QTest::newRow("Left from the first wraps") << 0 << 0 << int(Qt::Key_Left) << 3;
  QTest::newRow("Down, none selected") << -1 << 1 << int(Qt::Key_Down) << 2;
  QTest::newRow("Up from an item focused, another selected") << 0 << 2 << int(Qt::Key_Up) << 1;
}

void RadioGroupTest::arrows() {
  QFETCH(int, selected);
  QFETCH(int, from);
  QFETCH(int, key);
  QFETCH(int, to);
  group_->SetItems(kFour);
  group_->SetItemIndex(selected);
  Show();
  QRadioButton* item = group_->Items()[from];
  item->setFocus(Qt::MouseFocusReason);
  QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(item));
  QTest::keyClick(item, static_cast<Qt::Key>(key));
  QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(group_->Items()[to]));
  QCOMPARE(group_->ItemIndex(), to);
  QCOMPARE(TabStop(), to);
}

QTEST_MAIN(RadioGroupTest)
#include "radio_group_test.moc"
