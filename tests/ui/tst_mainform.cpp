/*
 * Drives the main window through QtTest and checks it from the outside: geometry, focus, check
 * boxes, start-up with a template argument, the Help button and error boxes. Each test builds a
 * fresh window with MakeMainform() and hands it a MessageLog, which records the boxes shown and
 * the URLs opened instead of putting them on the screen. The tests then compare widget state and
 * log entries with expected values, often taken row by row from a matching _data() slot. Template
 * and help files are written to one temporary directory that all tests share, so a file outlives
 * the test that wrote it unless init() removes it.
 */
#include <unistd.h>

#include <QtTest>

#include "engine/macro_error.hpp"
#include "mainform_fixture.hpp"
#include "template/default_template.hpp"
#include "ui/qt_text.hpp"

using tarvick::DialogButton;
using tarvick::DialogKind;
using tarvick::TTarvickMainform;
using tarvick::testing::MakeMainform;
using tarvick::testing::MessageLog;

namespace {

// Blank names are kept, so comparing the result with a list checks the number of rows as well as
// their text.
QStringList NameColumn(TTarvickMainform& window) {
  QStringList names;
  for (int row = 0; row < window.MacroGrid->RowCount(); ++row)
    names << tarvick::ToQString(window.MacroGrid->NameCell(row));
  return names;
}

// In order of rows, the names the grid shows once the default template has been read into it.
const QStringList kDefaultMacros{"UNITNAME", "USESCLAUSE", "DATATYPE", "LISTCLASSNAME"};
// Five blank rows are what the grid holds when reading a template stopped with an error. An empty
// template differs: it gives a single blank row.
const QStringList kInitialNames{"", "", "", "", ""};

}  // namespace

class tst_TTarvickMainform : public QObject {
  Q_OBJECT

 private slots:
  void init();
  void layout_data();
  void layout();
  void windowSettings();
  void captionsFitInTheWindowFont();
  void deviceScale();
  void tabOrder();
  void buttonsAreNeverDefault();
  void focusStartsInTable();
  void resizingKeepsStrips();
  void checkBoxes_data();
  void checkBoxes();
  void optionsFollowCheckBoxes();
  void startUp_data();
  void startUp();
  void unreadableFile();
  void templateNameOutsideTheCharacterSet();
  void helpButton_data();
  void helpButton();
  void errorBox_data();
  void errorBox();
  void closeButtonCloses();

 private:
  QString Write(const QString& name, const QByteArray& bytes);
  // Lives as long as the test object and deletes its content at the end. Rows and tests that write
  // the same name overwrite each other's file.
  QTemporaryDir dir_;
  // Path of a program that no test creates. The window needs it only as the place beside which
  // tarvick.HLP is looked up.
  QString program_;
};

// QtTest calls this before each test function and each data row. The help file has to go because
// tabOrder() and helpButton() leave one behind, and startUp() expects a disabled Help button.
void tst_TTarvickMainform::init() {
  QVERIFY(dir_.isValid());
  program_ = dir_.filePath("tarvick");
  QFile::remove(dir_.filePath("tarvick.HLP"));
}

// Replaces a file of the same name and returns its full path, or a null string if it cannot be
// opened. The QFile closes when the function returns, so the bytes are on disk before a window
// reads them.
QString tst_TTarvickMainform::Write(const QString& name, const QByteArray& bytes) {
  const QString path = dir_.filePath(name);
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) return {};
  file.write(bytes);
  return path;
}

