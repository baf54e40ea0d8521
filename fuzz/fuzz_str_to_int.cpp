// StrToInt against a plain reference parse: it accepts exactly the texts the
// reference accepts (an optional sign, one or more digits, a value within
// the signed 32-bit range, any number of leading zeros), with the same value,
// and raises EConvertError with the message "'<text>' is not a valid integer
// value" for every other text. The first byte picks the raw input as the
// text, or a number built near 0, INT_MAX, INT_MIN or far out of range, with
// a sign and leading zeros, so the edges are reached at once.
#include <climits>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>

#include "fuzz/fuzz_support.h"
#include "platform/runtime/exceptions.h"
#include "platform/runtime/text.h"

namespace {

// The reference: the value of `text`, or nothing when it is no integer.
std::optional<int> ReferenceParse(std::string_view text) {
  bool negative = false;
  if (!text.empty() && (text[0] == '+' || text[0] == '-')) {
    negative = text[0] == '-';
    text.remove_prefix(1);
  }
  if (text.empty()) return std::nullopt;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
  }
  while (text.size() > 1 && text[0] == '0') text.remove_prefix(1);
  if (text.size() > 10) return std::nullopt;
  long long magnitude = 0;
  for (char c : text) magnitude = magnitude * 10 + (c - '0');
  const long long value = negative ? -magnitude : magnitude;
  if (value < INT_MIN || value > INT_MAX) return std::nullopt;
  return static_cast<int>(value);
}

// "<sign><zeros><digits of |base + delta|>", the sign taken from the value or
// forced to "+" (or "-" on zero) by the flags.
std::string NumberText(const std::uint8_t* data, std::size_t size) {
  if (size < 6) return {};
  const std::uint8_t flags = data[0];
  std::int32_t delta;
  std::memcpy(&delta, data + 1, sizeof delta);
  const std::uint8_t picks = data[5];
  constexpr long long kBases[] = {0, INT_MAX, INT_MIN, 10'000'000'000LL, -10'000'000'000LL,
                                  4'294'967'296LL, LLONG_MAX / 2, LLONG_MIN / 2};
  long long value = kBases[picks % 8];
  // A small step around the base most of the time, any 32-bit one otherwise.
  value += (picks & 0x80) ? delta : delta % 16;
  std::string text;
  if (value < 0) {
    text = "-";
  } else if (flags & 1) {
    text = "+";
  } else if ((flags & 2) && value == 0) {
    text = "-";
  }
  text.append((flags >> 2) % 16, '0');
  const unsigned long long magnitude =
      value < 0 ? 0ULL - static_cast<unsigned long long>(value) : value;
  text += std::to_string(magnitude);
  return text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::string text = data[0] % 2 == 0 ? std::string(reinterpret_cast<const char*>(data + 1), size - 1)
                                            : NumberText(data + 1, size - 1);
  const std::optional<int> want = ReferenceParse(text);
  try {
    const int got = StrToInt(text);
    if (!want) Fail("StrToInt accepted \"" + Printable(text) + "\" as " + std::to_string(got));
    if (got != *want)
      Fail("StrToInt(\"" + Printable(text) + "\") is " + std::to_string(got) + ", want " +
           std::to_string(*want));
  } catch (const EConvertError& e) {
    if (want)
      Fail("StrToInt refused \"" + Printable(text) + "\", want " + std::to_string(*want));
    const std::string message = "'" + text + "' is not a valid integer value";
    if (e.Message() != message)
      Fail("the message for \"" + Printable(text) + "\" is \"" + Printable(e.Message()) + "\"");
  }
  return 0;
}
