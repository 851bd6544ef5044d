#include <QApplication>
#include <QTimer>
#include <QWidget>

// One empty window; quits when shown and idle if TARVICK_EXIT_WHEN_IDLE=1, like tarvick.
int main(int argc, char* argv[]) {
  QApplication application(argc, argv);
  QWidget window;
  window.resize(576, 253);
  window.show();
  if (qEnvironmentVariableIntValue("TARVICK_EXIT_WHEN_IDLE") == 1)
    QTimer::singleShot(0, &application, &QApplication::quit);
  return application.exec();
}
