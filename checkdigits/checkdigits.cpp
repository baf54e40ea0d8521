#include "checkdigits/checkdigits.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <numeric>
#include <string_view>

#include "platform/runtime/exceptions.h"
#include "platform/runtime/text.h"

namespace {

// Unsigned, so that the remainder needs no sign: no sum is ever negative.
constexpr unsigned kModulus = 11;
constexpr unsigned kWeightOfFirstCheckDigit = 2;

constexpr std::array<unsigned, 9> kCpfFirstWeights = {10, 9, 8, 7, 6, 5, 4, 3, 2};
constexpr std::array<unsigned, 9> kCpfSecondWeights = {11, 10, 9, 8, 7, 6, 5, 4, 3};
constexpr std::array<unsigned, 12> kCnpjFirstWeights = {5, 4, 3, 2, 9, 8, 7, 6, 5, 4, 3, 2};
constexpr std::array<unsigned, 12> kCnpjSecondWeights = {6, 5, 4, 3, 2, 9, 8, 7, 6, 5, 4, 3};

// 11 minus the remainder, with 10 and 11 replaced by 0.
unsigned CheckDigit(unsigned sum) {
  const unsigned v = kModulus - sum % kModulus;
  return v >= 10 ? 0 : v;
}

// Raises the conversion error for the first of `base` that `alphabet` does
// not hold, if any. Out of line, so that the test of an all-digit base stays
// small: it runs only for a base that is not, one with capitals under
// kDigitsAndCapitals or one that is an error. Not marked cold, since a
// number with capitals is no rare case in that mode.
[[gnu::noinline]] void ThrowAtFirstNotHeld(std::string_view base, Alphabet alphabet) {
  for (std::size_t i = 0; i < base.size(); ++i)
    if (!alphabet.Holds(base[i])) throw EConvertError(InvalidIntegerMessage(base.substr(i, 1)));
}

// Whether all eight bytes of `word` are "0" to "9": bit 7 of a byte turns up
// in one of the three terms for a byte of 128 or more, one of 58 (":") or
// more (plus 70), or one below 48 (minus 48). A carry or a borrow between
// bytes comes only from a byte that is flagged already, so a word of digits
// alone gives 0 and every other word something else.
constexpr std::uint64_t kEachByte = 0x0101010101010101;
constexpr bool EightDigits(std::uint64_t word) {
  return ((word | (word + 70 * kEachByte) | (word - 48 * kEachByte)) & (0x80 * kEachByte)) == 0;
}

// Whether the first `Base` characters of `text` (8 to 16 of them) are all
// digits, read as two words that may overlap.
template <std::size_t Base>
bool BaseAllDigits(const char* text) {
  static_assert(Base >= 8 && Base <= 16);
  std::uint64_t head;
  std::uint64_t tail;
  std::memcpy(&head, text, sizeof head);
  std::memcpy(&tail, text + Base - sizeof tail, sizeof tail);
  return EightDigits(head) && EightDigits(tail);
}

// Shared by both tests and every alphabet: a base of digits alone is told
// apart first, eight characters at a time; only another base is read again
// for a character the alphabet does not hold, the first of which is the
// error. So every alphabet runs the same instructions on an all-digit
// number. Both weighted sums are built in one pass on the characters' codes,
// the 48 that each counts for too many taken off at the end, which gives a
// letter its code minus 48 as well. Then the two computed digits are compared
// with the two characters after the base.
template <std::size_t Base>
bool DigitsValid(std::string_view text, const std::array<unsigned, Base>& first,
                 const std::array<unsigned, Base>& second, Alphabet alphabet) {
  if (text.size() != Base + 2) return false;
  if (!BaseAllDigits<Base>(text.data())) [[unlikely]]
    ThrowAtFirstNotHeld(text.substr(0, Base), alphabet);
  // Each base character counted for its code, 48 too many: taken off here,
  // modulo 2^32 like every unsigned sum, so the sums come out right.
  unsigned sum1 = 0u - '0' * std::accumulate(first.begin(), first.end(), 0u);
  unsigned sum2 = 0u - '0' * std::accumulate(second.begin(), second.end(), 0u);
  for (std::size_t i = 0; i < Base; ++i) {
    const unsigned code = static_cast<unsigned char>(text[i]);
    sum1 += code * first[i];
    sum2 += code * second[i];
  }
  const unsigned v1 = CheckDigit(sum1);
  const unsigned v2 = CheckDigit(sum2 + kWeightOfFirstCheckDigit * v1);
  return text[Base] == static_cast<char>('0' + v1) && text[Base + 1] == static_cast<char>('0' + v2);
}

}  // namespace

bool CpfDigitsValid(std::string digits, Alphabet alphabet) {
  return DigitsValid(digits, kCpfFirstWeights, kCpfSecondWeights, alphabet);
}

bool CnpjDigitsValid(std::string digits, Alphabet alphabet) {
  return DigitsValid(digits, kCnpjFirstWeights, kCnpjSecondWeights, alphabet);
}
