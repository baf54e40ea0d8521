#include "platform/widgets/radio_group.h"

#include <QGridLayout>
#include <QKeyEvent>

#include <algorithm>


namespace {

// A radio item that a click anywhere on it selects, not only on its circle
// and text, and whose arrow keys go to its group. Qt makes a radio button
// that receives the focus its group's tab stop, selected or not; the group
// puts its own rule back at once, so that the focus a press gave an item
// whose click was then dropped (stale_presses.h) leaves no tab stop behind.
class TRadioItem : public QRadioButton {
 public:
  TRadioItem(const QString& text, TRadioGroup* group) : QRadioButton(text, group), group_(group) {}

 protected:
  bool hitButton(const QPoint& pos) const override { return rect().contains(pos); }

  void focusInEvent(QFocusEvent* event) override {
    QRadioButton::focusInEvent(event);
    group_->UpdateTabStops();
  }

  void keyPressEvent(QKeyEvent* event) override {
    switch (event->key()) {
      case Qt::Key_Left:
      case Qt::Key_Up:
        group_->MoveFocus(this, -1);
        return;
      case Qt::Key_Right:
      case Qt::Key_Down:
        group_->MoveFocus(this, +1);
        return;
      default:
        QRadioButton::keyPressEvent(event);
    }
  }

 private:
  TRadioGroup* group_;
};

}  // namespace

TRadioGroup::TRadioGroup(QWidget* parent) : QGroupBox(parent) {
  setFocusPolicy(Qt::NoFocus);
  auto* grid = new QGridLayout(this);
  grid->setContentsMargins(8, 2, 8, 2);
  grid->setSpacing(0);
}

int TRadioGroup::ItemIndex() const {
  for (int i = 0; i < items_.size(); ++i) {
    if (items_[i]->isChecked()) return i;
  }
  return -1;
}

void TRadioGroup::SetItemIndex(int index) {
  if (index >= 0 && index < items_.size()) {
    items_[index]->setChecked(true);
    return;
  }
  // Qt will not uncheck the last checked item of an exclusive group.
  for (QRadioButton* item : items_) {
    item->setAutoExclusive(false);
    item->setChecked(false);
    item->setAutoExclusive(true);
  }
  UpdateTabStops();
}

void TRadioGroup::SetItems(const QStringList& items) {
  qDeleteAll(items_);
  items_.clear();
  for (const QString& text : items) {
    auto* item = new TRadioItem(text, this);
    connect(item, &QRadioButton::toggled, this, &TRadioGroup::UpdateTabStops);
    items_.append(item);
  }
  Arrange();
  UpdateTabStops();
}

void TRadioGroup::SetColumns(int columns) {
  columns_ = std::max(1, columns);
  Arrange();
}

void TRadioGroup::MoveFocus(QRadioButton* from, int step) {
  const qsizetype n = items_.size();
  const qsizetype at = items_.indexOf(from);
  if (n == 0 || at < 0) return;
  QRadioButton* to = items_[(at + step % n + n) % n];
  to->setChecked(true);
  to->setFocus(Qt::TabFocusReason);
}

// Items fill the columns one after the other, top to bottom.
void TRadioGroup::Arrange() {
  auto* grid = static_cast<QGridLayout*>(layout());
  const int rows = std::max(1, static_cast<int>((items_.size() + columns_ - 1) / columns_));
  for (int i = 0; i < items_.size(); ++i) {
    grid->removeWidget(items_[i]);
    grid->addWidget(items_[i], i % rows, i / rows);
  }
  for (int c = 0; c < columns_; ++c) grid->setColumnStretch(c, 1);
}

void TRadioGroup::UpdateTabStops() {
  for (QRadioButton* item : items_)
    item->setFocusPolicy(item->isChecked() ? Qt::StrongFocus : Qt::ClickFocus);
}
