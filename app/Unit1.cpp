/*
 * Passes the number field's events on to the entry functions and acts on what they decide. A
 * change goes to LiveFormat, which receives the form itself as a NumberEntry and so can reach the
 * controls through the private overrides at the end. A key goes to TypingFilter, and leaving the
 * field goes to ValidateOnExit. All three work with the numbers of mode_, so a mode set by SetMode
 * counts from the next event on.
 */
#include "app/Unit1.h"

#include "entry/exit_validation.h"
#include "entry/mascara.h"
#include "platform/runtime/exceptions.h"
#include "platform/widgets/application.h"

TForm1* Form1 = nullptr;

const QString TForm1::kLayout = QStringLiteral(CPFCNPJ_LAYOUT);

namespace {

// `text` of the mode, or `layout`'s where the mode says nothing.
QString ModeText(const char* text, const QString& layout) {
  return text != nullptr ? QString::fromUtf8(text) : layout;
}

}  // namespace

TForm1::TForm1(const QString& layout) {
  ReadLayout(layout);
  Edit1 = Control<TEdit>("Edit1");
  RadioGroup1 = Control<TRadioGroup>("RadioGroup1");
  Edit2 = Control<TEdit>("Edit2");
  layout_caption_ = windowTitle();
  layout_edit1_description_ = Edit1->accessibleDescription();
  for (const QRadioButton* item : RadioGroup1->Items())
    layout_item_descriptions_ << item->accessibleDescription();
}

void TForm1::SetMode(const EntryMode& mode) {
  mode_ = &mode;
  // Starts from the caption saved in the constructor, not from the current title, so a second call
  // replaces the suffix instead of adding another.
  setWindowTitle(layout_caption_ + ModeText(mode.caption_suffix, QString()));
  Edit1->setAccessibleDescription(ModeText(mode.edit1_description, layout_edit1_description_));
  const QList<QRadioButton*>& items = RadioGroup1->Items();
  for (std::size_t kind = 0;
       kind < mode.item_descriptions.size() && kind < std::size_t(items.size()); ++kind)
    items[kind]->setAccessibleDescription(
        ModeText(mode.item_descriptions[kind], layout_item_descriptions_[kind]));
}

void TForm1::Edit1Change(QObject*) { LiveFormat(*this); }

void TForm1::Edit1KeyPress(QObject*, char& Key) {
  TypingFilter(Key, Numbers().AlphabetOf(ItemIndex()));
}

std::string TForm1::Mascara(std::string text, std::string mask) {
  // The leading :: picks the free function; without it the method would call itself without end.
  return ::Mascara(std::move(text), std::move(mask));
}

void TForm1::Edit1Exit(QObject*) {
  const ExitOutcome outcome = ValidateOnExit(Edit1->Text(), RadioGroup1->ItemIndex(), Numbers());
  if (outcome.Action == ExitAction::NoAction) return;
  Application->MessageBox(outcome.MessageText);
  // The other outcomes that show a message leave the text and the focus alone.
  if (outcome.Action == ExitAction::ReportAndReset) {
    Edit1->Clear();
    Edit1->SetFocus();
  }
}

std::string TForm1::Text() const { return Edit1->Text(); }

void TForm1::WriteText(const std::string& value) { Edit1->SetText(value); }

void TForm1::SetCaret(std::size_t position) { Edit1->SetCaret(position); }

PersonKind TForm1::ItemIndex() const { return RadioGroup1->ItemIndex(); }

RegistryNumbers TForm1::Numbers() const { return mode_->numbers; }
