// The live formatting's chain of nested runs on the in-memory field: any
// starting text, kind and edit. The chain must end, the field must never
// hold an end character, and with a kind selected and a non-empty text the
// caret must end after the last character. Prints each new deepest chain:
// the most runs that one edit (one typed character, a paste, a deletion)
// caused.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "entry/tests/memory_field.h"

namespace {

std::size_t deepest = 0;

[[noreturn]] void Fail(const char* what) {
  std::fprintf(stderr, "%s\n", what);
  std::abort();
}

}  // namespace

// Input: kind byte (its bit 2 turns the alphanumeric CNPJ on), edit byte,
// caret byte, selection byte, then the text (before the first 0xFF) and what
// is typed or pasted (after it).
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 4) return 0;
  const std::string rest(reinterpret_cast<const char*>(data + 4), size - 4);
  const std::size_t split = rest.find('\xFF');
  MemoryField field;
  field.kind = static_cast<PersonKind>(data[0] % 4) - 1;
  field.numbers = (data[0] & 4) != 0 ? kWithAlphanumericCnpj : kCpfAndCnpj;
  field.text = UpToEndChar(rest.substr(0, split));
  const std::string input = split == std::string::npos ? std::string() : rest.substr(split + 1);
  field.caret = field.text.empty() ? 0 : data[2] % (field.text.size() + 1);
  field.selection = data[3] % (field.text.size() - field.caret + 1);

  std::size_t chain = 0;
  auto edit = [&](auto&& change) {
    const std::size_t before = field.changes.size();
    change();
    chain = std::max(chain, field.changes.size() - before);
  };
  switch (data[1] % 4) {
    case 0:
      for (char c : input) edit([&] { field.Type(c); });
      break;
    case 1:
      edit([&] { field.Paste(input); });
      break;
    case 2:
      edit([&] { field.Backspace(); });
      break;
    default:
      edit([&] { field.Delete(); });
  }

  if (field.text.find('\0') != std::string::npos) Fail("the field holds an end character");
  const bool formats = (field.kind == kFisica || field.kind == kJuridica) && !field.text.empty();
  if (formats && !field.changes.empty() && field.caret != field.text.size())
    Fail("the caret is not at the end of the text");
  // What the field shows is what is judged: no small letter stays in a CNPJ
  // that the alphanumeric rule formatted.
  if (formats && !field.changes.empty() && field.kind == kJuridica &&
      field.numbers.juridica == &kAlphanumericCnpj &&
      std::any_of(field.text.begin(), field.text.end(), [](char c) { return c >= 'a' && c <= 'z'; }))
    Fail("a small letter stays in an alphanumeric CNPJ");
  if (chain > deepest) {
    deepest = chain;
    std::fprintf(stderr, "deepest chain so far: %zu runs, ending in \"%s\"\n", deepest,
                 field.text.c_str());
  }
  return 0;
}