// Rectangles are relative to the parent named in the second column. They fill the 576 x 253
// window: Panel2 takes the bottom 57 pixels, which leaves 253 - 57 = 196 for the strips above it,
// and Panel1 takes 90 on the right, which leaves 576 - 90 = 486 for ExPanel1.
void tst_TTarvickMainform::layout_data() {
  QTest::addColumn<QString>("name");
  QTest::addColumn<QString>("parent");
  QTest::addColumn<QRect>("geometry");
  QTest::addColumn<QString>("caption");

  QTest::newRow("Panel2") << "Panel2"
                          << "TarvickMainform" << QRect(0, 196, 576, 57) << "";
  QTest::newRow("Panel1") << "Panel1"
                          << "TarvickMainform" << QRect(486, 0, 90, 196) << "";
  QTest::newRow("ExPanel1") << "ExPanel1"
                            << "TarvickMainform" << QRect(0, 0, 486, 196) << "";
  QTest::newRow("GenerateButton") << "GenerateButton"
                                  << "Panel1" << QRect(8, 12, 75, 25) << "&Generate";
  QTest::newRow("CloseButton") << "CloseButton"
                               << "Panel1" << QRect(8, 44, 75, 25) << "Close";
  QTest::newRow("HelpButton") << "HelpButton"
                              << "Panel1" << QRect(8, 76, 75, 25) << "&Help";
  QTest::newRow("OwnsObjectCheckbox") << "OwnsObjectCheckbox"
                                      << "Panel2" << QRect(8, 8, 233, 17) << "Contains and owns Objects";
  // Starts at 224 although OwnsObjectCheckbox reaches to 8 + 233 = 241, so the two rectangles
  // share 17 pixels. Widening either one changes which box lies under the mouse there.
  QTest::newRow("UsePointersCheckbox") << "UsePointersCheckbox"
                                       << "Panel2" << QRect(224, 8, 257, 17) << "Datasize is greater than 4 bytes";
  QTest::newRow("makeCompareProcCheckbox") << "makeCompareProcCheckbox"
                                           << "Panel2" << QRect(8, 32, 229, 17) << "Generate compare procedure";
  // Keeps a margin of 8 at the left and top only: 8 + 478 = 486 and 8 + 188 = 196 are the right
  // and bottom edges of ExPanel1.
  QTest::newRow("MacroGrid") << "MacroGrid"
                             << "ExPanel1" << QRect(8, 8, 478, 188) << "";
}

void tst_TTarvickMainform::layout() {
  QFETCH(QString, name);
  QFETCH(QString, parent);
  QFETCH(QRect, geometry);
  QFETCH(QString, caption);

  // Declared before the window so that it is destroyed after it: the window still writes to the
  // log after construction, as errorBox() shows.
  MessageLog log;
  auto window = MakeMainform(log, program_);
  window->show();
  QVERIFY(QTest::qWaitForWindowExposed(window.get()));
  auto* widget = window->findChild<QWidget*>(name);
  QVERIFY(widget != nullptr);
  // findChild() searches the whole tree, so the parent is compared separately to catch a widget
  // that sits in the wrong panel.
  QCOMPARE(widget->parentWidget()->objectName(), parent);
  QCOMPARE(widget->geometry(), geometry);
  // Panels and the grid are no buttons, so their empty caption column is not compared. The text
  // includes the & that marks the shortcut letter.
  if (auto* button = qobject_cast<QAbstractButton*>(widget)) QCOMPARE(button->text(), caption);
}

void tst_TTarvickMainform::windowSettings() {
  MessageLog log;
  auto window = MakeMainform(log, program_);
  QCOMPARE(window->objectName(), QString("TarvickMainform"));
  QCOMPARE(window->windowTitle(), QString("Tarvick"));
  QCOMPARE(window->size(), QSize(576, 253));
  QCOMPARE(window->font().family(), QString("Arial"));
  // The size is set in pixels, not points, so it does not change with the dots per inch of the
  // screen.
  QCOMPARE(window->font().pixelSize(), 15);
  QCOMPARE(window->MacroGrid->font().pixelSize(), 15);
  QVERIFY(window->findChild<tarvick::TTextContainer*>("UnitTemplate") == window->UnitTemplate);
  // These two are Qt's values for "no limit", which means the user can resize the window freely.
  QCOMPARE(window->minimumSize(), QSize(0, 0));
  QCOMPARE(window->maximumSize(), QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX));
  for (auto* box : window->findChildren<QCheckBox*>()) QVERIFY(!box->isChecked());
  // The full screen rectangle, not availableGeometry(), which would leave out a task bar and move
  // the centre.
  const QRect screen = QGuiApplication::primaryScreen()->geometry();
  QCOMPARE(window->geometry().center(), screen.center());
}

