#include "checkdigits/checkdigits.h"

#include <array>
#include <cstddef>
#include <string_view>

#include "platform/runtime/exceptions.h"
#include "platform/runtime/text.h"

namespace {

constexpr int kModulus = 11;
constexpr int kWeightOfFirstCheckDigit = 2;

constexpr std::array<int, 9> kCpfFirstWeights = {10, 9, 8, 7, 6, 5, 4, 3, 2};
constexpr std::array<int, 9> kCpfSecondWeights = {11, 10, 9, 8, 7, 6, 5, 4, 3};
constexpr std::array<int, 12> kCnpjFirstWeights = {5, 4, 3, 2, 9, 8, 7, 6, 5, 4, 3, 2};
constexpr std::array<int, 12> kCnpjSecondWeights = {6, 5, 4, 3, 2, 9, 8, 7, 6, 5, 4, 3};

// 11 minus the remainder, with 10 and 11 replaced by 0.
int CheckDigit(int sum) {
  const int v = kModulus - sum % kModulus;
  return v >= 10 ? 0 : v;
}

// The conversion error for the one character `c`, kept out of line so that
// the loop stays small.
[[noreturn, gnu::noinline, gnu::cold]] void ThrowNotADigit(char c) {
  throw EConvertError(InvalidIntegerMessage(std::string_view(&c, 1)));
}

// Shared by both tests and both alphabets: the `Base` characters converted in
// place, in order of position, both weighted sums built in the same pass,
// then the two computed digits compared with the two characters after them.
// The alphabet decides only which characters convert (PlaceValue).
template <std::size_t Base>
bool DigitsValid(std::string_view text, const std::array<int, Base>& first,
                 const std::array<int, Base>& second, Alphabet alphabet) {
  if (text.size() != Base + 2) return false;
  int sum1 = 0;
  int sum2 = 0;
  for (std::size_t i = 0; i < Base; ++i) {
    const int value = PlaceValue(text[i], alphabet);
    if (value < 0) [[unlikely]]
      ThrowNotADigit(text[i]);
    sum1 += value * first[i];
    sum2 += value * second[i];
  }
  const int v1 = CheckDigit(sum1);
  const int v2 = CheckDigit(sum2 + kWeightOfFirstCheckDigit * v1);
  return text[Base] == '0' + v1 && text[Base + 1] == '0' + v2;
}

}  // namespace

bool CpfDigitsValid(std::string digits) {
  return DigitsValid(digits, kCpfFirstWeights, kCpfSecondWeights, Alphabet::kDigits);
}

bool CnpjDigitsValid(std::string digits) {
  return DigitsValid(digits, kCnpjFirstWeights, kCnpjSecondWeights, Alphabet::kDigits);
}

bool CnpjDigitsValid(std::string digits, Alphabet alphabet) {
  return DigitsValid(digits, kCnpjFirstWeights, kCnpjSecondWeights, alphabet);
}
