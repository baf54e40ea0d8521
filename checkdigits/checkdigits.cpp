#include "checkdigits/checkdigits.h"

#include <array>
#include <cstddef>
#include <span>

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

int WeightedSum(std::span<const int> digits, std::span<const int> weights) {
  int sum = 0;
  for (std::size_t i = 0; i < digits.size(); ++i) sum += digits[i] * weights[i];
  return sum;
}

// Shared by both tests: `base` digits converted one character at a time, then
// the two computed digits compared with the two characters after them.
template <std::size_t Base>
bool DigitsValid(const std::string& text, const std::array<int, Base>& first,
                 const std::array<int, Base>& second) {
  if (text.size() != Base + 2) return false;
  std::array<int, Base> digits{};
  for (std::size_t i = 0; i < Base; ++i) digits[i] = StrToInt(text.substr(i, 1));

  const int v1 = CheckDigit(WeightedSum(digits, first));
  const int v2 = CheckDigit(WeightedSum(digits, second) + kWeightOfFirstCheckDigit * v1);
  const char computed[2] = {static_cast<char>('0' + v1), static_cast<char>('0' + v2)};
  return text[Base] == computed[0] && text[Base + 1] == computed[1];
}

}  // namespace

bool CpfDigitsValid(std::string digits) {
  return DigitsValid(digits, kCpfFirstWeights, kCpfSecondWeights);
}

bool CnpjDigitsValid(std::string digits) {
  return DigitsValid(digits, kCnpjFirstWeights, kCnpjSecondWeights);
}
