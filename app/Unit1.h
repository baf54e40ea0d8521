#pragma once

#include <QObject>
#include <QString>

#include <string>

#include "entry/live_format.h"
#include "platform/widgets/edit.h"
#include "platform/widgets/forms.h"
#include "platform/widgets/radio_group.h"

// The main window: the person-kind selector, the number field and a second
// edit box. Its layout (Unit1.json) binds the number field's events to the
// handlers below by name.
class TForm1 : public TForm, private NumberEntry {
  Q_OBJECT

 public:
  // Builds the window from `layout`; throws EReadError when it cannot, or
  // when it lacks one of the three controls.
  explicit TForm1(const QString& layout = kLayout);

  TEdit* Edit1 = nullptr;
  TRadioGroup* RadioGroup1 = nullptr;
  TEdit* Edit2 = nullptr;

  static const QString kLayout;

  // The characters a CNPJ's base places may hold (kDigits at start). With
  // kDigitsAndCapitals the window takes the registry's alphanumeric CNPJ:
  // its caption says so, and the handlers read the alphabet at every event.
  void SetCnpjAlphabet(Alphabet alphabet);

 public slots:
  void Edit1Change(QObject* Sender);
  void Edit1KeyPress(QObject* Sender, char& Key);
  std::string Mascara(std::string text, std::string mask);
  void Edit1Exit(QObject* Sender);

 private:
  std::string Text() const override;
  void WriteText(const std::string& value) override;
  void SetCaret(std::size_t position) override;
  PersonKind ItemIndex() const override;
  Alphabet CnpjAlphabet() const override;
  [[nodiscard]] QRadioButton* CnpjItem() const;

  // What the layout says, for SetCnpjAlphabet to say more and to go back to.
  QString layout_caption_;
  QString layout_edit1_description_;
  QString layout_cnpj_item_description_;
  Alphabet cnpj_alphabet_ = Alphabet::kDigits;
};

extern TForm1* Form1;
