#include "platform/runtime/text.h"

#include <cstdint>
#include <limits>

#include "platform/runtime/exceptions.h"

std::string UpToEndChar(std::string_view value) {
  return std::string(value.substr(0, value.find(kEndChar)));
}

std::string InvalidIntegerMessage(std::string_view text) {
  std::string message = "'";
  message.append(text);
  message.append("' is not a valid integer value");
  return message;
}

int StrToInt(std::string_view text) {
  std::size_t pos = 0;
  bool negative = false;
  if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) {
    negative = text[pos] == '-';
    ++pos;
  }
  if (pos == text.size()) throw EConvertError(InvalidIntegerMessage(text));

  // Accumulate as a negative number so that the minimum fits exactly.
  constexpr std::int64_t kMin = std::numeric_limits<int>::min();
  std::int64_t value = 0;
  for (; pos < text.size(); ++pos) {
    if (!IsDigit(text[pos])) throw EConvertError(InvalidIntegerMessage(text));
    value = value * 10 - (text[pos] - '0');
    if (value < kMin) throw EConvertError(InvalidIntegerMessage(text));
  }
  if (!negative) {
    if (value == kMin) throw EConvertError(InvalidIntegerMessage(text));
    value = -value;
  }
  return static_cast<int>(value);
}

std::string ErrorReportText(std::string message) {
  if (!message.empty() && static_cast<unsigned char>(message.back()) > '.') message.push_back('.');
  return message;
}
