#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "entry/person_kind.h"

// The number field's edits as a table that runs on every edit box that
// offers the field's behaviour: the in-memory field (memory_field.h) and the
// real window's TEdit. A row starts from `before` with the caret `caret`
// characters in and `selection` characters selected after it, applies one
// input, and gives the text, the caret and the number of change-event runs
// (nested runs included) that follow.
struct KeystrokeRow {
  // What is done to the field.
  enum class Input {
    kType,       // types the character `chars` (one Windows-1252 code; 1 to 26 are Ctrl+A to Ctrl+Z)
    kBackspace,  // presses Backspace
    kDelete,     // presses Delete, which types no character
    kPaste,      // pastes `chars`, which passes no filter
    kWrite,      // the program writes `chars` as the whole text (WriteText, TEdit::SetText)
  };

  const char* tag;
  PersonKind kind;
  std::string before;
  std::size_t caret;
  std::size_t selection;
  Input input;
  std::string chars;
  std::string after;
  std::size_t caret_after;
  int runs;
};

inline const std::vector<KeystrokeRow>& KeystrokeRows() {
  using I = KeystrokeRow::Input;
  static const std::vector<KeystrokeRow> rows = {
      {"first digit", 0, "", 0, 0, I::kType, "1", "1", 1, 1},
      {"dot with the fourth digit", 0, "123", 3, 0, I::kType, "4", "123.4", 5, 2},
      {"second dot", 0, "123.456", 7, 0, I::kType, "7", "123.456.7", 9, 2},
      {"dash", 0, "123.456.789", 11, 0, I::kType, "0", "123.456.789-0", 13, 2},
      {"last cpf digit", 0, "123.456.789-0", 13, 0, I::kType, "1", "123.456.789-01", 14, 1},
      {"digit past the cpf mask", 0, "123.456.789-01", 14, 0, I::kType, "2", "123.456.789-01", 14, 2},
      {"backspace at the end", 0, "123.4", 5, 0, I::kBackspace, "", "123.", 4, 1},
      {"backspace over punctuation", 0, "123.456.789-01", 4, 0, I::kBackspace, "", "123.456.789-01", 14, 2},
      {"backspace over a digit inside", 0, "123.456.789-01", 5, 0, I::kBackspace, "", "123.56..789-01", 14, 2},
      {"backspace empties", 0, "1", 1, 0, I::kBackspace, "", "", 0, 1},
      {"chain of four", 0, "123.456.789-01", 4, 0, I::kType, "9", "123.945.67--89-", 15, 4},
      {"digit before the first dot", 0, "123.456.789-01", 3, 0, I::kType, "9", "123.9.4.56.-78", 14, 2},
      {"digit at the start", 0, "123.456.789-01", 0, 0, I::kType, "9", "912.3.4.56.-78", 14, 2},
      {"chain of three", 0, "123.456.78", 4, 0, I::kType, "9", "123.945.6.7-8", 13, 3},
      {"replace a selected digit", 0, "123.456.789-01", 4, 1, I::kType, "9", "123.956.789-01", 14, 1},
      {"replace everything", 0, "123.456.789-01", 0, 14, I::kType, "9", "9", 1, 1},
      {"letter refused", 0, "123", 3, 0, I::kType, "a", "123", 3, 0},
      {"no kind: as typed", -1, "1234567890123", 13, 0, I::kType, "4", "12345678901234", 14, 1},
      {"digits typed with no kind, formatted at the next digit", 0, "1234567890123", 13, 0, I::kType, "4",
       "123.456.789-01", 14, 3},
      {"digits typed with no kind, formatted at the next backspace", 0, "1234567890123", 13, 0,
       I::kBackspace, "", "123.456.789-01", 14, 3},
      {"cnpj text under the cpf kind", 0, "12.345.678/9012-34", 18, 0, I::kBackspace, "", "12..345.678/90",
       14, 2},
      {"paste of fifteen digits", 0, "", 0, 0, I::kPaste, "123456789012345", "123.456.789-01", 14, 2},
      {"paste of letters", 0, "", 0, 0, I::kPaste, "abc", "abc", 3, 1},
      {"cnpj first dot", 1, "12", 2, 0, I::kType, "3", "12.3", 4, 2},
      {"cnpj second dot", 1, "12.345", 6, 0, I::kType, "6", "12.345.6", 8, 2},
      {"cnpj slash", 1, "12.345.678", 10, 0, I::kType, "9", "12.345.678/9", 12, 2},
      {"cnpj dash", 1, "12.345.678/9012", 15, 0, I::kType, "3", "12.345.678/9012-3", 17, 2},
      {"digit past the cnpj mask", 1, "12.345.678/9012-34", 18, 0, I::kType, "5", "12.345.678/9012-34", 18, 2},
      {"backspace over the slash", 1, "12.345.678/9012-34", 11, 0, I::kBackspace, "", "12.345.678/9012-34",
       18, 2},
      {"cnpj digit after two", 1, "12.345.678/9012-34", 2, 0, I::kType, "9", "12.9.3.45./678/-90", 18, 2},
      {"cnpj digit after the first dot", 1, "12.345.678/9012-34", 3, 0, I::kType, "9", "12.934.5.6/78/9-01",
       18, 2},
      {"cpf text under the cnpj kind", 1, "123.456.789-01", 14, 0, I::kType, "2", "12.34..56//789--01", 18,
       4},
      {"paste of fourteen digits", 1, "", 0, 0, I::kPaste, "12345678901234", "12.345.678/9012-34", 18, 3},
      // Beyond the table above: no kind leaves the caret where the edit put
      // it; a letter pasted into a formatted text is formatted like any
      // other text; Delete is not filtered; refused characters leave a
      // selection alone.
      {"no kind: caret stays", -1, "12", 1, 0, I::kType, "9", "192", 2, 1},
      {"unknown kind: caret stays", 2, "12", 1, 0, I::kType, "9", "192", 2, 1},
      {"paste of a letter and a digit", 0, "123", 3, 0, I::kPaste, "a4", "123a4", 5, 1},
      {"Delete inside", 0, "123.456.789-01", 4, 0, I::kDelete, "", "123.56..789-01", 14, 2},
      {"Delete at the end", 0, "123.4", 5, 0, I::kDelete, "", "123.4", 5, 0},
      {"letter refused, selection kept", 0, "123", 1, 1, I::kType, "a", "123", 1, 0},
      {"dot refused", 0, "123", 3, 0, I::kType, ".", "123", 3, 0},
      {"blank refused", 0, "123", 3, 0, I::kType, " ", "123", 3, 0},
      {"ordinal refused", 0, "123", 3, 0, I::kType, "\xBA", "123", 3, 0},
      {"Enter refused", 0, "123", 3, 0, I::kType, "\r", "123", 3, 0},
      {"Escape refused", 0, "123", 3, 0, I::kType, "\x1B", "123", 3, 0},
      {"Ctrl+A refused", 0, "123", 1, 0, I::kType, "\x01", "123", 1, 0},
      {"Ctrl+C refused", 0, "123", 0, 3, I::kType, "\x03", "123", 0, 0},
      {"Ctrl+V refused", 0, "123", 3, 0, I::kType, "\x16", "123", 3, 0},
      {"Ctrl+X refused", 0, "123", 0, 3, I::kType, "\x18", "123", 0, 0},
      {"Ctrl+Z refused", 0, "123", 3, 0, I::kType, "\x1A", "123", 3, 0},
      {"Ctrl+H is a backspace", 0, "123.4", 5, 0, I::kType, "\b", "123.", 4, 1},
      // The program's own writes: an equal text changes nothing, not even
      // the caret (no kind, so that a change event raised by mistake is
      // counted once instead of running the formatting on itself for ever);
      // one that only the cut at its end character makes equal still is a
      // change.
      {"write of an equal text", -1, "123.4", 2, 0, I::kWrite, "123.4", "123.4", 2, 0},
      {"write equal once cut at the end character", 0, "123.4", 2, 0, I::kWrite,
       std::string("123.4\0" "9", 7), "123.4", 5, 1},
  };
  return rows;
}

