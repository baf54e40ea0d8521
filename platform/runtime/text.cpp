/*
 * Cuts a text at its end character and builds the wording of error messages.
 */
#include "platform/runtime/text.h"

std::string UpToEndChar(std::string_view value) {
  return std::string(value.substr(0, value.find(kEndChar)));
}

std::string InvalidIntegerMessage(std::string_view text) {
  std::string message = "'";
  message.append(text);
  message.append("' is not a valid integer value");
  return message;
}

std::string ErrorReportText(std::string message) {
  // Compared unsigned, so bytes from 0x80 up count as above ".".
  if (!message.empty() && static_cast<unsigned char>(message.back()) > '.') message.push_back('.');
  return message;
}
