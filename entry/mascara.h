#pragma once

#include <string>

#include "checkdigits/alphabet.h"

// The mask character of a place of the number; every other character of a
// mask is punctuation, inserted literally.
inline constexpr char kMaskPlace = '9';

// Mascara(): lays `mask` over `text` in one left-to-right pass over the
// positions 1 to n, n being the text's length on entry, and returns the
// result. At each position, on the text as edited so far:
//   - a "9" in the mask over a non-digit deletes that character, but only
//     while the text is exactly one longer than the mask;
//   - any other mask character over a digit is inserted in front of it.
// Past the mask's end the mask reads as the end character, so a digit met
// there gets an end character in front of it; the result may hold several.
// Any text and mask are accepted (the empty text gives the empty text);
// nothing is raised. Runs in time linear in the text's length.
// "Digit" above means a character `alphabet` holds: "0" to "9", and with
// Alphabet::kDigitsAndCapitals also "A" to "Z", which the pass then treats
// exactly as it treats a digit.
[[nodiscard]] std::string Mascara(std::string text, std::string mask,
                                  Alphabet alphabet = Alphabet::kDigits);
