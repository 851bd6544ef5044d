// Shows a button and prints Qt's version, the platform and the button's caption and state.
#include <QApplication>
#include <QPushButton>
#include <cstdio>

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QPushButton button("Built with the kit");
  button.show();
  QApplication::processEvents();
  std::printf("Qt %s on %s: %s, %s\n", qVersion(), qPrintable(QGuiApplication::platformName()),
              qPrintable(button.text()), button.isVisible() ? "shown" : "hidden");
  std::fflush(stdout);
  return 0;
}
