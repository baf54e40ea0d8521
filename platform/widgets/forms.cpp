#include "platform/widgets/forms.h"

#include <QFile>
#include <QFontDatabase>
#include <QJsonArray>
#include <QJsonDocument>
#include <QAccessible>
#include <QAccessibleWidget>
#include <QApplication>
#include <QMetaMethod>
#include <QWheelEvent>

#include <algorithm>
#include <limits>
#include <map>
#include <utility>
#include <vector>

#include "platform/runtime/exceptions.h"
#include "platform/widgets/edit.h"
#include "platform/widgets/frame_watch.h"
#include "platform/widgets/native_frame.h"
#include "platform/widgets/radio_group.h"

namespace {

[[noreturn]] void Fail(const QString& what) { throw EReadError(what.toStdString()); }

QString Where(const QString& object, const QString& key) { return object + u'.' + key; }

int IntOf(const QString& where, const QJsonValue& value) {
  if (!value.isDouble()) Fail(where + ": a number was expected");
  return value.toInt();
}

QString StringOf(const QString& where, const QJsonValue& value) {
  if (!value.isString()) Fail(where + ": a text was expected");
  return value.toString();
}

QPalette::ColorRole ColorRoleOf(const QString& where, const QJsonValue& value) {
  static const std::map<QString, QPalette::ColorRole> kColors = {
      {"clBtnFace", QPalette::Button},
      {"clWindow", QPalette::Base},
      {"clWindowText", QPalette::WindowText},
  };
  const auto found = kColors.find(StringOf(where, value));
  if (found == kColors.end()) Fail(where + ": unknown colour '" + value.toString() + "'");
  return found->second;
}

// The font a layout asks for: its family first, the desktop's after it for
// what the first does not have; a negative height is the character height
// in pixels.
QFont FontOf(const QString& where, const QJsonValue& value, QFont font) {
  if (!value.isObject()) Fail(where + ": an object was expected");
  const QJsonObject object = value.toObject();
  for (auto it = object.begin(); it != object.end(); ++it) {
    const QString at = Where(where, it.key());
    if (it.key() == "Name") {
      // A family the font database does not have would be searched for, and
      // substituted, at every text laid out: the desktop's is taken directly.
      const QString family = StringOf(at, it.value());
      if (QFontDatabase::hasFamily(family))
        font.setFamilies({family, QApplication::font().family()});
      else
        font.setFamilies({QApplication::font().family()});
    } else if (it.key() == "Height") {
      const int height = IntOf(at, it.value());
      if (height != 0) font.setPixelSize(std::abs(height));
    } else if (it.key() == "Style") {
      if (!it.value().isArray()) Fail(at + ": a list was expected");
      for (const QJsonValue& style : it.value().toArray()) {
        const QString s = StringOf(at, style);
        if (s == "fsBold") font.setBold(true);
        else if (s == "fsItalic") font.setItalic(true);
        else if (s == "fsUnderline") font.setUnderline(true);
        else if (s == "fsStrikeOut") font.setStrikeOut(true);
        else Fail(at + ": unknown style '" + s + "'");
      }
    } else if (it.key() == "Charset" || it.key() == "Color") {
      StringOf(at, it.value());  // the desktop's character set and text colour
    } else {
      Fail(at + ": no such property");
    }
  }
  return font;
}

// The public slot `name` of `receiver`'s class with parameters `parameters`.
int HandlerIndex(const QString& where, QObject* receiver, const QString& name,
                 const QList<QByteArray>& parameters) {
  const QMetaObject* meta = receiver->metaObject();
  for (int i = meta->methodOffset(); i < meta->methodCount(); ++i) {
    const QMetaMethod method = meta->method(i);
    if (method.methodType() != QMetaMethod::Slot || method.access() != QMetaMethod::Public ||
        method.name() != name.toUtf8())
      continue;
    if (method.parameterTypes() != parameters)
      Fail(where + ": the handler '" + name + "' does not take (" +
           QString::fromUtf8(parameters.join(", ")) + ")");
    return i;
  }
  Fail(where + ": " + meta->className() + " has no handler '" + name + "'");
}

TNotifyEvent NotifyHandler(const QString& where, QObject* receiver, const QString& name) {
  const int index = HandlerIndex(where, receiver, name, {"QObject*"});
  return [receiver, index](QObject* sender) {
    void* args[] = {nullptr, &sender};
    QMetaObject::metacall(receiver, QMetaObject::InvokeMetaMethod, index, args);
  };
}

TKeyPressEvent KeyPressHandler(const QString& where, QObject* receiver, const QString& name) {
  const int index = HandlerIndex(where, receiver, name, {"QObject*", "char&"});
  return [receiver, index](QObject* sender, char& key) {
    void* args[] = {nullptr, &sender, &key};
    QMetaObject::metacall(receiver, QMetaObject::InvokeMetaMethod, index, args);
  };
}

// A control's place in the tab order; one without comes after those with one.
int TabOrderOf(const QJsonObject& control) {
  const QJsonValue value = control.value("TabOrder");
  if (value.isUndefined()) return std::numeric_limits<int>::max();
  return IntOf(Where(control.value("name").toString(), "TabOrder"), value);
}

// Properties every control takes: position and size (its tab order is read
// before it is made, by TabOrderOf).
bool ReadCommonProperty(const QString& where, QWidget* control, const QString& key,
                        const QJsonValue& value) {
  QRect r = control->geometry();
  if (key == "Left") r.moveLeft(IntOf(where, value));
  else if (key == "Top") r.moveTop(IntOf(where, value));
  else if (key == "Width") r.setWidth(IntOf(where, value));
  else if (key == "Height") r.setHeight(IntOf(where, value));
  else if (key == "TabOrder") return true;
  else if (key == "AccessibleName") control->setAccessibleName(StringOf(where, value));
  else if (key == "AccessibleDescription") control->setAccessibleDescription(StringOf(where, value));
  else return false;
  control->setGeometry(r);
  return true;
}

// A form is an application's frame to screen readers, where a plain
// top-level widget would be a mere filler.
QAccessibleInterface* AccessibleForm(const QString& class_name, QObject* object) {
  if (class_name != QLatin1String("TForm") || !object || !object->isWidgetType()) return nullptr;
  return new QAccessibleWidget(static_cast<QWidget*>(object), QAccessible::Window);
}

}  // namespace

