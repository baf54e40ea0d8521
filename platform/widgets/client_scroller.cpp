/*
 * Lets a window's controls keep their minimum area when the window shrinks, by sliding a client
 * widget under a smaller viewport. LayOut decides from the sizes which bars are needed, and each
 * bar's value is the client's offset in pixels. Wheel and EnsureVisible only change bar values;
 * the bars' valueChanged signal then leads to MoveClient, which alone positions the client.
 */
#include "platform/widgets/client_scroller.h"

#include <QCoreApplication>
#include <QScrollBar>
#include <QStyle>
#include <QWheelEvent>
#include <QWidget>

#include <algorithm>

namespace {

// As a scroll area steps: 20 pixels an arrow, a margin of 50 around a
// control the focus moves to.
constexpr int kSingleStep = 20;
constexpr int kFocusMargin = 50;

// The value that brings [low, low + length) into the view [value, value +
// view), with up to kFocusMargin around it, moving as little as it can.
int ValueShowing(int value, int view, int low, int length) {
  // The margin shrinks to what fits: a 20 pixel control in a 200 pixel view gets 50, in a 60 pixel
  // view 20.
  const int margin = std::clamp((view - length) / 2, 0, kFocusMargin);
  if (low >= value && low + length <= value + view) return value;
  // True only when the control is longer than the view, as the margin is then 0; its middle is
  // shown.
  if (length + 2 * margin > view) return low + length / 2 - view / 2;
  // With value 0, view 200, low 300 and length 20 this gives 300 + 20 + 50 - 200 = 170.
  if (low + length + margin > value + view) return low + length + margin - view;
  return low - margin;
}

}  // namespace

// The client takes viewport_ as its parent, so viewport_ must stay declared before client_.
ClientScroller::ClientScroller(QWidget* area)
    : area_(area), viewport_(new QWidget(area)), client_(new QWidget(viewport_)) {}

QScrollBar* ClientScroller::Bar(QScrollBar*& bar, Qt::Orientation orientation) {
  if (!bar) {
    bar = new QScrollBar(orientation, area_);
    bar->setFocusPolicy(Qt::NoFocus);
    bar->setSingleStep(kSingleStep);
    // The lambda keeps this pointer, so the scroller must not move or go while a bar can still
    // signal.
    QObject::connect(bar, &QScrollBar::valueChanged, area_, [this] { MoveClient(); });
  }
  return bar;
}

void ClientScroller::LayOut() {
  const QSize need = client_->minimumSize();
  const int extent = area_->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, area_);
  QSize view = area_->size();
  bool horizontal = false;
  bool vertical = false;
  // A bar takes room from the other direction, which may then need its own.
  for (int pass = 0; pass < 2; ++pass) {
    if (!horizontal && view.width() < need.width()) {
      horizontal = true;
      view.rheight() -= extent;
    }
    if (!vertical && view.height() < need.height()) {
      vertical = true;
      view.rwidth() -= extent;
    }
  }
  // An area narrower than a bar leaves a negative size here.
  view = view.expandedTo(QSize(0, 0));
  viewport_->setGeometry(0, 0, view.width(), view.height());
  client_->resize(need.expandedTo(view));

  const auto place = [&](QScrollBar*& bar, bool shown, Qt::Orientation orientation, const QRect& at,
                         int range, int page) {
    if (!shown) {
      if (bar) {
        bar->hide();
        // A bar that comes back later starts from the left or top edge.
        bar->setValue(0);
      }
      return;
    }
    QScrollBar* b = Bar(bar, orientation);
    b->setGeometry(at);
    b->setRange(0, range);
    b->setPageStep(page);
    b->show();
  };
  place(horizontal_, horizontal, Qt::Horizontal, QRect(0, view.height(), view.width(), extent),
        need.width() - view.width(), view.width());
  place(vertical_, vertical, Qt::Vertical, QRect(view.width(), 0, extent, view.height()),
        need.height() - view.height(), view.height());
  // Needed even when no value changed: a bar's visibility also decides the offset.
  MoveClient();
}

void ClientScroller::MoveClient() {
  // Visibility is asked relative to the area, so it also holds before the window itself is shown.
  client_->move(horizontal_ && horizontal_->isVisibleTo(area_) ? -horizontal_->value() : 0,
                vertical_ && vertical_->isVisibleTo(area_) ? -vertical_->value() : 0);
}

bool ClientScroller::Wheel(QWheelEvent* event) {
  const QPoint delta = event->angleDelta();
  QScrollBar* bar = std::abs(delta.x()) > std::abs(delta.y()) ? horizontal_ : vertical_;
  if (!bar || !bar->isVisibleTo(area_)) return false;
  QCoreApplication::sendEvent(bar, event);
  return event->isAccepted();
}

void ClientScroller::EnsureVisible(QWidget* widget) {
  if (!widget || !client_->isAncestorOf(widget)) return;
  // Client coordinates do not depend on the scrolling, so they compare directly with bar values.
  const QRect at(widget->mapTo(client_, QPoint(0, 0)), widget->size());
  if (horizontal_ && horizontal_->isVisibleTo(area_))
    horizontal_->setValue(
        ValueShowing(horizontal_->value(), viewport_->width(), at.left(), at.width()));
  if (vertical_ && vertical_->isVisibleTo(area_))
    vertical_->setValue(
        ValueShowing(vertical_->value(), viewport_->height(), at.top(), at.height()));
}
