#include "platform/widgets/forms.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QGuiApplication>
#include <QJsonObject>
#include <QScreen>
#include <QWheelEvent>

#include <cmath>

#include "platform/widgets/frame_watch.h"
#include "platform/widgets/layout_controls.h"
#include "platform/widgets/layout_read.h"
#include "platform/widgets/native_frame.h"
#include "platform/widgets/window_place.h"

using layout::Fail;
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
  if (layout::ReadGeometry(where, key, value, outer_))
    return;
  if (key == "Caption")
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

// The client area is the layout's, whatever the frame: the frame is added
// around it, never taken out of it. The frame is worked out before the
// window exists where the window system can say it (Windows), so that the
// first show asks for the geometry the window already has; where it is
// known only once the window manager has framed the window (X11), it
// changes the window's place only when the window would not fit on its
// screen.
void TForm::PlaceFrame() {
  QScreen* on = LayoutScreen();
  Place(on, FrameInDeviceIndependentPixels(ExpectedFrame(on), on ? on->devicePixelRatio() : 1.0));
  OnceFrameKnown(this, [this] {
    Place(LayoutScreen(),
          FrameInDeviceIndependentPixels(NativeFrameMargins(this), devicePixelRatioF()));
  });
}

QScreen* TForm::LayoutScreen() const {
  QScreen* on = QGuiApplication::screenAt(outer_.topLeft());
  return on ? on : screen();
}

void TForm::Place(QScreen* on, const QMargins& frame) {
  const QSize layout_client = outer_.size().shrunkBy(LayoutFrame());
  QRect available = on ? on->availableGeometry() : QRect();
  // At a fractional scale Qt rounds the screen's extent in its own pixels
  // to whole ones, up as often as down: a pixel less at the far edges keeps
  // the frame inside the screen's real edges.
  if (on && on->devicePixelRatio() != std::floor(on->devicePixelRatio()))
    available.adjust(0, 0, -1, -1);
  const WindowPlace place = PlaceOnScreen(outer_.topLeft(), layout_client, frame, available);
  if (place.client != size()) resize(place.client);
  if (place.outer_position != pos()) move(place.outer_position);
}
