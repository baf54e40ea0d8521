/*
 * Maps keys to codes in order: special keys first, then Ctrl with a letter, and only what is left
 * goes through the conversion of plain text.
 */
#include "platform/widgets/typed_chars.h"

#include <QList>

#include <optional>

#include "platform/runtime/cp1252.h"
#include "platform/runtime/text.h"

namespace {

constexpr int kCtrlBackspace = 127;
constexpr int kEnter = 13;
constexpr int kEscape = 27;

// "?" for a character outside the code page, as a single-byte program
// receives it.
int Cp1252CodeOf(char32_t code_point) {
  const std::optional<char> byte = Cp1252FromCodePoint(code_point);
  // Plain char may be signed: without the cast, byte 0xE9 could come out as -23 instead of 233.
  return byte ? static_cast<unsigned char>(*byte) : '?';
}

}  // namespace

std::vector<int> TypedCharsOf(int key, Qt::KeyboardModifiers modifiers, const QString& text) {
  const bool ctrl = modifiers & Qt::ControlModifier;
  const bool alt = modifiers & Qt::AltModifier;
  // Comes before the modifier checks, so Alt+Enter still gives 13.
  switch (key) {
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
    case Qt::Key_Delete:
      return {};
    case Qt::Key_Backspace:
      return {ctrl ? kCtrlBackspace : kBackspace};
    case Qt::Key_Return:
    case Qt::Key_Enter:
      return {kEnter};
    case Qt::Key_Escape:
      return {kEscape};
    default:
      break;
  }
  // Shift is not looked at: Ctrl+C and Ctrl+Shift+C both give 3.
  if (ctrl && !alt && key >= Qt::Key_A && key <= Qt::Key_Z) return {key - Qt::Key_A + 1};
  if (ctrl || alt) return {};
  return CharsOfText(text);
}

std::vector<int> CharsOfText(const QString& text) {
  std::vector<int> chars;
  // Goes by code point, so a surrogate pair gives one "?", not two.
  for (char32_t c : text.toUcs4()) {
    if (!IsControl(c)) chars.push_back(Cp1252CodeOf(c));
  }
  return chars;
}
