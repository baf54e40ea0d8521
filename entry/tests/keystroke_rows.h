/*
 * Supplies two lists of field edits with the results expected when the typing filter, the field's
 * write and the live formatting act together. A typed character has to get through the filter, the
 * edit then changes the text, and the change event formats it, which may write and so raise the
 * event again. The first list holds under either set of registry numbers. The second needs
 * kWithAlphanumericCnpj, since the numeric CNPJ would refuse its typed letters and leave pasted
 * ones as they are. Rows do not build on one another: each carries its own starting state.
 */
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "entry/person_kind.h"
#include "entry/registry_number.h"

// The number field's edits as a table that runs on every edit box that
// offers the field's behaviour: the in-memory field (memory_field.h) and the
// real window's TEdit. A row starts from `before` with the caret `caret`
// characters in and `selection` characters selected after it, applies one
// input, and gives the text, the caret and the number of change-event runs
// (nested runs included) that follow.
struct KeystrokeRow {
  // What is done to the field.
  enum class Input {
    // The one input that TypingFilter can refuse. A refused character must leave text, caret and
    // selection alone and raise no change event, hence the zero runs in those rows. Code 8 typed
    // this way is let through and has to act as Backspace does: "123.4" becomes "123." in one run,
    // just as in the kBackspace row with the same start.
    kType,  // types the character `chars` (one Windows-1252 code; 1 to 26 are Ctrl+A to Ctrl+Z)
    // Removes the character before the caret, and formatting may put it straight back. In
    // "123.456.789-01" with the caret at 4 the first dot goes, the mask inserts it again in front
    // of the 4, and the text ends as it began, but with two runs and the caret moved to 14.
    kBackspace,  // presses Backspace
    // Removes the character after the caret, so caret 4 here gives the same result as Backspace
    // from caret 5. At the end of the text there is nothing to remove, and the row expects no
    // change event at all.
    kDelete,     // presses Delete, which types no character
    // The way characters outside the alphabet get into the field. Formatting does not throw them
    // out: under the CPF "abc" stays "abc", because the pass deletes a non-digit at a place only
    // while the text is one longer than the mask, 15 characters for the CPF. In "123a4" the "a"
    // sits where the dot belongs and is kept, as the mask inserts punctuation only in front of a
    // digit.
    kPaste,      // pastes `chars`, which passes no filter
    // Exercises the rule that the comparison comes before the cut. Writing "123.4" over itself
    // raises nothing. Writing "123.4", a zero byte and "9" differs from the current text, so it is
    // stored, cut back to "123.4", and still counts as a change: one run, with the caret sent from
    // 2 to the end.
    kWrite,      // the program writes `chars` as the whole text (WriteText, TEdit::SetText)
  };

  // The only field without a default value; a row that left it out would hold a null pointer here.
  const char* tag;
  // Decides the mask and the alphabet for the whole row. It need not match `before`: some rows
  // hold a CNPJ text under the CPF kind or the reverse, as happens when the selection changes
  // after typing. A value without a number makes LiveFormat return at once.
  PersonKind kind = kNoKind;
  // Has to be in the field as it stands, neither formatted nor counted in `runs`. The rows
  // starting from "1234567890123" under the CPF depend on it: formatted beforehand, that text
  // would already be "123.456.789-01" and the three expected runs could not occur.
  std::string before{};
  // Counted from 0, the position in front of the first character, and it includes punctuation: 4
  // in "123.456.789-01" lies between the first dot and the 4.
  std::size_t caret = 0;
  // A typed character that is accepted replaces the selection as a single change. With caret 4 and
  // one character selected, typing 9 turns 456 into 956 in one run; a separate event for the
  // removal would make it more. Caret plus selection must stay within `before`.
  std::size_t selection = 0;
  Input input = Input::kType;
  // For kType it must hold exactly one character. It is a string rather than a pointer so that a
  // zero byte can be part of it; the row that writes one passes the length, 7, because
  // construction from a bare literal would stop at that byte and leave "123.4".
  std::string chars{};  // empty for kBackspace and kDelete
  // The text once the nested runs have settled, which is not always a well-formed number. Removing
  // the 4 from "123.456.789-01" leaves "123.56.789-01"; the pass keeps the old dot at the third
  // place of that group, then inserts another in front of the 7, giving "123.56..789-01". A second
  // pass changes nothing, so that is the result.
  std::string after{};
  // With a kind that has a number, any change sends the caret to the end, so it equals the length
  // of `after` even for an edit in the middle. Without one it stays where the edit left it: typing
  // 9 at 1 in "12" gives 2. Where a refused key leaves a selection standing, this is the start of
  // the selection.
  std::size_t caret_after = 0;
  int runs = 0;
};

