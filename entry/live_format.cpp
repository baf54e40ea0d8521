/*
 * Refuses unwanted keys before they reach the field and reformats its text after each change. The
 * write in LiveFormat re-enters it through the change event until a pass leaves the text equal,
 * which ends the nesting.
 */
#include "entry/live_format.h"

#include "entry/mascara.h"
#include "platform/runtime/exceptions.h"
#include "platform/runtime/text.h"

void TypingFilter(char& key, Alphabet alphabet) {
  if (key == kBackspace) return;
  const char folded = alphabet.Folded(key);
  if (!alphabet.Holds(folded)) throw EAbort();
  key = folded;
}

void LiveFormat(NumberEntry& entry) {
  std::string text = entry.Text();
  if (text.empty()) return;
  const RegistryNumber* number = entry.Numbers().Of(entry.ItemIndex());
  if (number == nullptr) return;
  entry.WriteText(
      Mascara(number->alphabet.Folded(std::move(text)), number->mask, number->alphabet));
  // The nested runs may have changed the text again: read it afresh.
  entry.SetCaret(entry.Text().size());
}