TForm::TForm(QWidget* parent) : QWidget(parent), scroller_(this), client_(scroller_.Client()) {
  [[maybe_unused]] static const bool factory_installed = (QAccessible::installFactory(AccessibleForm), true);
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
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) Fail(path + ": cannot be read");
  QJsonParseError error{};
  const QJsonDocument document = QJsonDocument::fromJson(file.readAll(), &error);
  if (error.error != QJsonParseError::NoError)
    Fail(path + ": " + error.errorString() + " at offset " + QString::number(error.offset));
  if (!document.isObject()) Fail(path + ": an object was expected");
  const QJsonObject root = document.object();

  const QString name = root.value("name").toString();
  if (name.isEmpty()) Fail(path + ": the window has no name");
  setObjectName(name);
  if (root.value("class").toString() != metaObject()->className())
    Fail(path + ": the layout is of class '" + root.value("class").toString() + "', not " +
         metaObject()->className());

  for (auto it = root.begin(); it != root.end(); ++it) {
    if (it.key() == "name" || it.key() == "class") continue;
    if (it.key() != "controls") {
      ReadFormProperty(it.key(), it.value());
      continue;
    }
    if (!it.value().isArray()) Fail(Where(name, "controls") + ": a list was expected");
    // The controls are made in tab order, those of equal order in the
    // layout's: a widget made goes to the end of its window's focus chain,
    // which Tab follows, and a control's children (a group's items) are made
    // with it. Qt 6.4's setTabOrder could not reorder them afterwards: it
    // cannot move the first control of the chain behind the last.
    std::vector<std::pair<int, QJsonObject>> controls;
    for (const QJsonValue& control : it.value().toArray()) {
      if (!control.isObject()) Fail(Where(name, "controls") + ": an object was expected");
      const QJsonObject object = control.toObject();
      controls.emplace_back(TabOrderOf(object), object);
    }
    std::stable_sort(controls.begin(), controls.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& [order, control] : controls) ReadControl(control);
  }

  // Scroll bars appear when the client area is smaller than the controls.
  QRect extent;
  for (QWidget* child : client_->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
    extent |= child->geometry();
  client_->setMinimumSize(extent.right() + 1, extent.bottom() + 1);
  scroller_.LayOut();

  // The window's outer frame: the client is the frame until the window
  // manager says otherwise.
  move(outer_position_);
  resize(outer_size_);
  // The client area is the outer size less the frame as the window manager
  // draws it, in the layout's pixels; on a denser screen Qt then scales the
  // whole window, client area and controls alike, by the same factor.
  OnceFrameKnown(this, [this] {
    const QMargins frame = NativeFrameMargins(this);
    resize(outer_size_ -
           QSize(frame.left() + frame.right(), frame.top() + frame.bottom()));
    move(outer_position_);
  });
}

