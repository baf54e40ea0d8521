#include "entry/live_format.h"

#include "entry/mascara.h"
#include "platform/runtime/exceptions.h"

namespace {

constexpr char kBackspace = 8;

}  // namespace

void TypingFilter(char key) {
  if (key == kBackspace) return;
  if (static_cast<unsigned char>(key - 48) < 10) return;
  throw EAbort();
}

void LiveFormat(NumberEntry& entry) {
  const std::string text = entry.Text();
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
  entry.WriteText(Mascara(text, mask));
  // The nested runs may have changed the text again: read it afresh.
  entry.SetCaret(entry.Text().size());
}
