/*
 * Checks how a program path becomes a title and a help file path. Each test has a companion ending
 * in _data that fills a table; Qt Test runs the test once for each row, and QFETCH reads the row's
 * columns by name. Some rows are for Windows only, since a backslash or a colon is an ordinary
 * character in a Unix file name.
 */
#include <QtTest>

#include "ui/app_paths.hpp"

class tst_AppPaths : public QObject {
  Q_OBJECT

 private slots:
  void applicationTitle_data();
  void applicationTitle();
  void helpFilePath_data();
  void helpFilePath();
};

void tst_AppPaths::applicationTitle_data() {
  QTest::addColumn<QString>("program");
  QTest::addColumn<QString>("title");
  QTest::newRow("lower case") << "/usr/bin/tarvick"
                              << "Tarvick";
  QTest::newRow("upper case with extension") << "/opt/TARVICK.EXE"
                                             << "Tarvick";
  // The title ends at the first full stop of the file name: my.tool.bin gives my, which then gets
  // its capital.
  QTest::newRow("from the first full stop on") << "/opt/my.tool.bin"
                                               << "My";
  QTest::newRow("full stop in a directory") << "/opt/v1.2/tarVick"
                                            << "Tarvick";
  QTest::newRow("no directory") << "tarvick"
                                << "Tarvick";
  // Nothing stands before the first full stop, so the title is empty.
  QTest::newRow("name starting with a full stop") << "/opt/.hidden"
                                                  << "";
}

void tst_AppPaths::applicationTitle() {
  QFETCH(QString, program);
  QFETCH(QString, title);
  QCOMPARE(tarvick::ApplicationTitle(program), title);
}

void tst_AppPaths::helpFilePath_data() {
  QTest::addColumn<QString>("program");
  QTest::addColumn<QString>("help");
  QTest::newRow("no extension") << "/usr/bin/tarvick"
                                << "/usr/bin/tarvick.HLP";
  QTest::newRow("extension replaced") << "/opt/tarvick.exe"
                                      << "/opt/tarvick.HLP";
  // Unlike the title, the help path is cut at the last full stop: tarvick.1.0 keeps tarvick.1.
  QTest::newRow("last full stop") << "/opt/tarvick.1.0"
                                  << "/opt/tarvick.1.HLP";
  QTest::newRow("full stop in a directory only") << "/opt/v1.2/tarvick"
                                                 << "/opt/v1.2/tarvick.HLP";
  QTest::newRow("trailing full stop") << "/opt/tarvick."
                                      << "/opt/tarvick.HLP";
#ifdef _WIN32
  QTest::newRow("backslash separates") << "C:\\v1.2\\tarvick"
                                       << "C:\\v1.2\\tarvick.HLP";
  QTest::newRow("drive colon separates") << "C:tarvick"
                                         << "C:tarvick.HLP";
#endif
}

void tst_AppPaths::helpFilePath() {
  QFETCH(QString, program);
  QFETCH(QString, help);
  QCOMPARE(tarvick::HelpFilePath(program), help);
}

QTEST_MAIN(tst_AppPaths)
#include "tst_app_paths.moc"
