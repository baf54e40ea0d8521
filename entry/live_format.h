#pragma once

#include <cstddef>
#include <string>

#include "checkdigits/alphabet.h"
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

  // The characters a CNPJ's base places may hold in this window: kDigits
  // unless the user asked for the alphanumeric CNPJ. Read afresh on every
  // call, like the kind.
  [[nodiscard]] virtual Alphabet CnpjAlphabet() const = 0;
};

// AlphabetFor(): the characters the number of `kind` is typed with: the
// window's CNPJ alphabet for kJuridica, kDigits for any other kind.
[[nodiscard]] constexpr Alphabet AlphabetFor(PersonKind kind, Alphabet cnpj_alphabet) {
  return kind == kJuridica ? cnpj_alphabet : Alphabet::kDigits;
}

// TypingFilter(): lets backspace (code 8) and the characters of `alphabet`
// pass and raises EAbort for every other typed character. With
// kDigitsAndCapitals a small letter "a" to "z" passes too, replaced in `key`
// by its capital; accented letters stay refused.
void TypingFilter(char& key, Alphabet alphabet = Alphabet::kDigits);

// LiveFormat(): the handler of the field's change event. With a kind
// selected and a non-empty text, writes Mascara(text, the kind's mask, the
// kind's alphabet) back (which runs LiveFormat again, nested, when the text
// changes) and then puts the caret after the last character of the text as
// it stands afterwards. Under kDigitsAndCapitals the small letters "a" to
// "z" of the text are made capitals first, so that what the field shows is
// what is judged. Otherwise it does nothing. Never raises.
void LiveFormat(NumberEntry& entry);
