#pragma once

#include <QGroupBox>
#include <QList>
#include <QRadioButton>
#include <QStringList>

// A framed group of radio items in columns. No item is selected at start.
// Only the selected item is a tab stop (none while nothing is selected), and
// the arrow keys move the focus, and the selection, between the items,
// wrapping.
class TRadioGroup : public QGroupBox {
  Q_OBJECT

 public:
  explicit TRadioGroup(QWidget* parent = nullptr);

  // The selected item, -1 for none. Setting an index outside the items
  // selects none.
  [[nodiscard]] int ItemIndex() const;
  void SetItemIndex(int index);

  void SetItems(const QStringList& items);
  void SetColumns(int columns);
  [[nodiscard]] const QList<QRadioButton*>& Items() const { return items_; }

  // Focuses and selects the item `step` places from `from`, wrapping.
  void MoveFocus(QRadioButton* from, int step);

  // Makes the selected item the only tab stop (none while nothing is
  // selected). Runs whenever the selection changes or an item gets the focus.
  void UpdateTabStops();

 private:
  void Arrange();

  QList<QRadioButton*> items_;
  int columns_ = 1;
};
