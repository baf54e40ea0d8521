#include "entry/live_format.h"

#include "entry/mascara.h"
#include "platform/runtime/exceptions.h"
#include "platform/runtime/text.h"

namespace {

[[nodiscard]] constexpr bool IsSmallLetter(char c) { return c >= 'a' && c <= 'z'; }

[[nodiscard]] constexpr char Capital(char c) { return static_cast<char>(c - 'a' + 'A'); }

// The small letters "a" to "z" of `text` as capitals; every other byte as it is.
std::string WithCapitals(std::string text) {
  for (char& c : text)
    if (IsSmallLetter(c)) c = Capital(c);
  return text;
}

}  // namespace

void TypingFilter(char& key, Alphabet alphabet) {
  if (key == kBackspace) return;
  if (IsPlaceChar(key, alphabet)) return;
  if (alphabet == Alphabet::kDigitsAndCapitals && IsSmallLetter(key)) {
    key = Capital(key);
    return;
  }
  throw EAbort();
}

void LiveFormat(NumberEntry& entry) {
  std::string text = entry.Text();
  if (text.empty()) return;
  const PersonKind kind = entry.ItemIndex();
  const char* mask = nullptr;
  if (kind == kFisica) {
    mask = CpfMask;
  } else if (kind == kJuridica) {
    mask = CnpjMask;
  } else {
    return;
  }
  const Alphabet alphabet = AlphabetFor(kind, entry.CnpjAlphabet());
  if (alphabet == Alphabet::kDigitsAndCapitals) text = WithCapitals(std::move(text));
  entry.WriteText(Mascara(text, mask, alphabet));
  // The nested runs may have changed the text again: read it afresh.
  entry.SetCaret(entry.Text().size());
}
