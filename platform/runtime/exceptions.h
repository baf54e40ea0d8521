#pragma once

#include <exception>
#include <string>

// Base of every error the program raises. what() is the message, as
// Windows-1252 bytes, exactly as the default error report shows it (before
// the report's own full stop).
class Exception : public std::exception {
 public:
  explicit Exception(std::string message) : message_(std::move(message)) {}
  const char* what() const noexcept override { return message_.c_str(); }
  const std::string& Message() const noexcept { return message_; }

 private:
  std::string message_;
};

// The silent abort: ends an event handler without any report. A key-press
// handler raises it to refuse the typed character.
class EAbort : public Exception {
 public:
  EAbort() : Exception("Operation aborted") {}
};

// A text that should have been a number was not one.
class EConvertError : public Exception {
 public:
  using Exception::Exception;
};

// A window's layout could not be read: bad data, an unknown control class or
// property, or a handler name the window does not have.
class EReadError : public Exception {
 public:
  using Exception::Exception;
};