// The window's Arial, or the metric-compatible Liberation Sans that stands in for it; a wider
// fallback face clips the captions ("Contains and owns Objec").
void tst_TTarvickMainform::captionsFitInTheWindowFont() {
#ifdef _WIN32
  if (QGuiApplication::platformName() != QLatin1String("windows"))
    QSKIP("Qt's offscreen platform on Windows does not use the system's fonts; runs on the windows platform");
#endif
  MessageLog log;
  auto window = MakeMainform(log, program_);
  window->show();
  QVERIFY(QTest::qWaitForWindowExposed(window.get()));
  // QFontInfo describes the face that was really chosen, while window->font() only repeats what
  // was asked for.
  const QFontInfo face(window->font());
  QVERIFY2(face.family() == QLatin1String("Arial") || face.family() == QLatin1String("Liberation Sans"),
           qPrintable(face.family()));
  QCOMPARE(face.pixelSize(), 15);
  for (auto* box : window->findChildren<QCheckBox*>()) {
    // The size hint covers the indicator, the gap and the caption, so a hint wider than the fixed
    // width means a clipped caption.
    QVERIFY2(box->sizeHint().width() <= box->width(),
             qPrintable(QString("%1 needs %2 pixels").arg(box->text()).arg(box->sizeHint().width())));
  }
  for (auto* button : window->findChildren<QPushButton*>()) {
    // The & is not drawn, so it must not be measured. The 8 extra pixels leave room for the frame:
    // on a button 75 wide the text may take up to 67.
    const int text = button->fontMetrics().horizontalAdvance(QString(button->text()).remove(u'&'));
    QVERIFY2(text + 8 <= button->width(), qPrintable(button->text()));
  }
}

// A screen of more dots per inch draws the same layout with more pixels: Qt scales every
// widget by the screen's device pixel ratio, which TARVICK_EXPECT_DEVICE_PIXEL_RATIO gives where
// it is not 1 (Windows at 192 dots per inch: 2).
void tst_TTarvickMainform::deviceScale() {
  const QString expected_text = qEnvironmentVariable("TARVICK_EXPECT_DEVICE_PIXEL_RATIO", "1");
  bool number = false;
  const qreal expected = expected_text.toDouble(&number);
  QVERIFY2(number, qPrintable(expected_text));
  MessageLog log;
  auto window = MakeMainform(log, program_);
  window->show();
  QVERIFY(QTest::qWaitForWindowExposed(window.get()));
  QCOMPARE(window->devicePixelRatio(), expected);
  // Widget sizes are in device-independent pixels and stay the same at every ratio.
  QCOMPARE(window->size(), QSize(576, 253));
  const QPixmap shot = window->grab();
  // The pixmap counts physical pixels: at a ratio of 2 it is 1152 x 506. Divided by its own ratio
  // it must come back to 576 x 253, as the next check demands.
  QCOMPARE(shot.size(), (QSizeF(576, 253) * expected).toSize());
  QCOMPARE(shot.deviceIndependentSize(), QSizeF(576, 253));
}

void tst_TTarvickMainform::tabOrder() {
  MessageLog log;
  Write("tarvick.HLP", "help");  // an enabled Help button takes part in the order
  auto window = MakeMainform(log, program_);
  QStringList order;
  QWidget* widget = window->GenerateButton;
  // One step for each expected stop. The chain is a ring, so starting at GenerateButton gives a
  // fixed first entry wherever the focus happens to be.
  for (int step = 0; step < 7; ++step) {
    order << widget->objectName();
    widget = widget->nextInFocusChain();
    // Qt's chain also holds widgets that Tab does not stop at. Skipped are those that take no
    // focus, the window itself (a widget is not its own ancestor), and widgets whose grandparent
    // is the grid, so that the grid counts as one stop.
    while (widget->focusPolicy() == Qt::NoFocus || !window->isAncestorOf(widget) ||
           (widget->parentWidget() != nullptr && widget->parentWidget()->parentWidget() == window->MacroGrid)) {
      widget = widget->nextInFocusChain();
    }
  }
  QCOMPARE(order, (QStringList{"GenerateButton", "CloseButton", "HelpButton", "OwnsObjectCheckbox",
                               "UsePointersCheckbox", "makeCompareProcCheckbox", "MacroGrid"}));
}

// Qt turns autoDefault on by itself for push buttons inside a QDialog, and Enter then presses one
// of them. Both flags must be off for Enter to stay with the widget that has the focus.
void tst_TTarvickMainform::buttonsAreNeverDefault() {
  MessageLog log;
  auto window = MakeMainform(log, program_);
  for (auto* button : window->findChildren<QPushButton*>()) {
    QVERIFY2(!button->autoDefault() && !button->isDefault(), qPrintable(button->objectName()));
  }
}

