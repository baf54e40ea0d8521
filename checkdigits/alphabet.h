#pragma once

// The characters a registry number may hold at the places its check digits
// are computed from, and the value each one counts for.
enum class Alphabet {
  kDigits,             // "0" to "9" only: every CPF, and a CNPJ by the numeric rule
  kDigitsAndCapitals,  // also "A" to "Z": a CNPJ by the registry's alphanumeric rule (July 2026)
};

// PlaceValue(): the value `c` counts for at a base place under `alphabet`:
// its code minus 48, so "0" to "9" give 0 to 9 and, with kDigitsAndCapitals,
// "A" to "Z" give 17 to 42. -1 for any other character (a small letter, an
// accented one, a control character, every code from 128 to 255). The digit
// test is the code minus 48 as an unsigned byte, below 10.
[[nodiscard]] constexpr int PlaceValue(char c, Alphabet alphabet) {
  const auto value = static_cast<unsigned char>(c - 48);
  if (value < 10) return value;
  if (alphabet == Alphabet::kDigitsAndCapitals && c >= 'A' && c <= 'Z') return value;
  return -1;
}

// IsPlaceChar(): true when `c` may stand at a base place under `alphabet`.
[[nodiscard]] constexpr bool IsPlaceChar(char c, Alphabet alphabet) { return PlaceValue(c, alphabet) >= 0; }
