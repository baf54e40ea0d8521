#pragma once

#include <algorithm>
#include <string>
#include <vector>

#include "entry/live_format.h"
#include "entry/tests/keystroke_rows.h"
#include "platform/runtime/exceptions.h"
#include "platform/runtime/text.h"

// An edit box and a radio group in memory, with the number field's handlers
// attached: a typed character goes through TypingFilter and then in at the
// caret, replacing a selection; every change of the text runs LiveFormat.
// Records the text each change event saw.
class MemoryField : public NumberEntry {
 public:
  std::string text;
  std::size_t caret = 0;
  std::size_t selection = 0;  // characters selected after the caret
  PersonKind kind = kNoKind;
  RegistryNumbers numbers = kCpfAndCnpj;
  std::vector<std::string> changes;  // the text at each change event

  std::string Text() const override { return text; }

  void WriteText(const std::string& value) override {
    if (value == text) return;
    text = UpToEndChar(value);
    caret = text.size();
    selection = 0;
    Changed();
  }

  void SetCaret(std::size_t position) override {
    caret = std::min(position, text.size());
    selection = 0;
  }

  PersonKind ItemIndex() const override { return kind; }

  RegistryNumbers Numbers() const override { return numbers; }

  // A typed character; false when the filter refused it. What goes in is the
  // character as the filter left it.
  bool Type(char key) {
    try {
      TypingFilter(key, numbers.AlphabetOf(kind));
    } catch (const EAbort&) {
      return false;
    }
    if (key == kBackspace) {
      Backspace();
    } else {
      Replace(std::string(1, key));
    }
    return true;
  }

  void Backspace() {
    if (selection == 0 && caret == 0) return;
    if (selection == 0) {
      --caret;
      selection = 1;
    }
    Replace("");
  }

  void Delete() {
    if (selection == 0 && caret == text.size()) return;
    if (selection == 0) selection = 1;
    Replace("");
  }

  // Starts from the row's text, caret, selection and kind, and applies its
  // input; the numbers are the field's own.
  void Apply(const KeystrokeRow& row) {
    kind = row.kind;
    text = row.before;
    caret = row.caret;
    selection = row.selection;
    changes.clear();
    switch (row.input) {
      case KeystrokeRow::Input::kType:
        Type(row.chars.at(0));
        break;
      case KeystrokeRow::Input::kBackspace:
        Type(kBackspace);
        break;
      case KeystrokeRow::Input::kDelete:
        Delete();
        break;
      case KeystrokeRow::Input::kPaste:
        Paste(row.chars);
        break;
      case KeystrokeRow::Input::kWrite:
        WriteText(row.chars);
        break;
    }
  }

  // Paste is not filtered; like the real box it takes the clipboard text up
  // to its first end character.
  void Paste(const std::string& clip) { Replace(UpToEndChar(clip)); }

 private:
  void Replace(const std::string& inserted) {
    // Erase and insert rather than replace(), on which GCC 12 warns for
    // nothing (-Wrestrict) in a fortified build.
    text.erase(caret, selection);
    text.insert(caret, inserted);
    caret += inserted.size();
    selection = 0;
    Changed();
  }

  void Changed() {
    changes.push_back(text);
    LiveFormat(*this);
  }
};
