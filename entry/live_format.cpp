#include "entry/live_format.h"

#include "entry/mascara.h"
#include "platform/runtime/exceptions.h"
#include "platform/runtime/text.h"

void TypingFilter(char key) {
  if (key == kBackspace) return;
  if (IsDigit(key)) return;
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
