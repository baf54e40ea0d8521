#pragma once

#include <QValidator>

// Holds an edit box to what it can store: Windows-1252 text without an end
// character. Qt runs it on every change before the change is announced.
// A character outside the code page becomes "?"; the text is cut at its
// first end character. The caret stays after the character it stood after
// (a character beyond the BMP, two UTF-16 units, becomes one "?"), and
// within the text when the text was cut in front of it.
class Cp1252Validator : public QValidator {
 public:
  using QValidator::QValidator;

  State validate(QString& input, int& pos) const override;
};
