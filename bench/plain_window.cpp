// The program's window written plainly in Qt 6: the same controls at the same
// places, with none of the program's own machinery (no layout file, no
// handlers). The peer that bench/startup.py holds the program's start-up
// time and memory against.
#include <QApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QWidget>

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  QWidget window;
  window.setWindowTitle("Desenvolvido pela equipe cpfcnpj");
  window.resize(375, 123);

  auto* group = new QGroupBox("RadioGroup1", &window);
  group->setGeometry(16, 8, 345, 50);
  auto* grid = new QGridLayout(group);
  grid->addWidget(new QRadioButton("FISICA"), 0, 0);
  grid->addWidget(new QRadioButton("JURIDICA"), 0, 1);

  auto* number = new QLineEdit(&window);
  number->setGeometry(16, 64, 177, 21);
  auto* other = new QLineEdit(&window);
  other->setGeometry(200, 64, 161, 21);

  window.show();
  return application.exec();
}
