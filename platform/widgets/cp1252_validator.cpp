#include "platform/widgets/cp1252_validator.h"

#include <algorithm>

#include "platform/runtime/text.h"
#include "platform/widgets/cp1252_qstring.h"

QValidator::State Cp1252Validator::validate(QString& input, int& pos) const {
  const QString stored = FromCp1252(UpToEndChar(ToCp1252(input)));
  if (stored != input) {
    // The caret stays after the character it stood after: in front of it go
    // as many stored characters as the ones in front of it give (a surrogate
    // pair gives one "?"), no more than the text holds.
    const int front = static_cast<int>(ToCp1252(input.left(pos)).size());
    input = stored;
    pos = std::min(front, static_cast<int>(input.size()));
  }
  return Acceptable;
}
