/*
 * Picks the outcome for a text on leaving the number field, and builds the message that goes with
 * it. The length is compared before anything is indexed, and only then are the digits cut out and
 * handed to the kind's check digit test. That same cut string is quoted in the message, without
 * its punctuation.
 */
#include "entry/exit_validation.h"

#include <array>
#include <span>

#include "checkdigits/checkdigits.h"

namespace {

// Windows-1252: "\xBA" is the masculine ordinal, "\xE3" a-tilde, "\xE9" and
// "\xE1" e- and a-acute. Each text ends in one blank.
constexpr char kCpfHead[] = "O CPF N\xBA ";
constexpr char kCnpjHead[] = "O CNPJ N\xBA ";
constexpr char kTail[] = ", n\xE3o \xE9 v\xE1lido ";
constexpr char kGeneralMessage[] = "O N\xBA do CPF/CNPJ n\xE3o \xE9 v\xE1lido ";

constexpr std::size_t kCpfLength = 14;
constexpr std::size_t kCnpjLength = 18;

// 0-based positions of the digits in the formatted texts.
constexpr std::array<std::size_t, 11> kCpfDigitPositions = {0, 1, 2, 4, 5, 6, 8, 9, 10, 12, 13};
// Leaves out indexes 2, 6, 10 and 15, the punctuation of a "99.999.999/9999-99" text.
constexpr std::array<std::size_t, 14> kCnpjDigitPositions = {0,  1,  3,  4,  5,  7,  8,
                                                             9,  11, 12, 13, 14, 16, 17};

// `text[p]` has no range check, so `text` must be longer than the largest position: 14 characters
// cover index 13, 18 cover 17.
std::string CutDigits(const std::string& text, std::span<const std::size_t> positions) {
  std::string digits;
  digits.reserve(positions.size());
  for (std::size_t p : positions) digits.push_back(text[p]);
  return digits;
}

ExitOutcome Judge(bool valid, const char* head, const std::string& digits) {
  if (valid) return {};
  return {ExitAction::Report, head + digits + kTail};
}

}  // namespace

ExitOutcome ValidateOnExit(const std::string& text, PersonKind kind, Alphabet cnpj_alphabet) {
  if (text.empty()) return {};
  if (kind == kFisica && text.size() == kCpfLength) {
    const std::string digits = CutDigits(text, kCpfDigitPositions);
    return Judge(CpfDigitsValid(digits), kCpfHead, digits);
  }
  if (kind == kJuridica && text.size() == kCnpjLength) {
    const std::string digits = CutDigits(text, kCnpjDigitPositions);
    return Judge(CnpjDigitsValid(digits, cnpj_alphabet), kCnpjHead, digits);
  }
  return {ExitAction::ReportAndReset, kGeneralMessage};
}