// A person kind that is none of the radio group's items.
inline constexpr PersonKind kUnknownKind = 2;

// The window's numbers with the registry's alphanumeric CNPJ, as the
// --cnpj-alfanumerico mode gives them.
inline constexpr RegistryNumbers kWithAlphanumericCnpj{.fisica = &kCpf,
                                                       .juridica = &kAlphanumericCnpj};

// The table is built on the first call and shared by later ones, so the reference stays valid
// while the program runs. Designated initialisers must follow the order of the struct's fields;
// moving a field there means reordering the rows. Several rows show how digits beyond the mask are
// lost: fifteen pasted under the CPF fill its 14 positions, the next digit gets an end character
// in front of it, and the write cuts there, leaving "123.456.789-01" after two runs.
inline const std::vector<KeystrokeRow>& KeystrokeRows() {
  using I = KeystrokeRow::Input;
  // clang-format off
  static const std::vector<KeystrokeRow> rows = {
      {.tag = "first digit", .kind = kFisica, .before = "", .caret = 0,
       .input = I::kType, .chars = "1", .after = "1", .caret_after = 1, .runs = 1},
      {.tag = "dot with the fourth digit", .kind = kFisica, .before = "123", .caret = 3,
       .input = I::kType, .chars = "4", .after = "123.4", .caret_after = 5, .runs = 2},
      {.tag = "second dot", .kind = kFisica, .before = "123.456", .caret = 7,
       .input = I::kType, .chars = "7", .after = "123.456.7", .caret_after = 9, .runs = 2},
      {.tag = "dash", .kind = kFisica, .before = "123.456.789", .caret = 11,
       .input = I::kType, .chars = "0", .after = "123.456.789-0", .caret_after = 13, .runs = 2},
      {.tag = "last cpf digit", .kind = kFisica, .before = "123.456.789-0", .caret = 13,
       .input = I::kType, .chars = "1", .after = "123.456.789-01", .caret_after = 14, .runs = 1},
      {.tag = "digit past the cpf mask", .kind = kFisica, .before = "123.456.789-01", .caret = 14,
       .input = I::kType, .chars = "2", .after = "123.456.789-01", .caret_after = 14, .runs = 2},
      {.tag = "backspace at the end", .kind = kFisica, .before = "123.4", .caret = 5,
       .input = I::kBackspace, .after = "123.", .caret_after = 4, .runs = 1},
      {.tag = "backspace over punctuation", .kind = kFisica, .before = "123.456.789-01", .caret = 4,
       .input = I::kBackspace, .after = "123.456.789-01", .caret_after = 14, .runs = 2},
      {.tag = "backspace over a digit inside", .kind = kFisica, .before = "123.456.789-01", .caret = 5,
       .input = I::kBackspace, .after = "123.56..789-01", .caret_after = 14, .runs = 2},
      {.tag = "backspace empties", .kind = kFisica, .before = "1", .caret = 1,
       .input = I::kBackspace, .after = "", .caret_after = 0, .runs = 1},
      {.tag = "chain of four", .kind = kFisica, .before = "123.456.789-01", .caret = 4,
       .input = I::kType, .chars = "9", .after = "123.945.67--89-", .caret_after = 15, .runs = 4},
      {.tag = "digit before the first dot", .kind = kFisica, .before = "123.456.789-01", .caret = 3,
       .input = I::kType, .chars = "9", .after = "123.9.4.56.-78", .caret_after = 14, .runs = 2},
      {.tag = "digit at the start", .kind = kFisica, .before = "123.456.789-01", .caret = 0,
       .input = I::kType, .chars = "9", .after = "912.3.4.56.-78", .caret_after = 14, .runs = 2},
      {.tag = "chain of three", .kind = kFisica, .before = "123.456.78", .caret = 4,
       .input = I::kType, .chars = "9", .after = "123.945.6.7-8", .caret_after = 13, .runs = 3},
      {.tag = "replace a selected digit", .kind = kFisica, .before = "123.456.789-01", .caret = 4, .selection = 1,
       .input = I::kType, .chars = "9", .after = "123.956.789-01", .caret_after = 14, .runs = 1},
      {.tag = "replace everything", .kind = kFisica, .before = "123.456.789-01", .caret = 0, .selection = 14,
       .input = I::kType, .chars = "9", .after = "9", .caret_after = 1, .runs = 1},
      {.tag = "letter refused", .kind = kFisica, .before = "123", .caret = 3,
       .input = I::kType, .chars = "a", .after = "123", .caret_after = 3, .runs = 0},
      {.tag = "no kind: as typed", .kind = kNoKind, .before = "1234567890123", .caret = 13,
       .input = I::kType, .chars = "4", .after = "12345678901234", .caret_after = 14, .runs = 1},
      {.tag = "digits typed with no kind, formatted at the next digit", .kind = kFisica, .before = "1234567890123", .caret = 13,
       .input = I::kType, .chars = "4", .after = "123.456.789-01", .caret_after = 14, .runs = 3},
      {.tag = "digits typed with no kind, formatted at the next backspace", .kind = kFisica, .before = "1234567890123", .caret = 13,
       .input = I::kBackspace, .after = "123.456.789-01", .caret_after = 14, .runs = 3},
      {.tag = "cnpj text under the cpf kind", .kind = kFisica, .before = "12.345.678/9012-34", .caret = 18,
       .input = I::kBackspace, .after = "12..345.678/90", .caret_after = 14, .runs = 2},
      {.tag = "paste of fifteen digits", .kind = kFisica, .before = "", .caret = 0,
       .input = I::kPaste, .chars = "123456789012345", .after = "123.456.789-01", .caret_after = 14, .runs = 2},
      {.tag = "paste of letters", .kind = kFisica, .before = "", .caret = 0,
       .input = I::kPaste, .chars = "abc", .after = "abc", .caret_after = 3, .runs = 1},
      {.tag = "cnpj first dot", .kind = kJuridica, .before = "12", .caret = 2,
       .input = I::kType, .chars = "3", .after = "12.3", .caret_after = 4, .runs = 2},
      {.tag = "cnpj second dot", .kind = kJuridica, .before = "12.345", .caret = 6,
       .input = I::kType, .chars = "6", .after = "12.345.6", .caret_after = 8, .runs = 2},
      {.tag = "cnpj slash", .kind = kJuridica, .before = "12.345.678", .caret = 10,
       .input = I::kType, .chars = "9", .after = "12.345.678/9", .caret_after = 12, .runs = 2},
      {.tag = "cnpj dash", .kind = kJuridica, .before = "12.345.678/9012", .caret = 15,
       .input = I::kType, .chars = "3", .after = "12.345.678/9012-3", .caret_after = 17, .runs = 2},
      {.tag = "digit past the cnpj mask", .kind = kJuridica, .before = "12.345.678/9012-34", .caret = 18,
       .input = I::kType, .chars = "5", .after = "12.345.678/9012-34", .caret_after = 18, .runs = 2},
      {.tag = "backspace over the slash", .kind = kJuridica, .before = "12.345.678/9012-34", .caret = 11,
       .input = I::kBackspace, .after = "12.345.678/9012-34", .caret_after = 18, .runs = 2},
      {.tag = "cnpj digit after two", .kind = kJuridica, .before = "12.345.678/9012-34", .caret = 2,
       .input = I::kType, .chars = "9", .after = "12.9.3.45./678/-90", .caret_after = 18, .runs = 2},
      {.tag = "cnpj digit after the first dot", .kind = kJuridica, .before = "12.345.678/9012-34", .caret = 3,
       .input = I::kType, .chars = "9", .after = "12.934.5.6/78/9-01", .caret_after = 18, .runs = 2},
      {.tag = "cpf text under the cnpj kind", .kind = kJuridica, .before = "123.456.789-01", .caret = 14,
       .input = I::kType, .chars = "2", .after = "12.34..56//789--01", .caret_after = 18, .runs = 4},
      {.tag = "paste of fourteen digits", .kind = kJuridica, .before = "", .caret = 0,
       .input = I::kPaste, .chars = "12345678901234", .after = "12.345.678/9012-34", .caret_after = 18, .runs = 3},
      // Beyond the table above: no kind leaves the caret where the edit put
      // it; a letter pasted into a formatted text is formatted like any
      // other text; Delete is not filtered; refused characters leave a
      // selection alone.
      {.tag = "no kind: caret stays", .kind = kNoKind, .before = "12", .caret = 1,
       .input = I::kType, .chars = "9", .after = "192", .caret_after = 2, .runs = 1},
      {.tag = "unknown kind: caret stays", .kind = kUnknownKind, .before = "12", .caret = 1,
       .input = I::kType, .chars = "9", .after = "192", .caret_after = 2, .runs = 1},
      {.tag = "paste of a letter and a digit", .kind = kFisica, .before = "123", .caret = 3,
       .input = I::kPaste, .chars = "a4", .after = "123a4", .caret_after = 5, .runs = 1},
      {.tag = "Delete inside", .kind = kFisica, .before = "123.456.789-01", .caret = 4,
       .input = I::kDelete, .after = "123.56..789-01", .caret_after = 14, .runs = 2},
      {.tag = "Delete at the end", .kind = kFisica, .before = "123.4", .caret = 5,
       .input = I::kDelete, .after = "123.4", .caret_after = 5, .runs = 0},
      {.tag = "letter refused, selection kept", .kind = kFisica, .before = "123", .caret = 1, .selection = 1,
       .input = I::kType, .chars = "a", .after = "123", .caret_after = 1, .runs = 0},
      {.tag = "dot refused", .kind = kFisica, .before = "123", .caret = 3,
       .input = I::kType, .chars = ".", .after = "123", .caret_after = 3, .runs = 0},
      {.tag = "blank refused", .kind = kFisica, .before = "123", .caret = 3,
       .input = I::kType, .chars = " ", .after = "123", .caret_after = 3, .runs = 0},
      {.tag = "ordinal refused", .kind = kFisica, .before = "123", .caret = 3,
       .input = I::kType, .chars = "\xBA", .after = "123", .caret_after = 3, .runs = 0},
      {.tag = "Enter refused", .kind = kFisica, .before = "123", .caret = 3,
       .input = I::kType, .chars = "\r", .after = "123", .caret_after = 3, .runs = 0},
      {.tag = "Escape refused", .kind = kFisica, .before = "123", .caret = 3,
       .input = I::kType, .chars = "\x1B", .after = "123", .caret_after = 3, .runs = 0},
      {.tag = "Ctrl+A refused", .kind = kFisica, .before = "123", .caret = 1,
       .input = I::kType, .chars = "\x01", .after = "123", .caret_after = 1, .runs = 0},
      {.tag = "Ctrl+C refused", .kind = kFisica, .before = "123", .caret = 0, .selection = 3,
       .input = I::kType, .chars = "\x03", .after = "123", .caret_after = 0, .runs = 0},
      {.tag = "Ctrl+V refused", .kind = kFisica, .before = "123", .caret = 3,
       .input = I::kType, .chars = "\x16", .after = "123", .caret_after = 3, .runs = 0},
      {.tag = "Ctrl+X refused", .kind = kFisica, .before = "123", .caret = 0, .selection = 3,
       .input = I::kType, .chars = "\x18", .after = "123", .caret_after = 0, .runs = 0},
      {.tag = "Ctrl+Z refused", .kind = kFisica, .before = "123", .caret = 3,
       .input = I::kType, .chars = "\x1A", .after = "123", .caret_after = 3, .runs = 0},
      {.tag = "Ctrl+H is a backspace", .kind = kFisica, .before = "123.4", .caret = 5,
       .input = I::kType, .chars = "\b", .after = "123.", .caret_after = 4, .runs = 1},
      // The program's own writes: an equal text changes nothing, not even
      // the caret (no kind, so that a change event raised by mistake is
      // counted once instead of running the formatting on itself for ever);
      // one that only the cut at its end character makes equal still is a
      // change.
      {.tag = "write of an equal text", .kind = kNoKind, .before = "123.4", .caret = 2,
       .input = I::kWrite, .chars = "123.4", .after = "123.4", .caret_after = 2, .runs = 0},
      {.tag = "write equal once cut at the end character", .kind = kFisica, .before = "123.4", .caret = 2,
       .input = I::kWrite, .chars = std::string("123.4\0" "9", 7), .after = "123.4", .caret_after = 5, .runs = 1},
  };
  // clang-format on
  return rows;
}

