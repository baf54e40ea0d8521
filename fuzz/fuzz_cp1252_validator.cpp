// Cp1252Validator::validate on any UTF-16 text (lone surrogates, end
// characters and all) and any caret in it. The first two bytes give the
// caret, the rest the text's units, two bytes each. The text becomes what the
// edit box stores: the Windows-1252 text of the input cut at its first end
// character, decoded again. The caret ends inside the text, never past the
// character it stood after (the last of the characters in front of it, as
// that character stands in the result), and a second run changes nothing.
#include <QString>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz/fuzz_support.h"
#include "fuzz/qstring_units.h"
#include "platform/runtime/cp1252.h"
#include "platform/widgets/cp1252_validator.h"

namespace {

// What the box stores of `units`: encoded, cut at the first end character,
// decoded.
std::u16string Stored(std::u16string_view units) {
  std::string bytes = EncodeCp1252(units);
  bytes.resize(std::min(bytes.size(), bytes.find('\0')));
  return DecodeCp1252(bytes);
}

std::string Describe(const std::u16string& units, int pos) {
  std::string text = "caret " + std::to_string(pos) + ", units";
  for (char16_t c : units) text += " " + std::to_string(static_cast<unsigned>(c));
  return text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  const std::u16string units = Utf16Units(data + 2, size - 2);
  const int caret = (data[0] | (data[1] << 8)) % (static_cast<int>(units.size()) + 1);

  const Cp1252Validator validator;
  QString text = QStringOfUnits(units);
  int pos = caret;
  (void)validator.validate(text, pos);

  const std::u16string want = Stored(units);
  if (text.toStdU16String() != want) Fail("the stored text differs: " + Describe(units, caret));
  if (pos < 0 || pos > text.size())
    Fail("the caret " + std::to_string(pos) + " is outside the text: " + Describe(units, caret));
  // Where the character in front of the caret now ends: the length of what
  // the units in front of the caret give, at most the whole result.
  const std::size_t limit =
      std::min(EncodeCp1252(std::u16string_view(units).substr(0, caret)).size(), want.size());
  if (static_cast<std::size_t>(pos) > limit)
    Fail("the caret moved to " + std::to_string(pos) + ", past the character it stood after (" +
         std::to_string(limit) + "): " + Describe(units, caret));

  QString again = text;
  int pos_again = pos;
  (void)validator.validate(again, pos_again);
  if (again != text || pos_again != pos) Fail("a second run changed the text or the caret: " +
                                              Describe(units, caret));
  return 0;
}
