#include <QApplication>
#include <QCheckBox>
#include <QFont>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>
#include <QWidget>

// The widgets of tarvick's window, placed as tarvick places them, with nothing behind them: no
// template, no engine. The yardstick for the start-up of tarvick.exe (bench/startup-windows.sh).
// Quits when shown and idle if TARVICK_EXIT_WHEN_IDLE=1, like tarvick.
int main(int argc, char* argv[]) {
  QApplication application(argc, argv);
  QFont font(QStringLiteral("Arial"));
  font.setPixelSize(15);
  QApplication::setFont(font);

  QWidget window;
  window.setWindowTitle(QStringLiteral("Bare"));
  window.resize(576, 253);
  auto* table = new QTableWidget(5, 2, &window);
  table->setGeometry(8, 8, 478, 188);
  const char* buttons[] = {"&Generate", "Close", "&Help"};
  for (int i = 0; i < 3; ++i)
    (new QPushButton(QString::fromLatin1(buttons[i]), &window))->setGeometry(494, 12 + 32 * i, 75, 25);
  (new QCheckBox(QStringLiteral("Contains and owns Objects"), &window))->setGeometry(8, 204, 233, 17);
  (new QCheckBox(QStringLiteral("Datasize is greater than 4 bytes"), &window))->setGeometry(224, 204, 257, 17);
  (new QCheckBox(QStringLiteral("Generate compare procedure"), &window))->setGeometry(8, 228, 229, 17);
  window.show();
  if (qEnvironmentVariableIntValue("TARVICK_EXIT_WHEN_IDLE") == 1)
    QTimer::singleShot(0, &application, &QApplication::quit);
  return application.exec();
}
