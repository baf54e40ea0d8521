#include "entry/mascara.h"

#include "platform/runtime/text.h"

// The pass never edits in front of the position it is at, so positions
// 1 to i - 1 are final once position i is reached. The current text is thus
// `done` (the final part) followed by an unedited tail of the original text
// starting at `next`: an insert appends the mask character to `done` and
// leaves the digit at the front of the tail; a delete drops the tail's front
// and moves the character that slides into place, which the pass never looks
// at, to `done`. Each position costs constant time, where editing the text in
// place would cost its length.
std::string Mascara(std::string text, std::string mask, Alphabet alphabet) {
  const std::size_t n = text.size();
  std::string done;
  done.reserve(n + n / 2 + mask.size());
  std::size_t next = 0;

  for (std::size_t i = 0; i < n; ++i) {
    const char m = i < mask.size() ? mask[i] : kEndChar;
    const char c = next < n ? text[next] : kEndChar;
    const std::size_t length = done.size() + (n - next);

    if (m == kMaskPlace && !alphabet.Holds(c) && length == mask.size() + 1) {
      if (next < n) ++next;
      if (next < n) done.push_back(text[next++]);
    } else if (m != kMaskPlace && alphabet.Holds(c)) {
      done.push_back(m);
    } else if (next < n) {
      done.push_back(text[next++]);
    }
  }
  done.append(text, next, std::string::npos);
  return done;
}
