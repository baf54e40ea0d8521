#pragma once

// A QString holding exactly the given UTF-16 units. QString::fromUtf16 and
// fromStdU16String would read a leading U+FEFF or U+FFFE as a byte-order
// mark and drop or swap it.

#include <QChar>
#include <QString>

#include <string>

inline QString QStringOfUnits(const std::u16string& units) {
  return QString(reinterpret_cast<const QChar*>(units.data()), static_cast<qsizetype>(units.size()));
}
