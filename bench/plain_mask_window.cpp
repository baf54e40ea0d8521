// The program's window written plainly in Qt 6, with the number field's
// behaviour in plain code: a QLineEdit that drops typed characters other
// than the digits, and a textChanged slot that lays the kind's mask over
// the text, writes it back (which runs the slot again, nested, as long as
// the text changes) and puts the caret at the end. No layout file, no
// handlers bound by name, no Windows-1252 text. The peer that
// bench/keystroke_cost.py holds the program's cost of a keystroke against.
#include <QApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QRadioButton>
#include <QWidget>

namespace {

// A digit place of the mask, and the character read past a mask's end.
constexpr char16_t kPlace = u'9';
constexpr char16_t kEnd = u'\0';

bool IsDigit(QChar c) { return c >= u'0' && c <= u'9'; }

// The mask pass, in place: a "9" over a non-digit deletes it while the text
// is one longer than the mask; any other mask character over a digit is
// inserted in front of it; past the mask's end the mask reads as the end
// character. The text is then cut at its first end character.
QString Masked(QString text, const QString& mask) {
  const qsizetype n = text.size();
  for (qsizetype i = 0; i < n; ++i) {
    const QChar m = i < mask.size() ? mask[i] : QChar(kEnd);
    const QChar c = i < text.size() ? text[i] : QChar(kEnd);
    if (m == kPlace && !IsDigit(c) && text.size() == mask.size() + 1) {
      text.remove(i, 1);
    } else if (m != kPlace && IsDigit(c)) {
      text.insert(i, m);
    }
  }
  const qsizetype end = text.indexOf(QChar(kEnd));
  if (end >= 0) text.truncate(end);
  return text;
}

// Drops a typed character that is neither a digit nor a control character
// (backspace and the keys without text go on to the box).
class DigitsEdit : public QLineEdit {
 public:
  using QLineEdit::QLineEdit;

 protected:
  void keyPressEvent(QKeyEvent* event) override {
    const QString typed = event->text();
    if (typed.size() == 1 && typed[0].isPrint() && !IsDigit(typed[0]) &&
        !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
      event->accept();
      return;
    }
    QLineEdit::keyPressEvent(event);
  }
};

}  // namespace

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  QWidget window;
  window.setWindowTitle("Desenvolvido pela equipe cpfcnpj");
  window.resize(375, 123);

  auto* group = new QGroupBox("RadioGroup1", &window);
  group->setGeometry(16, 8, 345, 50);
  auto* grid = new QGridLayout(group);
  auto* fisica = new QRadioButton("FISICA");
  auto* juridica = new QRadioButton("JURIDICA");
  grid->addWidget(fisica, 0, 0);
  grid->addWidget(juridica, 0, 1);

  auto* number = new DigitsEdit(&window);
  number->setGeometry(16, 64, 177, 21);
  auto* other = new QLineEdit(&window);
  other->setGeometry(200, 64, 161, 21);

  const QString cpf = QStringLiteral("999.999.999-99");
  const QString cnpj = QStringLiteral("99.999.999/9999-99");
  QObject::connect(number, &QLineEdit::textChanged, number, [=](const QString& text) {
    if (text.isEmpty()) return;
    const QString* mask = fisica->isChecked() ? &cpf : juridica->isChecked() ? &cnpj : nullptr;
    if (!mask) return;
    const QString masked = Masked(text, *mask);
    if (masked != text) number->setText(masked);
    number->setCursorPosition(number->text().size());
  });

  window.show();
  return application.exec();
}
