#pragma once

#include <QObject>
#include <QString>

#include <string>

#include "app/entry_modes.h"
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

  // The way the window takes numbers (kNumericMode at start): the handlers
  // read its numbers at every event, and the caption and the accessible
  // descriptions say what the mode says, or what the layout says where the
  // mode says nothing.
  void SetMode(const EntryMode& mode);

 public slots:
  void Edit1Change(QObject* Sender);
  void Edit1KeyPress(QObject* Sender, char& Key);
  // The mask pass with the digit test alone, whatever the window's mode:
  // published as the pass of digits, it ignores the alphabet. The field's
  // own formatting does not come through here (LiveFormat lays the alphabet
  // of the kind's number).
  std::string Mascara(std::string text, std::string mask);
  void Edit1Exit(QObject* Sender);

 private:
  std::string Text() const override;
  void WriteText(const std::string& value) override;
  void SetCaret(std::size_t position) override;
  PersonKind ItemIndex() const override;
  RegistryNumbers Numbers() const override;

  // What the layout says, for SetMode to say more and to go back to.
  QString layout_caption_;
  QString layout_edit1_description_;
  QStringList layout_item_descriptions_;
  const EntryMode* mode_ = &kNumericMode;
};

extern TForm1* Form1;
