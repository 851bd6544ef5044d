#include <QApplication>
#include <QIcon>
#include <QTimer>
#include <clocale>

#include "engine/process_setup.hpp"
#include "ui/app_paths.hpp"
#include "ui/mainform.hpp"
#include "ui/window_font.hpp"

int main(int argc, char* argv[]) {
  tarvick::IgnoreFileSizeSignal();
  QApplication application(argc, argv);
  // DATE's short date format and the comparison of macro names follow the user's locale. Qt
  // sets the C library's locale from the environment on Unix, not on Windows.
  std::setlocale(LC_ALL, "");
  QApplication::setApplicationName(tarvick::ApplicationTitle(QApplication::applicationFilePath()));
  QApplication::setWindowIcon(QIcon(":/tarvick.xpm"));
  // Dialogs and pop-up lists are windows of their own; they take the window's font from here.
  QApplication::setFont(tarvick::WindowFont());
  tarvick::TTarvickMainform mainform;
  mainform.show();
  // For start-up measurements: quit as soon as the shown window leaves the event loop idle.
  if (qEnvironmentVariableIntValue("TARVICK_EXIT_WHEN_IDLE") == 1)
    QTimer::singleShot(0, &application, &QApplication::quit);
  return application.exec();
}
