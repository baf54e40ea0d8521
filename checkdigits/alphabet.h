#pragma once

#include <string>

// The characters a registry number may hold at the places its check digits
// are computed from, the value each one counts for, and how a small letter
// typed or pasted into the number field is taken. A small value: pass it by
// value.
class Alphabet {
 public:
  static const Alphabet kDigits;  // "0" to "9" only: every CPF, and a CNPJ by the numeric rule
  static const Alphabet
      kDigitsAndCapitals;  // also "A" to "Z": a CNPJ by the registry's alphanumeric
                           // rule (July 2026); small letters are taken as capitals

  // PlaceValue(): the value `c` counts for at a base place: its code minus
  // 48, so "0" to "9" give 0 to 9 and, where the alphabet has the capitals,
  // "A" to "Z" give 17 to 42. -1 for any other character (a small letter, an
  // accented one, a control character, every code from 128 to 255). The
  // digit test is the code minus 48 as an unsigned byte, below 10.
  [[nodiscard]] constexpr int PlaceValue(char c) const {
    const unsigned value = Code(c);
    return CountsFor(value) ? static_cast<int>(value) : -1;
  }

  // Holds(): true when `c` may stand at a base place.
  [[nodiscard]] constexpr bool Holds(char c) const { return CountsFor(Code(c)); }

  // Code(): what a character counts for if the alphabet holds it, its code
  // minus 48 as an unsigned byte; CountsFor() tells whether it does. Apart,
  // for loops that sum first and look at the characters once.
  [[nodiscard]] static constexpr unsigned Code(char c) {
    return static_cast<unsigned char>(c - kZero);
  }
  [[nodiscard]] constexpr bool CountsFor(unsigned code) const {
    return code < kDigitCount || code - letters_from_ < unsigned{letters_count_};
  }

  // Folded(): `c` as the number field takes it. With the capitals a small
  // letter "a" to "z" becomes its capital; every other character, and every
  // character under kDigits, stays as it is.
  [[nodiscard]] constexpr char Folded(char c) const {
    return folds_small_letters_ && c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
  }

  // Folded(): `text` with Folded() applied to each character.
  [[nodiscard]] std::string Folded(std::string text) const {
    if (folds_small_letters_)
      for (char& c : text) c = Folded(c);
    return text;
  }

  friend constexpr bool operator==(const Alphabet&, const Alphabet&) = default;

 private:
  static constexpr char kZero = '0';
  static constexpr unsigned kDigitCount = 10;

  constexpr Alphabet(unsigned char letters_from, unsigned char letters_count,
                     bool folds_small_letters)
      : letters_from_(letters_from),
        letters_count_(letters_count),
        folds_small_letters_(folds_small_letters) {}

  // Three bytes, so that the value travels in one register.
  unsigned char letters_from_;   // the value of the first letter ("A" counts for 17)
  unsigned char letters_count_;  // how many letters there are from it on; 0 for none
  bool folds_small_letters_;
};

inline constexpr Alphabet Alphabet::kDigits{0, 0, false};
inline constexpr Alphabet Alphabet::kDigitsAndCapitals{'A' - kZero, 'Z' - 'A' + 1, true};
