#include "platform/widgets/cp1252_validator.h"

#include <algorithm>

#include "platform/runtime/text.h"
#include "platform/widgets/cp1252_qstring.h"

QValidator::State Cp1252Validator::validate(QString& input, int& pos) const {
  const QString stored = FromCp1252(UpToEndChar(ToCp1252(input)));
  if (stored != input) {
    input = stored;
    pos = std::min(pos, static_cast<int>(input.size()));
  }
  return Acceptable;
}
