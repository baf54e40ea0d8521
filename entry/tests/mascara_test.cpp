/*
 * Checks the mask pass by its exact output: hand-written tables of mask, input and expected text,
 * a sweep over all single bytes, a random comparison and one very long input. The tables pin down
 * single passes, so a text that needs several passes has one row for each pass. The random test
 * takes its expected text from MascaraInPlace, the slow version that edits the string directly,
 * and runs each text under both alphabets. No state passes between tests beyond the two constant
 * masks.
 */
#include "entry/mascara.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

#include "entry/registry_number.h"
#include "entry/tests/mascara_reference.h"

namespace {

using namespace std::string_literals;

const std::string kCpf = CpfMask;
const std::string kCnpj = CnpjMask;

// Texts are std::string rather than C strings because several expected results hold end characters
// in the middle, which a C string would cut short.
struct Row {
  const char* tag;
  std::string mask;
  std::string text;
  std::string want;
};

TEST(Mascara, WorkedExamples) {
  // A pass visits only as many positions as the input had characters, so 14 bare digits under the
  // CPF mask come out with the last three unexamined. Step 4 shows a delete and an insert
  // cancelling out: at length 15 the "-" at position 10 is removed, then the "8" now at position
  // 11 gets a "-" in front, giving the same text back. Literals are split after an escape where
  // the next digit would otherwise be read as part of it.
  const Row rows[] = {
      {"empty text", kCpf, "", ""},
      {"dot before 4th digit", kCpf, "1234", "123.4"},
      {"second dot", kCpf, "123.4567", "123.456.7"},
      {"dash", kCpf, "123.456.7890", "123.456.789-0"},
      {"masked form is a fixed point", kCpf, "123.456.789-01", "123.456.789-01"},
      {"short masked form", kCpf, "123.4", "123.4"},
      {"no punctuation after the last digit", kCpf, "123.", "123."},
      {"one digit past the mask", kCpf, "123.456.789-012", "123.456.789-01\0"s "2"},
      {"missing dot", kCpf, "123456.789-01", "123.456.789-01"},
      {"chain step 1", kCpf, "123.9456.789-01", "123.945.6.7-89-01"},
      {"chain step 3: delete at length 15", kCpf, "123.945.6.7-89-", "123.945.67--89-"},
      {"chain step 4: delete then insert", kCpf, "123.945.67--89-", "123.945.67--89-"},
      {"dot in a digit place stays", kCpf, "123.56.789-01", "123.56..789-01"},
      {"fifteen digits", kCpf, "123456789012345", "123.456.789-01\0"s "2345"},
      {"sixteen digits", kCpf, "1234567890123456", "123.456.789-01\0\0"s "23456"},
      {"no digits", kCpf, "abc", "abc"},
      {"fifteen letters lose the first", kCpf, "abcdefghijklmno", "bcdefghijklmno"},
      {"fifteen letters, cnpj: untouched", kCnpj, "abcdefghijklmno", "abcdefghijklmno"},
      {"cnpj text under cpf mask", kCpf, "12.345.678/9012-34",
       "12..345.678/90\0\0\0\0"s "12-34"},
      {"fourteen digits, cpf", kCpf, "12345678901234", "123.456.789-01234"},
      {"second pass of that", kCpf, "123.456.789-01234", "123.456.789-01\0\0\0"s "234"},
      {"cnpj first dot", kCnpj, "123", "12.3"},
      {"cnpj slash", kCnpj, "12.345.6789", "12.345.678/9"},
      {"cnpj dash", kCnpj, "12.345.678/90123", "12.345.678/9012-3"},
      {"cnpj masked form", kCnpj, "12.345.678/9012-34", "12.345.678/9012-34"},
      {"cnpj ends in punctuation", kCnpj, "12.345.678/", "12.345.678/"},
      {"cnpj one digit past", kCnpj, "12.345.678/9012-345", "12.345.678/9012-34\0"s "5"},
      {"cnpj missing slash", kCnpj, "12.345.6789012-34", "12.345.678/9012-34"},
      {"fourteen digits, cnpj: tail unexamined", kCnpj, "12345678901234", "12.345.678/901234"},
      {"second pass of that", kCnpj, "12.345.678/901234", "12.345.678/9012-34"},
      {"cpf text under cnpj mask", kCnpj, "123.456.789-01", "12.3.4.56./789-01"},
      {"high byte is no digit", kCpf, "12\xBA" "4", "12\xBA.4"},
      {"end character in the text is no digit", kCpf, "12\0"s "4", "12\0.4"s},
      {"any mask: digit place only", "9", "12", "1\0"s "2"},
      {"any mask: length one more deletes", "9", "ab", "b"},
  };
  for (const Row& row : rows) {
    // The input is printed beside the tag because two rows share the tag "second pass of that".
    EXPECT_EQ(row.want, Mascara(row.text, row.mask)) << row.tag << ": " << row.text;
  }
}

// With capitals counting as digits; small letters are no digits to the pass.
TEST(Mascara, CapitalsAsDigits) {
  // The 14-character example gains ".", "." and "/" at positions 2, 6 and 10, but the pass ends at
  // position 13, before the dash's place at 15; the second pass adds it.
  const Row rows[] = {
      {"dot before a capital", kCnpj, "12A", "12.A"},
      {"the registry's example", kCnpj, "12ABC34501DE35", "12.ABC.345/01DE35"},
      {"its second pass", kCnpj, "12.ABC.345/01DE35", "12.ABC.345/01DE-35"},
      {"masked form is a fixed point", kCnpj, "12.ABC.345/01DE-35", "12.ABC.345/01DE-35"},
      {"small letters untouched", kCnpj, "12abc", "12abc"},
      {"small letter deleted at one past the mask", kCnpj, "12.ABC.345/01DE-3a5", "12.ABC.345/01DE-35"},
      {"capital past the mask", kCnpj, "12.ABC.345/01DE-35Z", "12.ABC.345/01DE-35\0"s "Z"},
      {"accented capital is no digit", kCnpj, "12\xC7", "12\xC7"},
      {"at sign and bracket are no digits", kCnpj, "12@[", "12@["},
      {"cpf mask takes them too", kCpf, "ABCD", "ABC.D"},
  };
  for (const Row& row : rows) {
    EXPECT_EQ(row.want, Mascara(row.text, row.mask, Alphabet::kDigitsAndCapitals)) << row.tag << ": " << row.text;
  }
  // Without the alphabet a capital is no digit: no punctuation goes in front of it.
  EXPECT_EQ("12A", Mascara("12A", kCnpj));
}

TEST(Mascara, EveryByteAsASingleCharacter) {
  for (int b = 0; b < 256; ++b) {
    // Built with a count so that byte 0 gives a one-character text, not an empty one.
    const std::string text(1, static_cast<char>(b));
    const bool digit = b >= '0' && b <= '9';
    // A lone digit sits in a digit place of both masks; nothing else is
    // touched, since the length is never the mask's plus one.
    EXPECT_EQ(text, Mascara(text, kCpf)) << b;
    // Under the empty mask position 0 is past the end, so a digit gets an end character in front.
    // A non-digit stays although the length is the mask's plus one, since deletion also needs a
    // digit place.
    EXPECT_EQ(digit ? "\0"s + text : text, Mascara(text, "")) << b;
  }
}

// Random texts over the characters that matter (digits, the masks'
// punctuation, a letter, the end character, a high byte), short and around
// the masks' lengths, against the in-place pass.
TEST(Mascara, AgreesWithTheInPlacePass) {
  // A fixed seed makes each run draw the same texts, so a failure can be repeated.
  std::mt19937 random(20261222);
  const std::string chars = "0123456789.-/aZ@[\xBA"s + '\0';
  const std::string masks[] = {kCpf, kCnpj, "9", "99-9", "-", "9.9.9.9"};
  for (int round = 0; round < 100000; ++round) {
    const std::string& mask = masks[round % std::size(masks)];
    // Lengths run from 0 to twice the mask's plus 5, 0 to 33 for the CPF mask, which includes the
    // one length at which deletion starts.
    std::string text(random() % (2 * mask.size() + 6), ' ');
    for (char& c : text) c = chars[random() % chars.size()];
    ASSERT_EQ(MascaraInPlace(text, mask), Mascara(text, mask)) << mask << " / " << text;
    ASSERT_EQ(MascaraInPlace(text, mask, true), Mascara(text, mask, Alphabet::kDigitsAndCapitals))
        << mask << " / " << text;
  }
}

TEST(Mascara, LongTextOfDigits) {
  // Too long for the quadratic reference, so the result is checked by its size and its leading
  // parts.
  const std::string text(1 << 20, '7');
  const std::string got = Mascara(text, kCpf);
  // The first 11 digits are masked; from position 15 on every digit is
  // pushed on by one end character in front of it.
  ASSERT_EQ(text.size() + 3 + (text.size() - 14), got.size());
  EXPECT_EQ("777.777.777-77", got.substr(0, 14));
  // The end characters form one block: each insert moves the same digit to the next position,
  // where it is met again.
  EXPECT_EQ(std::string(text.size() - 14, '\0'), got.substr(14, text.size() - 14));
}

}  // namespace