// Edits under the registry's alphanumeric CNPJ (kWithAlphanumericCnpj): the
// rows above give the same there, and these show what only that alphabet
// changes. JURIDICA takes "A" to "Z" as digits, a small letter typed or
// pasted stands as its capital, anything else is refused as before; FISICA
// and no kind are as above.
inline const std::vector<KeystrokeRow>& AlphanumericCnpjRows() {
  using I = KeystrokeRow::Input;
  // clang-format off
  static const std::vector<KeystrokeRow> rows = {
      {.tag = "capital first", .kind = kJuridica, .before = "", .caret = 0,
       .input = I::kType, .chars = "A", .after = "A", .caret_after = 1, .runs = 1},
      {.tag = "small letter typed as its capital", .kind = kJuridica, .before = "", .caret = 0,
       .input = I::kType, .chars = "a", .after = "A", .caret_after = 1, .runs = 1},
      {.tag = "dot with a capital", .kind = kJuridica, .before = "12", .caret = 2,
       .input = I::kType, .chars = "A", .after = "12.A", .caret_after = 4, .runs = 2},
      {.tag = "dot with a small letter", .kind = kJuridica, .before = "12", .caret = 2,
       .input = I::kType, .chars = "a", .after = "12.A", .caret_after = 4, .runs = 2},
      {.tag = "slash with a letter", .kind = kJuridica, .before = "12.ABC.345", .caret = 10,
       .input = I::kType, .chars = "z", .after = "12.ABC.345/Z", .caret_after = 12, .runs = 2},
      {.tag = "dash after letters", .kind = kJuridica, .before = "12.ABC.345/01DE", .caret = 15,
       .input = I::kType, .chars = "3", .after = "12.ABC.345/01DE-3", .caret_after = 17, .runs = 2},
      {.tag = "registry example complete", .kind = kJuridica, .before = "12.ABC.345/01DE-3", .caret = 17,
       .input = I::kType, .chars = "5", .after = "12.ABC.345/01DE-35", .caret_after = 18, .runs = 1},
      {.tag = "letter past the mask", .kind = kJuridica, .before = "12.ABC.345/01DE-35", .caret = 18,
       .input = I::kType, .chars = "Q", .after = "12.ABC.345/01DE-35", .caret_after = 18, .runs = 2},
      {.tag = "letter inside shifts like a digit", .kind = kJuridica, .before = "12.ABC.345/01DE-35", .caret = 3,
       .input = I::kType, .chars = "x", .after = "12.XAB.C.3/45/0-1D", .caret_after = 18, .runs = 2},
      {.tag = "backspace over the slash puts it back", .kind = kJuridica, .before = "12.ABC.345/01DE-35", .caret = 11,
       .input = I::kBackspace, .after = "12.ABC.345/01DE-35", .caret_after = 18, .runs = 2},
      {.tag = "paste of small letters", .kind = kJuridica, .before = "", .caret = 0,
       .input = I::kPaste, .chars = "12abc34501de35", .after = "12.ABC.345/01DE-35", .caret_after = 18, .runs = 3},
      {.tag = "paste of the formatted example in small letters", .kind = kJuridica, .before = "", .caret = 0,
       .input = I::kPaste, .chars = "12.abc.345/01de-35", .after = "12.ABC.345/01DE-35", .caret_after = 18, .runs = 2},
      {.tag = "paste of letters past the mask", .kind = kJuridica, .before = "", .caret = 0,
       .input = I::kPaste, .chars = "ABCDEFGHIJKLMNOP", .after = "AB.CDE.FGH/IJKL-MN", .caret_after = 18, .runs = 3},
      {.tag = "digits alone as in the numeric rule", .kind = kJuridica, .before = "", .caret = 0,
       .input = I::kPaste, .chars = "12345678901234", .after = "12.345.678/9012-34", .caret_after = 18, .runs = 3},
      {.tag = "accented letter refused", .kind = kJuridica, .before = "12", .caret = 2,
       .input = I::kType, .chars = "\xE1", .after = "12", .caret_after = 2, .runs = 0},
      {.tag = "capital C cedilla refused", .kind = kJuridica, .before = "12", .caret = 2,
       .input = I::kType, .chars = "\xC7", .after = "12", .caret_after = 2, .runs = 0},
      {.tag = "small c cedilla refused", .kind = kJuridica, .before = "12", .caret = 2,
       .input = I::kType, .chars = "\xE7", .after = "12", .caret_after = 2, .runs = 0},
      {.tag = "blank refused", .kind = kJuridica, .before = "12", .caret = 2,
       .input = I::kType, .chars = " ", .after = "12", .caret_after = 2, .runs = 0},
      {.tag = "dot refused", .kind = kJuridica, .before = "12", .caret = 2,
       .input = I::kType, .chars = ".", .after = "12", .caret_after = 2, .runs = 0},
      {.tag = "at sign refused (the code before A)", .kind = kJuridica, .before = "12", .caret = 2,
       .input = I::kType, .chars = "@", .after = "12", .caret_after = 2, .runs = 0},
      {.tag = "bracket refused (the code after Z)", .kind = kJuridica, .before = "12", .caret = 2,
       .input = I::kType, .chars = "[", .after = "12", .caret_after = 2, .runs = 0},
      {.tag = "backquote refused (the code before a)", .kind = kJuridica, .before = "12", .caret = 2,
       .input = I::kType, .chars = "`", .after = "12", .caret_after = 2, .runs = 0},
      {.tag = "brace refused (the code after z)", .kind = kJuridica, .before = "12", .caret = 2,
       .input = I::kType, .chars = "{", .after = "12", .caret_after = 2, .runs = 0},
      {.tag = "Ctrl+A refused", .kind = kJuridica, .before = "12", .caret = 2,
       .input = I::kType, .chars = "\x01", .after = "12", .caret_after = 2, .runs = 0},
      {.tag = "Ctrl+V refused", .kind = kJuridica, .before = "12", .caret = 2,
       .input = I::kType, .chars = "\x16", .after = "12", .caret_after = 2, .runs = 0},
      {.tag = "cpf: letter refused", .kind = kFisica, .before = "123", .caret = 3,
       .input = I::kType, .chars = "A", .after = "123", .caret_after = 3, .runs = 0},
      {.tag = "cpf: small letter refused", .kind = kFisica, .before = "123", .caret = 3,
       .input = I::kType, .chars = "a", .after = "123", .caret_after = 3, .runs = 0},
      {.tag = "cpf: pasted small letters stay", .kind = kFisica, .before = "", .caret = 0,
       .input = I::kPaste, .chars = "abc", .after = "abc", .caret_after = 3, .runs = 1},
      {.tag = "no kind: letter refused", .kind = kNoKind, .before = "12", .caret = 2,
       .input = I::kType, .chars = "a", .after = "12", .caret_after = 2, .runs = 0},
      {.tag = "no kind: pasted small letters stay", .kind = kNoKind, .before = "", .caret = 0,
       .input = I::kPaste, .chars = "ab", .after = "ab", .caret_after = 2, .runs = 1},
  };
  // clang-format on
  return rows;
}
