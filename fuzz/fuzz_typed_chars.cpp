// TypedCharsOf on any key, any modifiers and any event text (lone
// surrogates included), against a reference written from the rule in
// typed_chars.h. The first byte gives the modifiers, the second picks a key
// (one of those with a rule of their own, a letter, or any 32-bit value from
// the next four bytes), the rest is the text, two bytes a unit.
// Checked: every code is 0..255; a control code (0..31, 127) comes only from
// Backspace, Enter, Escape or Ctrl+letter, as their one code; and the codes
// are exactly the reference's.
#include <QString>
#include <Qt>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "fuzz/fuzz_support.h"
#include "fuzz/qstring_units.h"
#include "platform/widgets/typed_chars.h"

namespace {

constexpr int kRuleKeys[] = {Qt::Key_Tab,    Qt::Key_Backtab, Qt::Key_Delete, Qt::Key_Backspace,
                             Qt::Key_Return, Qt::Key_Enter,   Qt::Key_Escape, Qt::Key_Left,
                             Qt::Key_Home,   Qt::Key_End,     Qt::Key_Insert, Qt::Key_Space,
                             Qt::Key_0,      Qt::Key_9,       Qt::Key_At,     Qt::Key_BracketLeft,
                             Qt::Key_F1,     Qt::Key_unknown, 0};

// The Windows-1252 characters of bytes 0x80 to 0x9F, from the code page's
// published table; the five bytes it leaves unassigned stand for the C1
// control of the same value. Every other byte is the Latin-1 character of
// its value.
constexpr char32_t kBytes80To9F[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,  // 80-87
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,  // 88-8F
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 90-97
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,  // 98-9F
};

// The code page's byte for the character `c`, or "?" when it has none.
int ByteOrQuestionMark(char32_t c) {
  if (c <= 0x7F) return static_cast<int>(c);
  if (c >= 0xA0 && c <= 0xFF) return static_cast<int>(c);
  for (int i = 0; i < 32; ++i)
    if (kBytes80To9F[i] == c) return 0x80 + i;
  return '?';
}

bool IsControlCode(int c) { return c < 32 || c == 127; }

// The text's characters as typed: one code each, a surrogate pair being one
// character (never in the code page) and a surrogate without its partner one
// more character not in it; control characters left out.
std::vector<int> TextCodes(const std::u16string& units) {
  std::vector<int> codes;
  std::size_t i = 0;
  while (i < units.size()) {
    const char16_t u = units[i];
    const bool high = u >= 0xD800 && u <= 0xDBFF;
    const bool low = u >= 0xDC00 && u <= 0xDFFF;
    if (high && i + 1 < units.size() && units[i + 1] >= 0xDC00 && units[i + 1] <= 0xDFFF) {
      codes.push_back('?');
      i += 2;
      continue;
    }
    if (high || low) {
      codes.push_back('?');
    } else if (!IsControlCode(u)) {
      codes.push_back(ByteOrQuestionMark(u));
    }
    ++i;
  }
  return codes;
}

// What the rule gives for a key whose result the rule fixes, with and
// without Ctrl held; Alt changes nothing for these.
struct FixedKey {
  int key;
  std::vector<int> plain;
  std::vector<int> with_ctrl;
};

const FixedKey kFixedKeys[] = {
    {Qt::Key_Tab, {}, {}},          {Qt::Key_Backtab, {}, {}},    {Qt::Key_Delete, {}, {}},
    {Qt::Key_Backspace, {8}, {127}}, {Qt::Key_Return, {13}, {13}}, {Qt::Key_Enter, {13}, {13}},
    {Qt::Key_Escape, {27}, {27}},
};

// The reference: the codes the rule in typed_chars.h gives.
std::vector<int> Expected(int key, Qt::KeyboardModifiers modifiers, const std::u16string& units) {
  const bool ctrl = modifiers.testFlag(Qt::ControlModifier);
  const bool alt = modifiers.testFlag(Qt::AltModifier);
  for (const FixedKey& fixed : kFixedKeys)
    if (fixed.key == key) return ctrl ? fixed.with_ctrl : fixed.plain;
  // Ctrl+letter is the letter's place in the alphabet; Qt's letter keys
  // carry the code of the upper-case letter.
  const std::string alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
  const std::size_t letter = key >= 0 && key < 128 ? alphabet.find(static_cast<char>(key)) : std::string::npos;
  if (ctrl && !alt && letter != std::string::npos) return {static_cast<int>(letter) + 1};
  if (ctrl || alt) return {};
  return TextCodes(units);
}

bool GivesAControlCode(int key, Qt::KeyboardModifiers modifiers) {
  const bool ctrl_letter = modifiers.testFlag(Qt::ControlModifier) && !modifiers.testFlag(Qt::AltModifier) &&
                           key >= 'A' && key <= 'Z';
  return ctrl_letter || key == Qt::Key_Backspace || key == Qt::Key_Return || key == Qt::Key_Enter ||
         key == Qt::Key_Escape;
}

std::string Describe(int key, int modifiers, const std::vector<int>& codes, const std::vector<int>& want) {
  std::string text = "key " + std::to_string(key) + ", modifiers " + std::to_string(modifiers) + ", codes";
  for (int c : codes) text += " " + std::to_string(c);
  text += ", want";
  for (int c : want) text += " " + std::to_string(c);
  return text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  const std::uint8_t bits = data[0];
  Qt::KeyboardModifiers modifiers;
  if (bits & 1) modifiers |= Qt::ShiftModifier;
  if (bits & 2) modifiers |= Qt::ControlModifier;
  if (bits & 4) modifiers |= Qt::AltModifier;
  if (bits & 8) modifiers |= Qt::MetaModifier;
  if (bits & 16) modifiers |= Qt::KeypadModifier;
  if (bits & 32) modifiers |= Qt::GroupSwitchModifier;
  std::size_t next = 2;
  int key;
  constexpr std::size_t kRules = sizeof kRuleKeys / sizeof kRuleKeys[0];
  if (data[1] < kRules) {
    key = kRuleKeys[data[1]];
  } else if (data[1] < kRules + 26 * 4) {
    key = Qt::Key_A + (data[1] - kRules) % 26;
  } else {
    if (size < 6) return 0;
    std::memcpy(&key, data + 2, sizeof key);
    next = 6;
  }
  const std::u16string units = Utf16Units(data + next, size - next);
  const QString text = QStringOfUnits(units);

  const std::vector<int> codes = TypedCharsOf(key, modifiers, text);
  const std::vector<int> want = Expected(key, modifiers, units);
  const int mods = static_cast<int>(modifiers.toInt());
  for (int c : codes) {
    if (c < 0 || c > 255) Fail("a code out of range: " + Describe(key, mods, codes, want));
    if (IsControlCode(c) && (!GivesAControlCode(key, modifiers) || codes.size() != 1))
      Fail("a control code from a key that gives none: " + Describe(key, mods, codes, want));
  }
  if (codes != want) Fail("the codes differ from the rule: " + Describe(key, mods, codes, want));
  return 0;
}
