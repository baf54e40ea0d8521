#include "platform/widgets/cp1252_validator.h"

#include <algorithm>

#include "platform/runtime/text.h"
#include "platform/widgets/cp1252_qstring.h"

namespace {

// Where the caret at UTF-16 position `pos` of `text` stands once each
// character has become one byte: a pair of surrogates in front of it (a
// character beyond the BMP) becomes one "?".
int BytesBefore(const QString& text, int pos) {
  int bytes = 0;
  for (int i = 0; i < pos && i < text.size(); ++i) {
    if (!(text[i].isLowSurrogate() && i > 0 && text[i - 1].isHighSurrogate())) ++bytes;
  }
  return bytes;
}

// True when every character of `text` is its own byte: ASCII or Latin-1
// beyond the C1 controls, and no end character. Such a text, the number
// field's at every keystroke, needs no conversion.
bool StoredAsIs(const QString& text) {
  for (const QChar c : text) {
    const char16_t unit = c.unicode();
    if (unit == 0 || (unit >= 0x80 && unit < 0xA0) || unit > 0xFF) return false;
  }
  return true;
}

}  // namespace

QValidator::State Cp1252Validator::validate(QString& input, int& pos) const {
  if (StoredAsIs(input)) return Acceptable;
  const QString stored = FromCp1252(UpToEndChar(ToCp1252(input)));
  if (stored != input) {
    pos = std::clamp(BytesBefore(input, pos), 0, static_cast<int>(stored.size()));
    input = stored;
  }
  return Acceptable;
}
