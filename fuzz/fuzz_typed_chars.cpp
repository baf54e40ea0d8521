// TypedCharsOf on any key, any modifiers and any event text (lone
// surrogates included). The first byte gives the modifiers, the second picks
// a key (one of those with a rule of their own, a letter, or any 32-bit
// value from the next four bytes), the rest is the text, two bytes a unit.
// Checked: every code is 0..255; a control code (0..31, 127) comes
// only from Backspace, Enter, Escape or Ctrl+letter, and those give exactly
// their one code; Tab, Backtab and Delete type nothing; other Ctrl or Alt
// combinations type nothing; otherwise the codes are those of the text's
// characters in order, control characters left out, "?" for one outside the
// code page; Shift, Meta, Keypad and GroupSwitch change nothing.
#include <QString>
#include <Qt>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "fuzz/fuzz_support.h"
#include "fuzz/qstring_units.h"
#include "platform/runtime/cp1252.h"
#include "platform/widgets/typed_chars.h"

namespace {

constexpr int kRuleKeys[] = {Qt::Key_Tab,    Qt::Key_Backtab, Qt::Key_Delete, Qt::Key_Backspace,
                             Qt::Key_Return, Qt::Key_Enter,   Qt::Key_Escape, Qt::Key_Left,
                             Qt::Key_Home,   Qt::Key_End,     Qt::Key_Insert, Qt::Key_Space,
                             Qt::Key_0,      Qt::Key_9,       Qt::Key_At,     Qt::Key_BracketLeft,
                             Qt::Key_F1,     Qt::Key_unknown, 0};

bool IsControl(char32_t c) { return c < 0x20 || c == 0x7F; }

// The code of each character of `units` (a lone surrogate reads as U+FFFD,
// as Qt reads it), control characters left out.
std::vector<int> CodesOfText(const std::u16string& units) {
  static const std::map<char32_t, int> inverse = [] {
    std::map<char32_t, int> map;
    for (int b = 0; b < 256; ++b) map[Cp1252ToCodePoint(static_cast<unsigned char>(b))] = b;
    return map;
  }();
  std::vector<int> codes;
  for (std::size_t i = 0; i < units.size(); ++i) {
    char32_t c = units[i];
    if (c >= 0xD800 && c <= 0xDBFF && i + 1 < units.size() && units[i + 1] >= 0xDC00 &&
        units[i + 1] <= 0xDFFF) {
      c = 0x10000 + ((c - 0xD800) << 10) + (units[i + 1] - 0xDC00);
      ++i;
    } else if (c >= 0xD800 && c <= 0xDFFF) {
      c = 0xFFFD;
    }
    if (IsControl(c)) continue;
    const auto found = inverse.find(c);
    codes.push_back(found == inverse.end() ? '?' : found->second);
  }
  return codes;
}

// What the rules give for a key with a rule of its own, or nothing.
std::optional<std::vector<int>> RuleOf(int key, bool ctrl, bool alt) {
  switch (key) {
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
    case Qt::Key_Delete:
      return std::vector<int>{};
    case Qt::Key_Backspace:
      return std::vector<int>{ctrl ? 127 : 8};
    case Qt::Key_Return:
    case Qt::Key_Enter:
      return std::vector<int>{13};
    case Qt::Key_Escape:
      return std::vector<int>{27};
    default:
      break;
  }
  if (ctrl && !alt && key >= Qt::Key_A && key <= Qt::Key_Z) return std::vector<int>{key - Qt::Key_A + 1};
  if (ctrl || alt) return std::vector<int>{};
  return std::nullopt;
}

std::string Describe(int key, int modifiers, const std::vector<int>& codes) {
  std::string text = "key " + std::to_string(key) + ", modifiers " + std::to_string(modifiers) + ", codes";
  for (int c : codes) text += " " + std::to_string(c);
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
  const int mods = static_cast<int>(modifiers.toInt());
  for (int c : codes) {
    if (c < 0 || c > 255) Fail("a code out of range: " + Describe(key, mods, codes));
  }
  const bool ctrl = modifiers & Qt::ControlModifier;
  const bool alt = modifiers & Qt::AltModifier;
  const std::optional<std::vector<int>> rule = RuleOf(key, ctrl, alt);
  const std::vector<int> want = rule ? *rule : CodesOfText(units);
  if (codes != want) Fail("the codes differ from the rules: " + Describe(key, mods, codes));
  if (!rule) {
    for (int c : codes) {
      if (IsControl(static_cast<char32_t>(c)))
        Fail("a control code from text: " + Describe(key, mods, codes));
    }
  }
  Qt::KeyboardModifiers plain = modifiers & (Qt::ControlModifier | Qt::AltModifier);
  if (TypedCharsOf(key, plain, text) != codes)
    Fail("Shift, Meta, Keypad or GroupSwitch changed the codes: " + Describe(key, mods, codes));
  return 0;
}
