// ValidateOnExit and the check-digit tests on any text and kind, with the
// numeric and the alphanumeric CNPJ: the outcome the rules give, or
// EConvertError naming the first base character that does not convert, and
// nothing else. The alphanumeric rule is held against a reference written
// here from the registry's rule (each character's ASCII code minus 48, the
// same weights), and against the numeric rule on all-digit texts.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "checkdigits/checkdigits.h"
#include "entry/exit_validation.h"
#include "platform/runtime/exceptions.h"

namespace {

[[noreturn]] void Fail(const char* what) {
  std::fprintf(stderr, "%s\n", what);
  std::abort();
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsCapital(char c) { return c >= 'A' && c <= 'Z'; }

// The registry's alphanumeric CNPJ check, written from its rule: for a text
// of twelve digits or capitals and two more characters, whether those two
// are the check digits.
bool ReferenceAlphanumericCnpj(const std::string& digits) {
  static const int first[12] = {5, 4, 3, 2, 9, 8, 7, 6, 5, 4, 3, 2};
  static const int second[13] = {6, 5, 4, 3, 2, 9, 8, 7, 6, 5, 4, 3, 2};
  int values[13];
  for (int i = 0; i < 12; ++i) values[i] = static_cast<unsigned char>(digits[i]) - 48;
  auto check = [](int sum) { return sum % 11 < 2 ? 0 : 11 - sum % 11; };
  int sum = 0;
  for (int i = 0; i < 12; ++i) sum += values[i] * first[i];
  values[12] = check(sum);
  sum = 0;
  for (int i = 0; i < 13; ++i) sum += values[i] * second[i];
  const int v2 = check(sum);
  return digits[12] == '0' + values[12] && digits[13] == '0' + v2;
}

const std::string kGeneral = "O N\xBA do CPF/CNPJ n\xE3o \xE9 v\xE1lido ";

// The digits of a formatted text: the positions that are not punctuation.
std::string Digits(const std::string& text, const std::vector<std::size_t>& punctuation) {
  std::string digits;
  for (std::size_t i = 0; i < text.size(); ++i) {
    bool skip = false;
    for (std::size_t p : punctuation) skip = skip || p == i;
    if (!skip) digits.push_back(text[i]);
  }
  return digits;
}

void Check(const std::string& text, PersonKind kind, RegistryNumbers numbers) {
  const bool capitals = kind == kJuridica && numbers.juridica == &kAlphanumericCnpj;
  std::string digits;
  std::string head;
  std::size_t base = 0;
  if (kind == kFisica && text.size() == 14) {
    digits = Digits(text, {3, 7, 11});
    head = "O CPF N\xBA ";
    base = 9;
  } else if (kind == kJuridica && text.size() == 18) {
    digits = Digits(text, {2, 6, 10, 15});
    head = "O CNPJ N\xBA ";
    base = 12;
  }
  std::size_t bad = std::string::npos;
  for (std::size_t i = 0; i < base && bad == std::string::npos; ++i) {
    if (!IsDigit(digits[i]) && !(capitals && IsCapital(digits[i]))) bad = i;
  }

  ExitOutcome outcome;
  try {
    outcome = ValidateOnExit(text, kind, numbers);
  } catch (const EConvertError& e) {
    if (text.empty() || base == 0 || bad == std::string::npos) Fail("an unexpected conversion error");
    if (e.Message() != "'" + std::string(1, digits[bad]) + "' is not a valid integer value")
      Fail("the conversion error names the wrong character");
    return;
  }
  if (base != 0 && bad != std::string::npos && !text.empty()) Fail("no conversion error");
  if (text.empty()) {
    if (outcome.Action != ExitAction::NoAction || !outcome.MessageText.empty()) Fail("empty text");
  } else if (base == 0) {
    if (outcome.Action != ExitAction::ReportAndReset || outcome.MessageText != kGeneral)
      Fail("the general message was expected");
  } else {
    const bool valid = base == 9    ? CpfDigitsValid(digits)
                       : capitals ? ReferenceAlphanumericCnpj(digits)
                                  : CnpjDigitsValid(digits);
    if (valid != (outcome.Action == ExitAction::NoAction)) Fail("the verdict differs");
    if (!valid && (outcome.Action != ExitAction::Report ||
                   outcome.MessageText != head + digits + ", n\xE3o \xE9 v\xE1lido "))
      Fail("the check-digit message is wrong");
    if (valid && (!IsDigit(digits[base]) || !IsDigit(digits[base + 1])))
      Fail("a check position that is no digit passed");
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const PersonKind kind = static_cast<PersonKind>(static_cast<std::int8_t>(data[0]));
  const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
  Check(text, kind, kCpfAndCnpj);
  Check(text, kind, RegistryNumbers{.fisica = &kCpf, .juridica = &kAlphanumericCnpj});
  // The tests themselves on the bare text, of any length: a verdict or the
  // conversion error, nothing else; on digits alone both CNPJ rules agree.
  auto verdict = [&text](auto test) -> int {
    try {
      return test(text) ? 1 : 0;
    } catch (const EConvertError&) {
      return -1;
    }
  };
  (void)verdict([](std::string t) { return CpfDigitsValid(std::move(t)); });
  const int numeric = verdict([](std::string t) { return CnpjDigitsValid(std::move(t)); });
  const int alphanumeric =
      verdict([](std::string t) { return CnpjDigitsValid(std::move(t), Alphabet::kDigitsAndCapitals); });
  const bool all_digits = text.size() == 14 && std::all_of(text.begin(), text.begin() + 12, IsDigit);
  if (all_digits && numeric != alphanumeric) Fail("the two CNPJ rules differ on digits alone");
  if (numeric == 1 && alphanumeric != 1) Fail("a numeric CNPJ fails the alphanumeric rule");
  return 0;
}
