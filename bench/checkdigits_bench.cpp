// The two check-digit tests against a plain loop that converts each digit in
// place: the yardstick they are held to. The reference takes its text the
// same way (a std::string by value), and all are called through a
// volatile function pointer, so that none is inlined or specialised for the
// benchmark's call.
#include <benchmark/benchmark.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "checkdigits/checkdigits.h"

namespace {

constexpr std::array<int, 9> kCpfFirst = {10, 9, 8, 7, 6, 5, 4, 3, 2};
constexpr std::array<int, 9> kCpfSecond = {11, 10, 9, 8, 7, 6, 5, 4, 3};
constexpr std::array<int, 12> kCnpjFirst = {5, 4, 3, 2, 9, 8, 7, 6, 5, 4, 3, 2};
constexpr std::array<int, 12> kCnpjSecond = {6, 5, 4, 3, 2, 9, 8, 7, 6, 5, 4, 3};

int Check(int sum) {
  const int v = 11 - sum % 11;
  return v >= 10 ? 0 : v;
}

// The plain loop: each character minus '0', both sums in one pass, a
// non-digit refused.
template <std::size_t Base>
bool PlainDigitsValid(const std::string& text, const std::array<int, Base>& first,
                      const std::array<int, Base>& second) {
  if (text.size() != Base + 2) return false;
  int sum1 = 0;
  int sum2 = 0;
  for (std::size_t i = 0; i < Base; ++i) {
    const int digit = text[i] - '0';
    if (digit < 0 || digit > 9) return false;
    sum1 += digit * first[i];
    sum2 += digit * second[i];
  }
  const int v1 = Check(sum1);
  const int v2 = Check(sum2 + 2 * v1);
  return text[Base] == '0' + v1 && text[Base + 1] == '0' + v2;
}

[[gnu::noinline]] bool PlainCpf(std::string digits) {
  return PlainDigitsValid(digits, kCpfFirst, kCpfSecond);
}

[[gnu::noinline]] bool PlainCnpj(std::string digits) {
  return PlainDigitsValid(digits, kCnpjFirst, kCnpjSecond);
}

constexpr std::string_view kDigits = "0123456789";
constexpr std::string_view kDigitsAndCapitals = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";

// 1024 numbers of `Base` characters of `chars` and two check digits, each
// character counting for its code minus 48: random bases, every other one
// with its right check digits, the rest with the last digit off by one.
template <std::size_t Base>
std::vector<std::string> Numbers(const std::array<int, Base>& first,
                                 const std::array<int, Base>& second,
                                 std::string_view chars = kDigits) {
  std::vector<std::string> numbers;
  std::uint32_t seed = 12345;
  for (int n = 0; n < 1024; ++n) {
    std::string text;
    int sum1 = 0;
    int sum2 = 0;
    for (std::size_t i = 0; i < Base; ++i) {
      seed = seed * 1664525u + 1013904223u;
      const char c = chars[(seed >> 16) % chars.size()];
      const int digit = c - '0';
      text += c;
      sum1 += digit * first[i];
      sum2 += digit * second[i];
    }
    const int v1 = Check(sum1);
    const int v2 = Check(sum2 + 2 * v1);
    text += static_cast<char>('0' + v1);
    text += static_cast<char>('0' + (n % 2 == 0 ? v2 : (v2 + 1) % 10));
    numbers.push_back(text);
  }
  return numbers;
}

// `test` on `numbers` in turn, with `extra` (an alphabet) after the text.
template <typename... Extra>
void Run(benchmark::State& state, bool (*test)(std::string, Extra...),
         const std::vector<std::string>& numbers, Extra... extra) {
  bool (*volatile call)(std::string, Extra...) = test;
  std::size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(call(numbers[i], extra...));
    i = (i + 1) % numbers.size();
  }
  state.SetItemsProcessed(state.iterations());
}

const std::vector<std::string> kCpfNumbers = Numbers(kCpfFirst, kCpfSecond);
const std::vector<std::string> kCnpjNumbers = Numbers(kCnpjFirst, kCnpjSecond);
const std::vector<std::string> kCnpjNumbersWithCapitals =
    Numbers(kCnpjFirst, kCnpjSecond, kDigitsAndCapitals);

// The pairs bench/paired_ratios.py compares: each test against the plain
// loop, and the alphanumeric rule against the numeric one on the same
// all-digit numbers.
void BM_PlainCpf(benchmark::State& state) { Run(state, PlainCpf, kCpfNumbers); }
void BM_CpfDigitsValid(benchmark::State& state) {
  Run(state, CpfDigitsValid, kCpfNumbers, Alphabet::kDigits);
}
void BM_PlainCnpj(benchmark::State& state) { Run(state, PlainCnpj, kCnpjNumbers); }
void BM_CnpjDigitsValid(benchmark::State& state) {
  Run(state, CnpjDigitsValid, kCnpjNumbers, Alphabet::kDigits);
}
void BM_CnpjDigitsValidAlphanumeric(benchmark::State& state) {
  Run(state, CnpjDigitsValid, kCnpjNumbers, Alphabet::kDigitsAndCapitals);
}
// The alphanumeric rule on numbers with capitals, for its own figure.
void BM_CnpjDigitsValidAlphanumericCapitals(benchmark::State& state) {
  Run(state, CnpjDigitsValid, kCnpjNumbersWithCapitals, Alphabet::kDigitsAndCapitals);
}

BENCHMARK(BM_PlainCpf);
BENCHMARK(BM_CpfDigitsValid);
BENCHMARK(BM_PlainCnpj);
BENCHMARK(BM_CnpjDigitsValid);
BENCHMARK(BM_CnpjDigitsValidAlphanumeric);
BENCHMARK(BM_CnpjDigitsValidAlphanumericCapitals);

}  // namespace

BENCHMARK_MAIN();