void tst_TTarvickMainform::focusStartsInTable() {
  MessageLog log;
  auto window = MakeMainform(log, program_);
  window->show();
  // Waiting for exposure is not enough here: focusWidget() stays null until the window is active.
  QVERIFY(QTest::qWaitForWindowActive(window.get()));
  QWidget* focus = QApplication::focusWidget();
  QVERIFY(focus != nullptr);
  // The focus may lie on the grid or on a widget inside it, such as an open cell editor.
  QVERIFY(focus == window->MacroGrid || window->MacroGrid->isAncestorOf(focus));
  QCOMPARE(window->MacroGrid->currentRow(), 0);
  // Column 0 holds the macro names, so the cursor starts in the column beside them.
  QCOMPARE(window->MacroGrid->currentColumn(), 1);
}

void tst_TTarvickMainform::resizingKeepsStrips() {
  MessageLog log;
  auto window = MakeMainform(log, program_);
  window->show();
  QVERIFY(QTest::qWaitForWindowExposed(window.get()));
  window->resize(700, 400);
  // The resize may take effect only after further events, so this first check polls. Once the
  // bottom strip is in place the rest can be compared at once. Panel2 keeps its height (400 - 57 =
  // 343), Panel1 its width (700 - 90 = 610), and the grid gets what remains: 602 x 335.
  QTRY_COMPARE(window->Panel2->geometry(), QRect(0, 343, 700, 57));
  QCOMPARE(window->Panel1->geometry(), QRect(610, 0, 90, 343));
  QCOMPARE(window->ExPanel1->geometry(), QRect(0, 0, 610, 343));
  QCOMPARE(window->MacroGrid->geometry(), QRect(8, 8, 602, 335));
  QCOMPARE(window->GenerateButton->geometry(), QRect(8, 12, 75, 25));
  QCOMPARE(window->makeCompareProcCheckbox->geometry(), QRect(8, 32, 229, 17));
}

// The rows state the rule: checking owns or pointers unchecks the other, unchecking one leaves the
// other off, and compare takes no part. Both may be off at once, and no row starts with both on.
void tst_TTarvickMainform::checkBoxes_data() {
  QTest::addColumn<QString>("before");  // owns, pointers, compare as 0/1
  QTest::addColumn<QString>("click");
  QTest::addColumn<QString>("after");

  QTest::newRow("pointers unchecks owns") << "100"
                                          << "UsePointersCheckbox"
                                          << "010";
  QTest::newRow("owns unchecks pointers") << "010"
                                          << "OwnsObjectCheckbox"
                                          << "100";
  QTest::newRow("unchecking owns changes nothing") << "100"
                                                   << "OwnsObjectCheckbox"
                                                   << "000";
  QTest::newRow("unchecking pointers changes nothing") << "011"
                                                       << "UsePointersCheckbox"
                                                       << "001";
  QTest::newRow("compare is independent") << "100"
                                          << "makeCompareProcCheckbox"
                                          << "101";
  QTest::newRow("compare stays when owns is checked") << "011"
                                                      << "OwnsObjectCheckbox"
                                                      << "101";
  QTest::newRow("compare stays when pointers is checked") << "101"
                                                          << "UsePointersCheckbox"
                                                          << "011";
}

void tst_TTarvickMainform::checkBoxes() {
  QFETCH(QString, before);
  QFETCH(QString, click);
  QFETCH(QString, after);

  MessageLog log;
  auto window = MakeMainform(log, program_);
  window->show();
  QVERIFY(QTest::qWaitForWindowExposed(window.get()));
  // Same order as the digits in the "before" and "after" columns, so "011" means pointers and
  // compare checked.
  QCheckBox* boxes[] = {window->OwnsObjectCheckbox, window->UsePointersCheckbox, window->makeCompareProcCheckbox};
  for (int i = 0; i < 3; ++i) boxes[i]->setChecked(before[i] == '1');
  auto* clicked = window->findChild<QCheckBox*>(click);
  // A real click near the left end, where the indicator is drawn, exercises what a user triggers
  // rather than only setChecked().
  QTest::mouseClick(clicked, Qt::LeftButton, {}, QPoint(8, clicked->height() / 2));
  QString state;
  for (auto* box : boxes) state += box->isChecked() ? '1' : '0';
  QCOMPARE(state, after);
}

