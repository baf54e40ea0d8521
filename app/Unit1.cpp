/*
 * Ties the form's controls to the entry code. The change, key-press and exit handlers pass this
 * window, or values read from it, to LiveFormat, TypingFilter and ValidateOnExit, and the
 * overrides at the end give LiveFormat its access to the controls. The alphabet set by
 * SetCnpjAlphabet is the state the handlers share.
 */
#include "app/Unit1.h"

#include "entry/exit_validation.h"
#include "entry/mascara.h"
#include "platform/runtime/exceptions.h"
#include "platform/widgets/application.h"

TForm1* Form1 = nullptr;

const QString TForm1::kLayout = QStringLiteral(CPFCNPJ_LAYOUT);

namespace {

const QString kAlphanumericCaption = QStringLiteral(" (CNPJ alfanumérico)");
const QString kAlphanumericEdit1Description = QStringLiteral(
    "Digite só os algarismos e, num CNPJ, também as letras: a pontuação entra sozinha. "
    "O número é conferido quando o foco sai do campo.");
const QString kAlphanumericCnpjItemDescription = QStringLiteral(
    "O número é um CNPJ, de 14 caracteres: letras ou algarismos, e os dois últimos algarismos.");

}  // namespace

TForm1::TForm1(const QString& layout) {
  ReadLayout(layout);
  Edit1 = Control<TEdit>("Edit1");
  RadioGroup1 = Control<TRadioGroup>("RadioGroup1");
  Edit2 = Control<TEdit>("Edit2");
  // Copied before anything changes them: SetCnpjAlphabet builds on these copies, so asking twice
  // for the capitals adds the caption's suffix once.
  layout_caption_ = windowTitle();
  layout_edit1_description_ = Edit1->accessibleDescription();
  if (QRadioButton* item = CnpjItem()) layout_cnpj_item_description_ = item->accessibleDescription();
}

QRadioButton* TForm1::CnpjItem() const {
  const QList<QRadioButton*>& items = RadioGroup1->Items();
  // A group with too few items gives null, which both callers test for.
  return items.size() > kJuridica ? items[kJuridica] : nullptr;
}

void TForm1::SetCnpjAlphabet(Alphabet alphabet) {
  cnpj_alphabet_ = alphabet;
  const bool alphanumeric = alphabet == Alphabet::kDigitsAndCapitals;
  setWindowTitle(alphanumeric ? layout_caption_ + kAlphanumericCaption : layout_caption_);
  Edit1->setAccessibleDescription(alphanumeric ? kAlphanumericEdit1Description : layout_edit1_description_);
  if (QRadioButton* item = CnpjItem())
    item->setAccessibleDescription(alphanumeric ? kAlphanumericCnpjItemDescription : layout_cnpj_item_description_);
}

void TForm1::Edit1Change(QObject*) { LiveFormat(*this); }

void TForm1::Edit1KeyPress(QObject*, char& Key) {
  // The alphabet is worked out at each key, so a newly chosen kind applies from the next one.
  TypingFilter(Key, AlphabetFor(ItemIndex(), CnpjAlphabet()));
}

std::string TForm1::Mascara(std::string text, std::string mask) {
  // Without the leading :: the member would call itself without end.
  return ::Mascara(std::move(text), std::move(mask));
}

void TForm1::Edit1Exit(QObject*) {
  const ExitOutcome outcome = ValidateOnExit(Edit1->Text(), RadioGroup1->ItemIndex(), CnpjAlphabet());
  if (outcome.Action == ExitAction::NoAction) return;
  Application->MessageBox(outcome.MessageText);
  // With FISICA, "123.456.789-0" is reported, cleared and focused again; "123.456.789-00" is
  // reported but stays.
  if (outcome.Action == ExitAction::ReportAndReset) {
    Edit1->Clear();
    Edit1->SetFocus();
  }
}

std::string TForm1::Text() const { return Edit1->Text(); }

void TForm1::WriteText(const std::string& value) { Edit1->SetText(value); }

void TForm1::SetCaret(std::size_t position) { Edit1->SetCaret(position); }

PersonKind TForm1::ItemIndex() const { return RadioGroup1->ItemIndex(); }

Alphabet TForm1::CnpjAlphabet() const { return cnpj_alphabet_; }
