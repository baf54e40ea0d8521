#pragma once

#include <QFont>
#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QPalette>
#include <QRect>
#include <QString>
#include <QStringList>

// What a window's layout (JSON) says, read value by value. Every reader
// takes `where`, the place of the value in the layout ("Edit1.Left"), and
// throws EReadError naming it when the value is not what it must be; the
// message is "<where>: <what was expected>".
namespace layout {

// Throws EReadError with the message `what`.
[[noreturn]] void Fail(const QString& what);

// The place of `key` in `object`: "object.key".
[[nodiscard]] QString Where(const QString& object, const QString& key);

// The layout file at `path` (a file or a Qt resource) as a JSON object.
// Throws when it cannot be read, is not valid JSON (with the parser's
// message and offset) or is not an object.
[[nodiscard]] QJsonObject ReadDocument(const QString& path);

// A number, a text, a list, an object, and a list of texts.
[[nodiscard]] int IntOf(const QString& where, const QJsonValue& value);
[[nodiscard]] QString StringOf(const QString& where, const QJsonValue& value);
[[nodiscard]] QJsonArray ArrayOf(const QString& where, const QJsonValue& value);
[[nodiscard]] QJsonObject ObjectOf(const QString& where, const QJsonValue& value);
[[nodiscard]] QStringList StringsOf(const QString& where, const QJsonValue& value);

// A window's or a control's place and size: when `key` is "Left", "Top",
// "Width" or "Height", moves that edge of `rect` (keeping its size) or sets
// that extent, and returns true; returns false, with `rect` unchanged, for
// any other key. Throws when the value is not a number.
bool ReadGeometry(const QString& where, const QString& key, const QJsonValue& value, QRect& rect);

// The palette role a colour name stands for ("clBtnFace", "clWindow",
// "clWindowText"); throws for any other name.
[[nodiscard]] QPalette::ColorRole ColorRoleOf(const QString& where, const QJsonValue& value);

// `font` changed as the font object `value` asks ("Name", "Height",
// "Style", "Charset", "Color"): its family first, the application's after it
// for what the first does not have; a negative height is the character
// height in pixels, zero keeps the height. Throws for an unknown property or
// style.
[[nodiscard]] QFont FontOf(const QString& where, const QJsonValue& value, QFont font);

}  // namespace layout