void TForm::ReadFormProperty(const QString& key, const QJsonValue& value) {
  const QString where = Where(objectName(), key);
  if (key == "Left") outer_position_.setX(IntOf(where, value));
  else if (key == "Top") outer_position_.setY(IntOf(where, value));
  else if (key == "Width") outer_size_.setWidth(IntOf(where, value));
  else if (key == "Height") outer_size_.setHeight(IntOf(where, value));
  else if (key == "Caption") setWindowTitle(StringOf(where, value));
  else if (key == "Font") setFont(FontOf(where, value, font()));
  else if (key == "Color") {
    QPalette p = palette();
    p.setColor(QPalette::Window, p.color(ColorRoleOf(where, value)));
    setPalette(p);
    setAutoFillBackground(true);
  } else if (key == "OldCreateOrder" || key == "PixelsPerInch" || key == "TextHeight") {
    if (!value.isBool() && !value.isDouble()) Fail(where + ": a value was expected");
  } else {
    Fail(where + ": no such property");
  }
}

void TForm::ReadControl(const QJsonObject& control) {
  const QString name = control.value("name").toString();
  const QString cls = control.value("class").toString();
  if (name.isEmpty()) Fail(Where(objectName(), "controls") + ": a control has no name");
  if (findChild<QWidget*>(name)) Fail(name + ": the name is taken");

  QWidget* widget = nullptr;
  TEdit* edit = nullptr;
  TRadioGroup* group = nullptr;
  if (cls == "TEdit") {
    widget = edit = new TEdit(client_);
  } else if (cls == "TRadioGroup") {
    widget = group = new TRadioGroup(client_);
  } else {
    Fail(name + ": unknown class '" + cls + "'");
  }
  widget->setObjectName(name);

  std::map<QString, QJsonArray> accessible_items;
  for (auto it = control.begin(); it != control.end(); ++it) {
    const QString& key = it.key();
    const QString where = Where(name, key);
    if (key == "name" || key == "class") continue;
    if (ReadCommonProperty(where, widget, key, it.value())) continue;
    if (edit && (key == "OnChange" || key == "OnExit" || key == "OnKeyPress")) continue;
    if (edit && key == "Text") edit->setText(StringOf(where, it.value()));
    else if (group && key == "Caption") group->setTitle(StringOf(where, it.value()));
    else if (group && key == "Columns") group->SetColumns(IntOf(where, it.value()));
    else if (group && key == "Items") {
      if (!it.value().isArray()) Fail(where + ": a list was expected");
      QStringList items;
      for (const QJsonValue& item : it.value().toArray()) items << StringOf(where, item);
      group->SetItems(items);
    } else if (group && (key == "ItemAccessibleNames" || key == "ItemAccessibleDescriptions")) {
      if (!it.value().isArray()) Fail(where + ": a list was expected");
      accessible_items[key] = it.value().toArray();
    } else {
      Fail(where + ": no such property");
    }
  }
  // After the items exist, whatever the order of the properties.
  for (const auto& [key, texts] : accessible_items) {
    const QString where = Where(name, key);
    if (texts.size() != group->Items().size()) Fail(where + ": one text per item was expected");
    for (int i = 0; i < texts.size(); ++i) {
      const QString text = StringOf(where, texts[i]);
      if (key == "ItemAccessibleNames") group->Items()[i]->setAccessibleName(text);
      else group->Items()[i]->setAccessibleDescription(text);
    }
  }

  // Events last, so that setting the properties raises none.
  if (edit) {
    auto handler = [&](const char* event) {
      return control.contains(event) ? StringOf(Where(name, event), control.value(event)) : QString();
    };
    if (const QString h = handler("OnChange"); !h.isEmpty())
      edit->OnChange = NotifyHandler(Where(name, "OnChange"), this, h);
    if (const QString h = handler("OnExit"); !h.isEmpty())
      edit->OnExit = NotifyHandler(Where(name, "OnExit"), this, h);
    if (const QString h = handler("OnKeyPress"); !h.isEmpty())
      edit->OnKeyPress = KeyPressHandler(Where(name, "OnKeyPress"), this, h);
  }
}
