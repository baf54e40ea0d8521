#include "platform/widgets/layout_controls.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QRadioButton>

#include <algorithm>
#include <limits>
#include <map>
#include <utility>
#include <vector>

#include "platform/widgets/edit.h"
#include "platform/widgets/form_handlers.h"
#include "platform/widgets/layout_read.h"
#include "platform/widgets/radio_group.h"

using layout::Fail;
using layout::IntOf;
using layout::StringOf;
using layout::Where;

namespace {

// What a group reads once its items exist, whatever the order of the
// properties: a text per item.
using ItemTexts = std::map<QString, QJsonArray>;

// A control's place in the tab order; one without comes after those with one.
int TabOrderOf(const QJsonObject& control) {
  const QJsonValue value = control.value("TabOrder");
  if (value.isUndefined()) return std::numeric_limits<int>::max();
  return IntOf(Where(control.value("name").toString(), "TabOrder"), value);
}

// The controls of the list in tab order, those of equal order in the
// layout's: a widget made goes to the end of its window's focus chain, which
// Tab follows, and a control's children (a group's items) are made with it.
// Qt 6.4's setTabOrder could not reorder them afterwards: it cannot move the
// first control of the chain behind the last.
std::vector<QJsonObject> InTabOrder(const QString& where, const QJsonValue& controls) {
  std::vector<std::pair<int, QJsonObject>> ordered;
  for (const QJsonValue& control : layout::ArrayOf(where, controls)) {
    const QJsonObject object = layout::ObjectOf(where, control);
    ordered.emplace_back(TabOrderOf(object), object);
  }
  std::stable_sort(ordered.begin(), ordered.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  std::vector<QJsonObject> objects;
  objects.reserve(ordered.size());
  for (auto& [order, object] : ordered) objects.push_back(std::move(object));
  return objects;
}

// Properties every control takes: position and size (its tab order is read
// before it is made, by TabOrderOf).
bool ReadCommonProperty(const QString& where, QWidget* control, const QString& key,
                        const QJsonValue& value) {
  if (QRect r = control->geometry(); layout::ReadGeometry(where, key, value, r))
    control->setGeometry(r);
  else if (key == "TabOrder")
    return true;
  else if (key == "AccessibleName")
    control->setAccessibleName(StringOf(where, value));
  else if (key == "AccessibleDescription")
    control->setAccessibleDescription(StringOf(where, value));
  else
    return false;
  return true;
}

// Each property of `control` but its name and class, in the layout's order:
// those every control takes, else those `read_own` takes (it returns false
// for a key it does not know).
template <class ReadOwn>
void ReadProperties(const QString& name, const QJsonObject& control, QWidget* widget,
                    ReadOwn read_own) {
  for (auto it = control.begin(); it != control.end(); ++it) {
    const QString& key = it.key();
    if (key == "name" || key == "class") continue;
    const QString where = Where(name, key);
    if (!ReadCommonProperty(where, widget, key, it.value()) && !read_own(where, key, it.value()))
      Fail(where + ": no such property");
  }
}

bool ReadEditProperty(TEdit* edit, const QString& where, const QString& key,
                      const QJsonValue& value) {
  if (key == "OnChange" || key == "OnExit" || key == "OnKeyPress") return true;  // bound last
  if (key != "Text") return false;
  edit->setText(StringOf(where, value));
  return true;
}

bool ReadGroupProperty(TRadioGroup* group, ItemTexts& item_texts, const QString& where,
                       const QString& key, const QJsonValue& value) {
  if (key == "Caption")
    group->setTitle(StringOf(where, value));
  else if (key == "Columns")
    group->SetColumns(IntOf(where, value));
  else if (key == "Items")
    group->SetItems(layout::StringsOf(where, value));
  else if (key == "ItemAccessibleNames" || key == "ItemAccessibleDescriptions")
    item_texts[key] = layout::ArrayOf(where, value);
  else
    return false;
  return true;
}

void SetItemTexts(TRadioGroup* group, const QString& where, const QString& key,
                  const QJsonArray& texts) {
  const QList<QRadioButton*> items = group->Items();
  if (texts.size() != items.size()) Fail(where + ": one text per item was expected");
  for (int i = 0; i < texts.size(); ++i) {
    const QString text = StringOf(where, texts[i]);
    if (key == "ItemAccessibleNames")
      items[i]->setAccessibleName(text);
    else
      items[i]->setAccessibleDescription(text);
  }
}

// The handler named for `event`, or none when the layout names none.
QString HandlerName(const QString& name, const QJsonObject& control, const char* event) {
  return control.contains(event) ? StringOf(Where(name, event), control.value(event)) : QString();
}

void BindEvents(const QString& name, const QJsonObject& control, TEdit* edit, QObject* receiver) {
  if (const QString h = HandlerName(name, control, "OnChange"); !h.isEmpty())
    edit->OnChange = NotifyHandler(Where(name, "OnChange"), receiver, h);
  if (const QString h = HandlerName(name, control, "OnExit"); !h.isEmpty())
    edit->OnExit = NotifyHandler(Where(name, "OnExit"), receiver, h);
  if (const QString h = HandlerName(name, control, "OnKeyPress"); !h.isEmpty())
    edit->OnKeyPress = KeyPressHandler(Where(name, "OnKeyPress"), receiver, h);
}

void ReadEdit(const QString& name, const QJsonObject& control, TEdit* edit, QObject* receiver) {
  edit->setObjectName(name);
  ReadProperties(name, control, edit,
                 [edit](const QString& where, const QString& key, const QJsonValue& value) {
                   return ReadEditProperty(edit, where, key, value);
                 });
  BindEvents(name, control, edit, receiver);
}

void ReadGroup(const QString& name, const QJsonObject& control, TRadioGroup* group) {
  group->setObjectName(name);
  ItemTexts item_texts;
  ReadProperties(
      name, control, group,
      [group, &item_texts](const QString& where, const QString& key, const QJsonValue& value) {
        return ReadGroupProperty(group, item_texts, where, key, value);
      });
  for (const auto& [key, texts] : item_texts) SetItemTexts(group, Where(name, key), key, texts);
}

void MakeControl(const QString& where, const QJsonObject& control, QWidget* client,
                 QObject* receiver) {
  const QString name = control.value("name").toString();
  if (name.isEmpty()) Fail(where + ": a control has no name");
  if (client->findChild<QWidget*>(name)) Fail(name + ": the name is taken");
  const QString cls = control.value("class").toString();
  if (cls == "TEdit")
    ReadEdit(name, control, new TEdit(client), receiver);
  else if (cls == "TRadioGroup")
    ReadGroup(name, control, new TRadioGroup(client));
  else
    Fail(name + ": unknown class '" + cls + "'");
}

}  // namespace

void MakeControls(const QString& where, const QJsonValue& controls, QWidget* client,
                  QObject* receiver) {
  for (const QJsonObject& control : InTabOrder(where, controls))
    MakeControl(where, control, client, receiver);
}