// IsChecked() has to report the boxes as they are at the time of the call, here after changes made
// from code in a window that was never shown.
void tst_TTarvickMainform::optionsFollowCheckBoxes() {
  MessageLog log;
  auto window = MakeMainform(log, program_);
  window->UsePointersCheckbox->setChecked(true);
  window->makeCompareProcCheckbox->setChecked(true);
  QVERIFY(!window->IsChecked(tarvick::Option::OwnsObjects));
  QVERIFY(window->IsChecked(tarvick::Option::UsePointers));
  QVERIFY(window->IsChecked(tarvick::Option::CompareProc));
}

void tst_TTarvickMainform::startUp_data() {
  QTest::addColumn<QStringList>("arguments");  // "@name" is a file in the test directory
  QTest::addColumn<QByteArray>("file");        // content of "@name"
  QTest::addColumn<QString>("message");        // "" when no box is expected
  QTest::addColumn<int>("kind");
  QTest::addColumn<QStringList>("names");
  QTest::addColumn<int>("nameColumn");  // 0: computed from the names
  QTest::addColumn<bool>("helpEnabled");

  // The kind goes through the table as an int, and startUp() casts the recorded kind the same way.
  // Rows without a message carry it only to fill the column.
  const int error = static_cast<int>(DialogKind::Error);
  QTest::newRow("no argument") << QStringList{} << QByteArray() << "" << error << kDefaultMacros << 0 << false;
  // The second <!A> adds no row, names keep their case, and rows follow first appearance. Short
  // names give the minimum width: 120 + 10 = 130.
  QTest::newRow("file replaces default") << QStringList{"@my.tpl"} << QByteArray("<!A> <!b>\r\n<!A><!C>") << "" << error
                                         << QStringList{"A", "b", "C"} << 130 << false;
  // The second argument has no "@", so no such file is written. An attempt to read it would show
  // up as a message box.
  QTest::newRow("only the first of two arguments") << QStringList{"@my.tpl", "ignored.tpl"} << QByteArray("<!ONE>\n")
                                                   << "" << error << QStringList{"ONE"} << 130 << false;
  QTest::newRow("name with blanks") << QStringList{"@my template.tpl"} << QByteArray("<!X>") << "" << error
                                    << QStringList{"X"} << 130 << false;
  // A file without macros is still a valid template, so there is no message and the column gets
  // its 130 pixels, unlike after an error.
  QTest::newRow("empty file") << QStringList{"@empty.tpl"} << QByteArray() << "" << error << QStringList{""} << 130
                              << false;
  QTest::newRow("missing file") << QStringList{"missing.tpl"} << QByteArray()
                                << "Specified template file missing.tpl not found, will use default template." << error
                                << kDefaultMacros << 0 << false;
  // "." exists but is no file, and it is treated like a name that does not exist.
  QTest::newRow("directory") << QStringList{"."} << QByteArray()
                             << "Specified template file . not found, will use default template." << error
                             << kDefaultMacros << 0 << false;
  // A template of the library that the packages install.
  QTest::newRow("sorted list template") << QStringList{TARVICK_TEMPLATES_DIR "/sorted_list.tpl"} << QByteArray() << ""
                                        << error << QStringList{"UNITNAME", "LISTCLASSNAME", "DATATYPE",
                                                                "COMPARE",  "DUPLICATES",    "USESCLAUSE"}
                                        << 0 << false;
  // The first line is well formed, yet OK must not appear: an error anywhere leaves the grid as it
  // was, five blank rows and a column of 120. The message quotes the faulty text without its "<!".
  QTest::newRow("malformed template") << QStringList{"@bad.tpl"} << QByteArray("<!OK>\n<!BROKEN")
                                      << "Macro delimiter \">\" not found in line BROKEN." << error << kInitialNames
                                      << 120 << false;
}

