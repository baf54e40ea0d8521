#pragma once

#include <QString>

#include <string>

#include "platform/runtime/cp1252.h"

// QString of a Windows-1252 text.
inline QString FromCp1252(const std::string& bytes) {
  return QString::fromStdU16String(DecodeCp1252(bytes));
}

// Windows-1252 text of a QString; "?" for characters outside the code page.
inline std::string ToCp1252(const QString& text) { return EncodeCp1252(text.toStdU16String()); }
