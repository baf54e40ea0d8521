#pragma once

#include <cstddef>
#include <string>

#include "checkdigits/alphabet.h"
#include "entry/person_kind.h"
#include "entry/registry_number.h"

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

  // The registry number each person kind stands for in this window: the
  // CPF and the numeric CNPJ unless the user asked for another mode. Read
  // afresh on every call, like the kind.
  [[nodiscard]] virtual RegistryNumbers Numbers() const = 0;
};

// TypingFilter(): lets backspace (code 8) and the characters of `alphabet`
// pass and raises EAbort for every other typed character. Where `alphabet`
// takes a small letter as its capital (kDigitsAndCapitals), "a" to "z" pass
// too, replaced in `key` by the capital; accented letters stay refused. A
// refused key is left as it was.
void TypingFilter(char& key, Alphabet alphabet = Alphabet::kDigits);

// LiveFormat(): the handler of the field's change event. With a kind that
// has a number and a non-empty text, writes Mascara(text, the number's mask,
// its alphabet) back (which runs LiveFormat again, nested, when the text
// changes) and then puts the caret after the last character of the text as
// it stands afterwards. The alphabet's folding (small letters to capitals
// under kDigitsAndCapitals) is applied to the text first, so that what the
// field shows is what is judged. Otherwise it does nothing. Never raises.
void LiveFormat(NumberEntry& entry);