void tst_TTarvickMainform::startUp() {
  QFETCH(QStringList, arguments);
  QFETCH(QByteArray, file);
  QFETCH(QString, message);
  QFETCH(int, kind);
  QFETCH(QStringList, names);
  QFETCH(int, nameColumn);
  QFETCH(bool, helpEnabled);

  for (QString& argument : arguments) {
    // Only arguments marked "@" become files with the row's content. The others go to the window
    // as written, which is how the rows for missing names work.
    if (argument.startsWith('@')) argument = Write(argument.mid(1), file);
  }
  // Relative arguments resolve against the current directory.
  const QString previous = QDir::currentPath();
  QDir::setCurrent(dir_.path());
  MessageLog log;
  auto window = MakeMainform(log, program_, arguments);
  // Restored before the first check, because a failing QCOMPARE returns from the function at once
  // and would leave later tests running in the temporary directory.
  QDir::setCurrent(previous);

  if (message.isEmpty()) {
    QCOMPARE(log.shown.size(), std::size_t{0});
  } else {
    QCOMPARE(log.shown.size(), std::size_t{1});
    QCOMPARE(log.shown[0].text, message);
    QCOMPARE(static_cast<int>(log.shown[0].kind), kind);
    QVERIFY(log.shown[0].buttons.ok && !log.shown[0].buttons.yes && !log.shown[0].buttons.no &&
            !log.shown[0].buttons.cancel);
  }
  QCOMPARE(NameColumn(*window), names);
  if (nameColumn == 0) {
    QFont bold = window->MacroGrid->font();
    bold.setBold(true);
    // The width follows the widest name in bold, which differs between machines, so it is computed
    // for rows that contain LISTCLASSNAME. A text of 115 pixels gives 120 + 10 = 130, one of 140
    // gives 150.
    nameColumn = std::max(120, QFontMetrics(bold).horizontalAdvance("LISTCLASSNAME")) + 10;
  }
  QCOMPARE(window->MacroGrid->columnWidth(0), nameColumn);
  QCOMPARE(window->HelpButton->isEnabled(), helpEnabled);
  window->show();
  QVERIFY(QTest::qWaitForWindowExposed(window.get()));
  QCOMPARE(window->MacroGrid->currentRow(), 0);
  QCOMPARE(window->MacroGrid->currentColumn(), 1);
}

void tst_TTarvickMainform::unreadableFile() {
  // Root reads a file whatever its mode bits say; /proc/self/mem exists but fails at its first read.
  QString path = Write("locked.tpl", "<!A>");
  // An empty set of flags takes every permission away, including the owner's.
  QFile::setPermissions(path, QFileDevice::Permissions());
  // access() asks the system whether this user can read the file all the same, which a look at the
  // mode bits would not tell.
  if (::access(path.toLocal8Bit().constData(), R_OK) == 0) {
    if (!QFileInfo::exists("/proc/self/mem")) QSKIP("running as root, where a file cannot be made unreadable");
    path = "/proc/self/mem";
  }
  MessageLog log;
  auto window = MakeMainform(log, program_, {path});
  QCOMPARE(log.shown.size(), std::size_t{1});
  QCOMPARE(log.shown[0].caption, window->Title());
  QCOMPARE(log.shown[0].text, "Cannot open file " + path + ".");
  // Unlike a name that is not found, which falls back to the default macros, a failed read leaves
  // the grid blank while UnitTemplate still holds the default lines.
  QCOMPARE(NameColumn(*window), kInitialNames);
  QCOMPARE(window->MacroGrid->columnWidth(0), 120);
  QCOMPARE(window->UnitTemplate->Lines(), tarvick::DefaultTemplateLines());
  // The help file is looked up all the same; there is none beside this program.
  QVERIFY(!window->HelpButton->isEnabled());
}

// A template named with a character that the system's character set lacks is refused: a
// look-alike name ("A" for "\u0100") would read another file.
void tst_TTarvickMainform::templateNameOutsideTheCharacterSet() {
  const QString name = QString::fromUtf16(u"\u0100bc.tpl");
  if (tarvick::ExactBytes(name)) {
    QSKIP("the system's character set holds \u0100 (the ANSI code pages of Windows lack it)");
  }
  Write(name, "<!REAL>");
  // With this file in place, a window that fell back to the look-alike name would show LOOKALIKE
  // in its grid instead of blank rows.
  Write("Abc.tpl", "<!LOOKALIKE>");
  const QString previous = QDir::currentPath();
  QDir::setCurrent(dir_.path());
  MessageLog log;
  auto window = MakeMainform(log, program_, {name});
  QDir::setCurrent(previous);
  QCOMPARE(log.shown.size(), std::size_t{1});
  QCOMPARE(log.shown[0].text, QString("The name of the template file holds characters that the system's character "
                                      "set cannot hold (shown as ?): ?bc.tpl."));
  QCOMPARE(static_cast<int>(log.shown[0].kind), static_cast<int>(DialogKind::Error));
  QCOMPARE(NameColumn(*window), kInitialNames);
  QCOMPARE(window->UnitTemplate->Lines(), tarvick::DefaultTemplateLines());
}

