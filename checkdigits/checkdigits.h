#pragma once

#include <string>

#include "checkdigits/alphabet.h"

// Modulus-11 check-digit tests of the two registry numbers. Both take the
// bare digit text (no punctuation), keep no state and leave the caller's
// text alone.
//
// CpfDigitsValid(): true when the characters at positions 10 and 11 of an
// 11-character text are the two check digits computed from positions 1 to 9.
// CnpjDigitsValid(): the same for a 14-character text, positions 13 and 14
// computed from positions 1 to 12.
//
// Base positions are converted in order of position; the first that is not
// "0" to "9" raises EConvertError with the message
// "'<that character>' is not a valid integer value", whatever the later
// positions hold. Check positions are only compared: a non-digit there gives
// false.
// A text of any other length gives false, without converting anything.
//
// Under Alphabet::kDigitsAndCapitals a base place may also hold "A" to "Z",
// each counting for its code minus 48 ("A" = 17 ... "Z" = 42) with the same
// weights, the registry's alphanumeric CNPJ rule; only a character that is
// neither a digit nor a capital raises the error. An all-digit text gets the
// same verdict under both alphabets. The check places are compared as
// characters, as always.
[[nodiscard]] bool CpfDigitsValid(std::string digits, Alphabet alphabet = Alphabet::kDigits);
[[nodiscard]] bool CnpjDigitsValid(std::string digits, Alphabet alphabet = Alphabet::kDigits);

// The type of both tests, for a table to name one.
using CheckDigitTest = bool (*)(std::string digits, Alphabet alphabet);