// Edits under the registry's alphanumeric CNPJ (the window's CNPJ alphabet
// kDigitsAndCapitals): the rows above give the same there, and these show
// what only that alphabet changes. Kind 1 takes "A" to "Z" as digits, a small
// letter typed or pasted stands as its capital, anything else is refused as
// before; kind 0 and no kind are as above.
inline const std::vector<KeystrokeRow>& AlphanumericCnpjRows() {
  using I = KeystrokeRow::Input;
  static const std::vector<KeystrokeRow> rows = {
      {"capital first", 1, "", 0, 0, I::kType, "A", "A", 1, 1},
      {"small letter typed as its capital", 1, "", 0, 0, I::kType, "a", "A", 1, 1},
      {"dot with a capital", 1, "12", 2, 0, I::kType, "A", "12.A", 4, 2},
      {"dot with a small letter", 1, "12", 2, 0, I::kType, "a", "12.A", 4, 2},
      {"slash with a letter", 1, "12.ABC.345", 10, 0, I::kType, "z", "12.ABC.345/Z", 12, 2},
      {"dash after letters", 1, "12.ABC.345/01DE", 15, 0, I::kType, "3", "12.ABC.345/01DE-3", 17, 2},
      {"registry example complete", 1, "12.ABC.345/01DE-3", 17, 0, I::kType, "5", "12.ABC.345/01DE-35", 18, 1},
      {"letter past the mask", 1, "12.ABC.345/01DE-35", 18, 0, I::kType, "Q", "12.ABC.345/01DE-35", 18, 2},
      {"letter inside shifts like a digit", 1, "12.ABC.345/01DE-35", 3, 0, I::kType, "x",
       "12.XAB.C.3/45/0-1D", 18, 2},
      {"backspace over the slash puts it back", 1, "12.ABC.345/01DE-35", 11, 0, I::kBackspace, "",
       "12.ABC.345/01DE-35", 18, 2},
      {"paste of small letters", 1, "", 0, 0, I::kPaste, "12abc34501de35", "12.ABC.345/01DE-35", 18, 3},
      {"paste of the formatted example in small letters", 1, "", 0, 0, I::kPaste, "12.abc.345/01de-35",
       "12.ABC.345/01DE-35", 18, 2},
      {"paste of letters past the mask", 1, "", 0, 0, I::kPaste, "ABCDEFGHIJKLMNOP", "AB.CDE.FGH/IJKL-MN", 18,
       3},
      {"digits alone as in the numeric rule", 1, "", 0, 0, I::kPaste, "12345678901234", "12.345.678/9012-34", 18,
       3},
      {"accented letter refused", 1, "12", 2, 0, I::kType, "\xE1", "12", 2, 0},
      {"capital C cedilla refused", 1, "12", 2, 0, I::kType, "\xC7", "12", 2, 0},
      {"small c cedilla refused", 1, "12", 2, 0, I::kType, "\xE7", "12", 2, 0},
      {"blank refused", 1, "12", 2, 0, I::kType, " ", "12", 2, 0},
      {"dot refused", 1, "12", 2, 0, I::kType, ".", "12", 2, 0},
      {"at sign refused (the code before A)", 1, "12", 2, 0, I::kType, "@", "12", 2, 0},
      {"bracket refused (the code after Z)", 1, "12", 2, 0, I::kType, "[", "12", 2, 0},
      {"backquote refused (the code before a)", 1, "12", 2, 0, I::kType, "`", "12", 2, 0},
      {"brace refused (the code after z)", 1, "12", 2, 0, I::kType, "{", "12", 2, 0},
      {"Ctrl+A refused", 1, "12", 2, 0, I::kType, "\x01", "12", 2, 0},
      {"Ctrl+V refused", 1, "12", 2, 0, I::kType, "\x16", "12", 2, 0},
      {"cpf: letter refused", 0, "123", 3, 0, I::kType, "A", "123", 3, 0},
      {"cpf: small letter refused", 0, "123", 3, 0, I::kType, "a", "123", 3, 0},
      {"cpf: pasted small letters stay", 0, "", 0, 0, I::kPaste, "abc", "abc", 3, 1},
      {"no kind: letter refused", -1, "12", 2, 0, I::kType, "a", "12", 2, 0},
      {"no kind: pasted small letters stay", -1, "", 0, 0, I::kPaste, "ab", "ab", 2, 1},
  };
  return rows;
}