void tst_TTarvickMainform::helpButton_data() {
  QTest::addColumn<QString>("helpEntry");  // "file", "directory" or "" for nothing at the help path
  QTest::addColumn<bool>("enabled");
  QTest::newRow("file beside the program") << "file" << true;
  QTest::newRow("no file") << "" << false;
  QTest::newRow("directory instead of a file") << "directory" << false;
}

void tst_TTarvickMainform::helpButton() {
  QFETCH(QString, helpEntry);
  QFETCH(bool, enabled);

  const QString help = dir_.filePath("tarvick.HLP");
  // init() can remove only a plain file. This clears a directory left over when an earlier row
  // failed and returned before the clean-up at the end.
  QDir(help).removeRecursively();
  if (helpEntry == "file") Write("tarvick.HLP", "help");
  if (helpEntry == "directory") QVERIFY(QDir(dir_.path()).mkdir("tarvick.HLP"));
  MessageLog log;
  auto window = MakeMainform(log, program_);
  QCOMPARE(window->HelpButton->isEnabled(), enabled);
  if (enabled) {
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    QTest::mouseClick(window->HelpButton, Qt::LeftButton);
    // The log takes the place of the desktop's viewer, so the click can be checked without
    // starting another program.
    QCOMPARE(log.opened.size(), std::size_t{1});
    QCOMPARE(log.opened[0], QUrl::fromLocalFile(help));
  }
  QDir(help).removeRecursively();
}

void tst_TTarvickMainform::errorBox_data() {
  QTest::addColumn<QString>("thrown");  // "abort", "macro" or "other"
  QTest::addColumn<QString>("message");
  QTest::addColumn<int>("boxes");
  QTest::newRow("silent abort") << "abort"
                                << "" << 0;
  QTest::newRow("macro error") << "macro"
                               << "Unknown macro X encountered!" << 1;
  // The thrown text has no final stop and the box shows one. The macro message already ends in "!"
  // and stays as it is.
  QTest::newRow("standard exception") << "other"
                                      << "Stream write error." << 1;
}

void tst_TTarvickMainform::errorBox() {
  QFETCH(QString, thrown);
  QFETCH(QString, message);
  QFETCH(int, boxes);

  MessageLog log;
  auto window = MakeMainform(log, program_);
  // Every path through this command throws, so the test goes on only because RunCommand() catches
  // the exception and turns it into a box, or into nothing for EAbort.
  window->RunCommand([&] {
    if (thrown == "abort") throw tarvick::EAbort();
    if (thrown == "macro") throw tarvick::EMacroError("Unknown macro X encountered!");
    throw std::runtime_error("Stream write error");
  });
  QCOMPARE(log.shown.size(), std::size_t(boxes));
  // After a silent abort the log is empty, and reading shown[0] below would run past its end.
  if (boxes == 0) return;
  QCOMPARE(log.shown[0].caption, QString("Tarvick"));
  QCOMPARE(log.shown[0].kind, DialogKind::Error);
  QCOMPARE(log.shown[0].text, message);
  QVERIFY(log.shown[0].buttons.ok && !log.shown[0].buttons.cancel);
}

void tst_TTarvickMainform::closeButtonCloses() {
  MessageLog log;
  auto window = MakeMainform(log, program_);
  window->show();
  QVERIFY(QTest::qWaitForWindowExposed(window.get()));
  QTest::mouseClick(window->CloseButton, Qt::LeftButton);
  // The window is read after it was closed, so closing must hide the object and not delete it; the
  // smart pointer still owns it.
  QVERIFY(!window->isVisible());
  QCOMPARE(log.shown.size(), std::size_t{0});
}

// Supplies main() with an application object and runs the slots. The .moc file has to be included
// below because a class with Q_OBJECT is defined in this source file and not in a header.
QTEST_MAIN(tst_TTarvickMainform)
#include "tst_mainform.moc"
