// A bare Qt 6 window with one line edit: what showing any text costs over
// the bare window (the font database is set up at the first text).
#include <QApplication>
#include <QLineEdit>
#include <QWidget>

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  QWidget window;
  window.resize(375, 123);
  QLineEdit edit(&window);
  edit.setGeometry(16, 64, 177, 21);
  window.show();
  return application.exec();
}
