// Mascara against the plain in-place pass, for texts up to 64 bytes, with
// digits alone and with capitals counting as digits: the first byte picks
// the CPF mask, the CNPJ mask or a mask taken from the input itself.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "entry/mascara.h"
#include "entry/registry_number.h"
#include "entry/tests/mascara_reference.h"

namespace {

constexpr std::size_t kMaxText = 64;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const auto* bytes = reinterpret_cast<const char*>(data);
  std::string mask;
  std::string text;
  switch (data[0] % 3) {
    case 0:
      mask = CpfMask;
      text.assign(bytes + 1, size - 1);
      break;
    case 1:
      mask = CnpjMask;
      text.assign(bytes + 1, size - 1);
      break;
    default: {
      // "<mask length><mask><text>": any bytes, a mask of 1 to 32 of them.
      if (size < 3) return 0;
      const std::size_t length = 1 + data[1] % 32;
      if (size < 2 + length) return 0;
      mask.assign(bytes + 2, length);
      text.assign(bytes + 2 + length, size - 2 - length);
    }
  }
  if (text.size() > kMaxText) return 0;
  if (Mascara(text, mask) != MascaraInPlace(text, mask)) {
    std::fprintf(stderr, "Mascara differs from the in-place pass\n");
    std::abort();
  }
  if (Mascara(text, mask, Alphabet::kDigitsAndCapitals) != MascaraInPlace(text, mask, true)) {
    std::fprintf(stderr, "Mascara with capitals differs from the in-place pass\n");
    std::abort();
  }
  return 0;
}
