#pragma once

#include <cstddef>
#include <string>

#include "entry/person_kind.h"

// What the typing filter and the live formatting reach of the number field
// and of the person-kind selector. The real window and the tests' in-memory
// field both offer it.
class NumberEntry {
 public:
  virtual ~NumberEntry() = default;

  // The field's whole current text.
  [[nodiscard]] virtual std::string Text() const = 0;

  // A value equal to the current text does nothing. Any other value is
  // stored up to its first end character, and then the field's change event
  // runs, to its end, before WriteText returns.
  virtual void WriteText(const std::string& value) = 0;

  // Puts the caret `position` characters into the text, with nothing selected.
  virtual void SetCaret(std::size_t position) = 0;

  // The selected person kind, read afresh on every call.
  [[nodiscard]] virtual PersonKind ItemIndex() const = 0;
};

// TypingFilter(): lets backspace (code 8) and "0" to "9" pass and raises
// EAbort for every other typed character.
void TypingFilter(char key);

// LiveFormat(): the handler of the field's change event. With a kind
// selected and a non-empty text, writes Mascara(text, the kind's mask) back
// (which runs LiveFormat again, nested, when the text changes) and then puts
// the caret after the last character of the text as it stands afterwards.
// Otherwise it does nothing. Never raises.
void LiveFormat(NumberEntry& entry);
