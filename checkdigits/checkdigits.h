#pragma once

#include <string>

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
// "'<that character>' is not a valid integer value", and no later position is
// looked at. Check positions are only compared: a non-digit there gives false.
// A text of any other length gives false, without converting anything.
[[nodiscard]] bool CpfDigitsValid(std::string digits);
[[nodiscard]] bool CnpjDigitsValid(std::string digits);
