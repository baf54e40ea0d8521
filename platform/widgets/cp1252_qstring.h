#pragma once

#include <QString>
#include <QStringView>

#include <string>
#include <string_view>

#include "platform/runtime/cp1252.h"

// Both convert in one pass, with no copy of the text in between: the number
// field converts its whole text at every read, write and change.

// QString of a Windows-1252 text.
inline QString FromCp1252(const std::string& bytes) {
  QString text(static_cast<qsizetype>(bytes.size()), Qt::Uninitialized);
  QChar* unit = text.data();
  for (const char byte : bytes)
    *unit++ = QChar(static_cast<char16_t>(Cp1252ToCodePoint(static_cast<unsigned char>(byte))));
  return text;
}

// Windows-1252 text of a QString; "?" for characters outside the code page.
inline std::string ToCp1252(const QString& text) {
  const QStringView units(text);
  return EncodeCp1252(std::u16string_view(units.utf16(), static_cast<std::size_t>(units.size())));
}
