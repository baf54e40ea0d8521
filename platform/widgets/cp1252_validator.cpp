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

}  // namespace

QValidator::State Cp1252Validator::validate(QString& input, int& pos) const {
  const QString stored = FromCp1252(UpToEndChar(ToCp1252(input)));
  if (stored != input) {
    pos = std::clamp(BytesBefore(input, pos), 0, static_cast<int>(stored.size()));
    input = stored;
  }
  return Acceptable;
}
