// A bare Qt 6 window of the program's size: the yardstick for start-up time
// and memory (bench/startup.py).
#include <QApplication>
#include <QWidget>

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  QWidget window;
  window.resize(375, 123);
  window.show();
  return application.exec();
}
