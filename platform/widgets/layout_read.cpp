/*
 * Turns a layout's JSON into Qt values, checking each one on the way. ReadDocument parses the file
 * into an object; a caller then hands single values to the readers together with their place. The
 * basic readers test the JSON type before they convert, and those for geometry, colours and fonts
 * are built on them, so a value of the wrong kind ends in the one exception that Fail throws.
 * Nothing is kept between calls but two constant lookup tables.
 */
#include "platform/widgets/layout_read.h"

#include <QApplication>
#include <QFile>
#include <QFontDatabase>
#include <QJsonDocument>

#include <cstdlib>
#include <map>

#include "platform/runtime/exceptions.h"

namespace layout {

namespace {

// Throws "<where>: <what> was expected" unless `ok`.
void Expect(bool ok, const QString& where, const char* what) {
  // The readers depend on this throw: QJsonValue's own conversions give 0 or an empty value for a
  // wrong type without any error.
  if (!ok) Fail(where + ": " + QLatin1String(what) + " was expected");
}

// A family the font database does not have would be searched for, and
// substituted, at every text laid out: the desktop's is taken directly.
void SetFamily(QFont& font, const QString& family) {
  if (QFontDatabase::hasFamily(family))
    font.setFamilies({family, QApplication::font().family()});
  else
    font.setFamilies({QApplication::font().family()});
}

void SetHeight(QFont& font, int height) {
  // The sign is dropped, so -13 and 13 both give 13 pixels. Zero is skipped because Qt takes only
  // pixel sizes above zero.
  if (height != 0) font.setPixelSize(std::abs(height));
}

// Only turns a style on: one that the font already has stays, even when the layout's list is empty
// or leaves it out.
void SetStyle(QFont& font, const QString& where, const QString& style) {
  static const std::map<QString, void (QFont::*)(bool)> kStyles = {
      {"fsBold", &QFont::setBold},
      {"fsItalic", &QFont::setItalic},
      {"fsUnderline", &QFont::setUnderline},
      {"fsStrikeOut", &QFont::setStrikeOut},
  };
  const auto found = kStyles.find(style);
  if (found == kStyles.end()) Fail(where + ": unknown style '" + style + "'");
  (font.*found->second)(true);
}

void ReadFontProperty(QFont& font, const QString& where, const QString& key,
                      const QJsonValue& value) {
  if (key == "Name") {
    SetFamily(font, StringOf(where, value));
  } else if (key == "Height") {
    SetHeight(font, IntOf(where, value));
  } else if (key == "Style") {
    for (const QJsonValue& style : ArrayOf(where, value))
      SetStyle(font, where, StringOf(where, style));
  } else if (key == "Charset" || key == "Color") {
    (void)StringOf(where, value);  // the desktop's character set and text colour
  } else {
    Fail(where + ": no such property");
  }
}

}  // namespace

void Fail(const QString& what) { throw EReadError(what.toStdString()); }

QString Where(const QString& object, const QString& key) { return object + u'.' + key; }

QJsonObject ReadDocument(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) Fail(path + ": cannot be read");
  QJsonParseError error{};
  const QJsonDocument document = QJsonDocument::fromJson(file.readAll(), &error);
  // Tested before isObject: a failed parse gives a null document, which would otherwise be
  // reported as a missing object, without the parser's message and offset.
  if (error.error != QJsonParseError::NoError)
    Fail(path + ": " + error.errorString() + " at offset " + QString::number(error.offset));
  if (!document.isObject()) Fail(path + ": an object was expected");
  return document.object();
}

int IntOf(const QString& where, const QJsonValue& value) {
  Expect(value.isDouble(), where, "a number");
  return value.toInt();
}

QString StringOf(const QString& where, const QJsonValue& value) {
  Expect(value.isString(), where, "a text");
  return value.toString();
}

QJsonArray ArrayOf(const QString& where, const QJsonValue& value) {
  Expect(value.isArray(), where, "a list");
  return value.toArray();
}

QJsonObject ObjectOf(const QString& where, const QJsonValue& value) {
  Expect(value.isObject(), where, "an object");
  return value.toObject();
}

QStringList StringsOf(const QString& where, const QJsonValue& value) {
  QStringList texts;
  // An empty list gives an empty result; the first item that is not a text throws, named by the
  // list's place, not by its index.
  for (const QJsonValue& text : ArrayOf(where, value)) texts << StringOf(where, text);
  return texts;
}

// The four keys can come in any order, since moving keeps the size and setting an extent keeps the
// left or top edge.
bool ReadGeometry(const QString& where, const QString& key, const QJsonValue& value, QRect& rect) {
  if (key == "Left")
    rect.moveLeft(IntOf(where, value));
  else if (key == "Top")
    rect.moveTop(IntOf(where, value));
  else if (key == "Width")
    rect.setWidth(IntOf(where, value));
  else if (key == "Height")
    rect.setHeight(IntOf(where, value));
  else
    return false;
  return true;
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

// `font` is the caller's starting point, taken by value: properties the object leaves out keep its
// settings. Places nest, so "Name" in "Form1.Font" is reported as "Form1.Font.Name".
QFont FontOf(const QString& where, const QJsonValue& value, QFont font) {
  const QJsonObject object = ObjectOf(where, value);
  for (auto it = object.begin(); it != object.end(); ++it)
    ReadFontProperty(font, Where(where, it.key()), it.key(), it.value());
  return font;
}

}  // namespace layout
