#include "platform/widgets/forms.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QJsonObject>
#include <QWheelEvent>

#include "platform/widgets/frame_watch.h"
#include "platform/widgets/layout_controls.h"
#include "platform/widgets/layout_read.h"
#include "platform/widgets/native_frame.h"

using layout::Fail;
using layout::IntOf;
using layout::StringOf;
using layout::Where;

namespace {

// A form is an application's frame to screen readers, where a plain
// top-level widget would be a mere filler.
QAccessibleInterface* AccessibleForm(const QString& class_name, QObject* object) {
  if (class_name != QLatin1String("TForm") || !object || !object->isWidgetType()) return nullptr;
  return new QAccessibleWidget(static_cast<QWidget*>(object), QAccessible::Window);
}

}  // namespace

TForm::TForm(QWidget* parent) : QWidget(parent), scroller_(this), client_(scroller_.Client()) {
  [[maybe_unused]] static const bool factory_installed =
      (QAccessible::installFactory(AccessibleForm), true);
}

void TForm::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  scroller_.LayOut();
}

void TForm::wheelEvent(QWheelEvent* event) {
  if (!scroller_.Wheel(event)) event->ignore();
}

// As a scroll area does: a control reached by Tab or Shift+Tab is scrolled
// into view.
bool TForm::focusNextPrevChild(bool next) {
  if (!QWidget::focusNextPrevChild(next)) return false;
  scroller_.EnsureVisible(focusWidget());
  return true;
}

void TForm::ReadLayout(const QString& path) {
  const QJsonObject root = layout::ReadDocument(path);
  const QString name = root.value("name").toString();
  if (name.isEmpty()) Fail(path + ": the window has no name");
  setObjectName(name);
  if (root.value("class").toString() != metaObject()->className())
    Fail(path + ": the layout is of class '" + root.value("class").toString() + "', not " +
         metaObject()->className());

  for (auto it = root.begin(); it != root.end(); ++it) {
    if (it.key() == "controls")
      MakeControls(Where(name, it.key()), it.value(), client_, this);
    else if (it.key() != "name" && it.key() != "class")
      ReadFormProperty(it.key(), it.value());
  }
  FitClient();
  PlaceFrame();
}

void TForm::ReadFormProperty(const QString& key, const QJsonValue& value) {
  const QString where = Where(objectName(), key);
  if (key == "Left")
    outer_position_.setX(IntOf(where, value));
  else if (key == "Top")
    outer_position_.setY(IntOf(where, value));
  else if (key == "Width")
    outer_size_.setWidth(IntOf(where, value));
  else if (key == "Height")
    outer_size_.setHeight(IntOf(where, value));
  else if (key == "Caption")
    setWindowTitle(StringOf(where, value));
  else if (key == "Font")
    setFont(layout::FontOf(where, value, font()));
  else if (key == "Color") {
    QPalette p = palette();
    p.setColor(QPalette::Window, p.color(layout::ColorRoleOf(where, value)));
    setPalette(p);
    setAutoFillBackground(true);
  } else if (key == "OldCreateOrder" || key == "PixelsPerInch" || key == "TextHeight") {
    if (!value.isBool() && !value.isDouble()) Fail(where + ": a value was expected");
  } else {
    Fail(where + ": no such property");
  }
}

// Scroll bars appear when the client area is smaller than the controls.
void TForm::FitClient() {
  QRect extent;
  for (QWidget* child : client_->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
    extent |= child->geometry();
  client_->setMinimumSize(extent.right() + 1, extent.bottom() + 1);
  scroller_.LayOut();
}

// The window's outer frame: the client is the frame until the window manager
// says otherwise. The client area is the outer size less the frame as the
// window manager draws it, in the layout's pixels; on a denser screen Qt then
// scales the whole window, client area and controls alike, by the same
// factor.
void TForm::PlaceFrame() {
  move(outer_position_);
  resize(outer_size_);
  OnceFrameKnown(this, [this] {
    const QMargins frame = NativeFrameMargins(this);
    resize(outer_size_ - QSize(frame.left() + frame.right(), frame.top() + frame.bottom()));
    move(outer_position_);
  });
}
