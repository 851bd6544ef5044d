/*
 * Tests the Generate command from the filled grid to the written file. MakeWindow builds the main
 * window with callbacks that take their replies from a Script and record there what was asked, so
 * a run needs no user. A test fills the grid by row, clicks GenerateButton, and then checks the
 * boxes shown, the chooser calls or the bytes on disk, often against Expected, which asks the
 * engine directly. Where the template's bytes matter, RunCli makes the same unit through the
 * command line for comparison. One test leaves the callbacks out and drives the real dialogs by
 * keyboard.
 */
#ifdef _WIN32
#include <windows.h>

#include <QProcess>
#else
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>
#include <deque>
#include <optional>

#include "engine/macro_registry.hpp"
#include "engine_fixture.hpp"
#include "template/default_template.hpp"
#include "ui/directory_chooser.hpp"
#include "ui/mainform.hpp"
#include "ui/message_dialog.hpp"
#include "ui/qt_text.hpp"

using tarvick::DialogButton;
using tarvick::DialogKind;
using tarvick::MessageRequest;
using tarvick::TTarvickMainform;

namespace {

// Stands in for the user: answers the boxes in turn and picks the directory.
struct Script {
  // Used from the front, one for each box. When none is left the answer is Ok, so a test lists
  // answers only up to its last question.
  std::deque<DialogButton> answers;
  std::vector<MessageRequest> shown;
  // Without a value the chooser counts as cancelled.
  std::optional<std::string> directory;
  // The start directory passed at each call, in order; it is empty when the chooser is to open at
  // the current directory.
  std::vector<std::string> chooser_starts;
};

// The callbacks hold a reference to script, so it must live longer than the window. The tests
// declare it before the window, and it is therefore destroyed after it.
std::unique_ptr<TTarvickMainform> MakeWindow(Script& script, const QStringList& arguments = {}) {
  tarvick::MainformEnvironment environment;
  environment.program_path = "/nonexistent/bin/tarvick";
  environment.arguments = QStringList{environment.program_path} + arguments;
  environment.show_message = [&script](const MessageRequest& request) {
    script.shown.push_back(request);
    if (script.answers.empty()) return DialogButton::Ok;
    const DialogButton answer = script.answers.front();
    script.answers.pop_front();
    return answer;
  };
  environment.open_help = [](const QUrl&, const std::function<void()>&) { return true; };
  // A fixed day, so that a run across midnight generates what Expected computes.
  environment.today = tarvick::testing::FixedDate;
  environment.choose_directory = [&script](const std::string& start) {
    script.chooser_starts.push_back(start);
    // The real chooser creates the directory before it returns, and this one does the same, so
    // that Generate meets the same state.
    if (script.directory) QDir().mkpath(QString::fromStdString(*script.directory));
    return script.directory;
  };
  return std::make_unique<TTarvickMainform>(std::move(environment));
}

void Fill(TTarvickMainform& window, const QStringList& values) {
  // Value 0 goes to row 0 and so on; with fewer values than rows the remaining cells keep what
  // they had.
  for (int row = 0; row < values.size(); ++row) window.MacroGrid->SetValueCell(row, values[row]);
}

QByteArray Read(const QString& path) {
  QFile file(path);
  // A file that cannot be opened and an empty one both give no bytes, so comparing two files read
  // this way needs a separate check of the content.
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The bytes the engine generates from the default template for these values (in the order of
// the grid's rows) and options.
QByteArray Expected(const QStringList& values, bool owns, bool pointers, bool compare) {
  // These are the rows of the default template. There are four names, so values must not have more
  // entries than that.
  const char* const names[] = {"UNITNAME", "USESCLAUSE", "DATATYPE", "LISTCLASSNAME"};
  std::vector<std::pair<std::string, std::string>> named;
  for (int row = 0; row < values.size(); ++row) named.emplace_back(names[row], values[row].toStdString());
  const tarvick::FixedOptions options(owns, pointers, compare);
  return QByteArray::fromStdString(
      tarvick::testing::UnitFromValues(tarvick::DefaultTemplateLines(), named, options, tarvick::testing::FixedDate));
}

const QStringList kValues{"MyList", ", SysUtils", "Integer", "TMyList"};

// The unit file's extension and the separator the program puts before it.
#ifdef _WIN32
const QString kUnitExtension = ".PAS";
const QString kSeparator = "\\";
#else
const QString kUnitExtension = ".pas";
const QString kSeparator = "/";
#endif

// The unit file that the program names in its messages.
QString UnitPath(const QString& directory, const QString& unit) {
  // Outside Windows, "/tmp/a" and "MyList" give "/tmp/a/MyList.pas". The separator is added
  // without a look at the directory, which must therefore not end in one.
  return directory + kSeparator + unit + kUnitExtension;
}

// A template whose macro names are Latin-1 (GR\xD6SSE, caf\xE9) and UTF-8 (GR\xC3\x96\xC3\x9F E),
// with every byte from 0x80 to 0xFF in its plain text.
QByteArray EightBitTemplate() {
  QByteArray text = "unit <!UNITNAME>;\r\n{ ";
  // The counter is an int because a one-byte counter could not pass 0xFF and the loop would not
  // end.
  for (int byte = 0x80; byte <= 0xFF; ++byte) text.append(static_cast<char>(byte));
  // The literal is split before the E because a hex escape takes in every hex digit that follows
  // it, and E is one.
  text +=
      " }\r\nconst A = '<!GR\xD6SSE>'; B = '<!GR\xC3\x96\xC3\x9F"
      "E>'; C = '<!caf\xE9>';\r\n<!DEFINES>\r\n";
  return text;
}

#ifdef _WIN32
// Runs tarvick-cli with `args`, bytes of the ANSI code page; returns its exit status.
int RunCli(const std::vector<std::string>& args) {
  QStringList arguments;
  // QProcess takes Unicode text, so the bytes are first decoded through the code page.
  for (const std::string& arg : args) arguments << QString::fromLocal8Bit(arg.data(), qsizetype(arg.size()));
  QProcess process;
  process.start(QString::fromLocal8Bit(TARVICK_CLI_PATH), arguments);
  // The argument -1 waits without a time limit. A program that does not start, or crashes, gives
  // the result -1, which a test expecting 0 sees as a failure.
  if (!process.waitForFinished(-1) || process.exitStatus() != QProcess::NormalExit) return -1;
  return process.exitCode();
}
#else
// Runs tarvick-cli with `args` as bytes, exactly, in the "C" locale; returns its exit status.
int RunCli(const std::vector<std::string>& args) {
  std::vector<std::string> argv_text{TARVICK_CLI_PATH};
  argv_text.insert(argv_text.end(), args.begin(), args.end());
  std::vector<char*> argv;
  // Pointers are taken only after argv_text is complete, because inserting into a vector may move
  // its strings. The list must then end in a null pointer.
  for (std::string& arg : argv_text) argv.push_back(arg.data());
  argv.push_back(nullptr);
  std::string locale = "LC_ALL=C";
  std::string zone = "TZ=UTC";
  // The child gets just these two variables, so its result does not depend on the caller's
  // environment.
  char* envp[] = {locale.data(), zone.data(), nullptr};
  pid_t pid = 0;
  // posix_spawn returns an error number and does not search PATH, so TARVICK_CLI_PATH must name
  // the file itself.
  if (::posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), envp) != 0) return -1;
  int status = 0;
  // A child ended by a signal has no exit status and gives -1, like one that did not start.
  if (::waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return -1;
  return WEXITSTATUS(status);
}
#endif

}  // namespace

class tst_Generate : public QObject {
  Q_OBJECT

 private slots:
  // Qt Test calls init before each test function and each data row. emplace destroys the previous
  // directory with its files, so every run starts with an empty one.
  void init() {
    temp_.emplace();
    QVERIFY(temp_->isValid());
    // With native separators, as the chooser shows a directory: the unit's path has only those.
    dir_ = QDir::toNativeSeparators(temp_->path());
  }

  void writesTheUnitWithoutQuestionsWhenEveryValueIsFilled() {
    Script script;
    script.directory = dir_.toStdString();
    auto window = MakeWindow(script);
    Fill(*window, kValues);
    window->UsePointersCheckbox->setChecked(true);
    window->makeCompareProcCheckbox->setChecked(true);
    window->GenerateButton->click();

    // The flags follow the order owns, pointers, compare; the two boxes checked above make the
    // last two true.
    QCOMPARE(Read(dir_ + "/MyList.pas"), Expected(kValues, false, true, true));
    // One box in all, the report at the end: nothing was asked, because no value is blank and no
    // file exists yet.
    QCOMPARE(script.shown.size(), size_t{1});
    QCOMPARE(script.shown[0].kind, DialogKind::Information);
    QCOMPARE(script.shown[0].caption, QString("Information"));
    QCOMPARE(script.shown[0].text, "Unit MyList" + kUnitExtension + " has been created in directory " + dir_);
    // The preferred start directory does not exist here: the chooser opens at the current directory.
    QCOMPARE(script.chooser_starts, std::vector<std::string>{""});
  }

  void blankValuesAreAskedAbout_data() {
    QTest::addColumn<QStringList>("values");
    QTest::addColumn<int>("answer");
    QTest::addColumn<QString>("question");
    QTest::addColumn<bool>("written");
    // Buttons travel as int because a column's type has to be known to Qt's meta-type system; the
    // test turns them back into a DialogButton.
    QTest::newRow("one blank, yes") << QStringList{"MyList", "", "Integer", "TMyList"} << int(DialogButton::Yes)
                                    << "Macro USESCLAUSE is undefined. Proceed anyway?" << true;
    // A blank and a tab count as undefined just like empty text, and the names are listed in row
    // order.
    QTest::newRow("two blanks in table order, yes")
        << QStringList{"MyList", " ", "\t", "TMyList"} << int(DialogButton::Yes)
        << "Macros USESCLAUSE, DATATYPE are undefined. Proceed anyway?" << true;
    QTest::newRow("no") << QStringList{"MyList", "", "Integer", "TMyList"} << int(DialogButton::No)
                        << "Macro USESCLAUSE is undefined. Proceed anyway?" << false;
    QTest::newRow("cancel") << QStringList{"MyList", "", "", ""} << int(DialogButton::Cancel)
                            << "Macros USESCLAUSE, DATATYPE, LISTCLASSNAME are undefined. Proceed anyway?" << false;
  }
  void blankValuesAreAskedAbout() {
    QFETCH(QStringList, values);
    QFETCH(int, answer);
    QFETCH(QString, question);
    QFETCH(bool, written);
    Script script;
    script.directory = dir_.toStdString();
    // Only the question gets a scripted answer; the report that follows a Yes is answered by the
    // default Ok.
    script.answers = {DialogButton(answer)};
    auto window = MakeWindow(script);
    Fill(*window, values);
    window->GenerateButton->click();

    QVERIFY(!script.shown.empty());
    QCOMPARE(script.shown[0].kind, DialogKind::Confirmation);
    QCOMPARE(script.shown[0].caption, QString("Confirm"));
    QCOMPARE(script.shown[0].text, question);
    QCOMPARE(QFile::exists(dir_ + "/MyList.pas"), written);
    // A "no" ends the command there: no chooser, nothing more shown.
    QCOMPARE(script.chooser_starts.size(), size_t{written ? 1u : 0u});
    // Two boxes are the question and the report; after No or Cancel the question stands alone.
    QCOMPARE(script.shown.size(), size_t{written ? 2u : 1u});
  }

  void rowsWithoutANameTakePartInTheQuestion() {
    // The temporary QFile creates the empty file and closes it at the end of the statement, before
    // the window reads it.
    QVERIFY(QFile(dir_ + "/empty.tpl").open(QIODevice::WriteOnly));
    Script script;
    script.answers = {DialogButton::No};
    auto window = MakeWindow(script, {dir_ + "/empty.tpl"});
    window->GenerateButton->click();
    QCOMPARE(script.shown.size(), size_t{1});
    // A template without macros still leaves a row whose name and value are blank. The empty name
    // stands between the two blanks in this text.
    QCOMPARE(script.shown[0].text, QString("Macro  is undefined. Proceed anyway?"));
  }

  void cancelledChooserEndsSilently() {
    Script script;
    auto window = MakeWindow(script);
    Fill(*window, kValues);
    window->GenerateButton->click();
    QCOMPARE(script.chooser_starts.size(), size_t{1});
    // The script names no directory, so the chooser returns no value. That is no error and shows
    // no box.
    QVERIFY(script.shown.empty());
    QVERIFY(QDir(dir_).isEmpty());
  }

  void failuresShowTheirErrorAndWriteNothing_data() {
    QTest::addColumn<QStringList>("values");
    QTest::addColumn<QString>("template_text");
    QTest::addColumn<QString>("message");
    // Values that generate after the error, or none where no value can mend the template.
    QTest::addColumn<QStringList>("corrected");
    // The value counts as undefined first, so the question comes before the error, and the Yes
    // scripted in the test is meant for it.
    QTest::newRow("blank UNITNAME") << QStringList{"   ", "x", "Integer", "TMyList"} << QString()
                                    << "The UNITNAME cannot be empty."
                                    << QStringList{"MyList", "x", "Integer", "TMyList"};
    // The template's one macro fills row 0, so a single value is given. No value can supply the
    // missing UNITNAME, hence the empty correction.
    QTest::newRow("no UNITNAME in the template") << QStringList{"Integer"} << "type <!DATATYPE>;"
                                                 << "Unknown macro UNITNAME encountered!" << QStringList();
    // A separator in the name could lead the file out of the chosen directory, so the name is
    // refused before anything is written.
    QTest::newRow("unit name with a separator")
        << QStringList{"../Escape", "x", "Integer", "TMyList"} << QString()
        << "The UNITNAME ../Escape must not contain a path separator or a NUL character."
        << QStringList{"Escape", "x", "Integer", "TMyList"};
    // An inserted value is scanned for macros too, so a name that the template lacks can first
    // turn up here.
    QTest::newRow("unknown macro brought by a value")
        << QStringList{"MyList", "x", "<!FOO>", "TMyList"} << QString() << "Unknown macro FOO encountered!"
        << QStringList{"MyList", "x", "Integer", "TMyList"};
  }
  void failuresShowTheirErrorAndWriteNothing() {
    QFETCH(QStringList, values);
    QFETCH(QString, template_text);
    QFETCH(QString, message);
    QFETCH(QStringList, corrected);
    QStringList arguments;
    // An empty text means the default template. The end of this block closes the file, and so
    // flushes it, before the window opens it.
    if (!template_text.isEmpty()) {
      QFile file(dir_ + "/t.tpl");
      QVERIFY(file.open(QIODevice::WriteOnly));
      file.write(template_text.toUtf8());
      arguments << file.fileName();
    }
    Script script;
    const QString target_dir = dir_ + "/made/by/chooser";
    script.directory = target_dir.toStdString();
    // In the row with a blank UNITNAME this answers the question; in the others the error box uses
    // it up. Either way none is left for the corrected run.
    script.answers = {DialogButton::Yes};
    auto window = MakeWindow(script, arguments);
    Fill(*window, values);
    window->GenerateButton->click();

    QVERIFY(!script.shown.empty());
    // The reference holds only until the next box is recorded, because push_back may move the
    // vector's entries. Its uses therefore all come before the second click.
    const MessageRequest& error = script.shown.back();
    QCOMPARE(error.kind, DialogKind::Error);
    QCOMPARE(error.caption, QString("Tarvick"));
    QCOMPARE(error.text, message);
    // The directory the chooser made stays; no file is written anywhere.
    QVERIFY(QDir(target_dir).exists());
    // The chooser's directory is made before the values are checked, so it is there but must stay
    // empty.
    QVERIFY(QDir(target_dir).isEmpty());
    QVERIFY(!QFile::exists(dir_ + "/made/Escape.pas"));
    // The window keeps its values, and a corrected value generates.
    for (int row = 0; row < values.size(); ++row) {
      QCOMPARE(tarvick::ToQString(window->MacroGrid->ValueCell(row)), values[row]);
    }
    if (corrected.isEmpty()) return;
    Fill(*window, corrected);
    const size_t shown_before = script.shown.size();
    window->GenerateButton->click();
    // Just one more box, the report: an overwrite question here would mean that the failed run had
    // left a file.
    QCOMPARE(script.shown.size(), shown_before + 1);
    QCOMPARE(script.shown.back().kind, DialogKind::Information);
    QCOMPARE(Read(target_dir + "/" + corrected[0] + ".pas"), Expected(corrected, false, false, false));
  }

  // A unit name whose file the system cannot create (longer than the directory takes; on Windows
  // a device name) is an error before the overwrite question and before anything is written.
  void fileNameTheSystemRefusesIsAnError() {
    const QString target_dir = dir_ + "/made";
#ifdef _WIN32
    const QString unit = "Con";
    const QString message =
        "The UNITNAME Con gives the file name Con.PAS, which Windows takes for a device (CON, "
        "PRN, AUX, NUL, COM1 to COM9 and LPT1 to LPT9, with any extension).";
#else
    // Asked of dir_ because target_dir does not exist yet; it will be made below dir_ on the same
    // file system.
    const long longest = ::pathconf(QFile::encodeName(dir_).constData(), _PC_NAME_MAX);
    // pathconf gives -1 when there is no limit or when it cannot tell, and no name can then be
    // made that is one too long.
    if (longest <= 0 || longest > 4096) QSKIP("the temporary directory's file system sets no file name limit");
    // With the common limit of 255 the unit name has 252 letters, and .pas brings the file name to
    // 256, one more than allowed.
    const QString unit(static_cast<int>(longest) - 3, u'B');
    const QString message = "The UNITNAME " + unit + " gives the file name " + unit + ".pas, whose length of " +
                            QString::number(longest + 1) + " is more than the " + QString::number(longest) +
                            " that directory " + target_dir + " allows.";
#endif
    Script script;
    script.directory = target_dir.toStdString();
    auto window = MakeWindow(script);
    Fill(*window, {unit, "x", "Integer", "TMyList"});
    window->GenerateButton->click();
    // The only box is the error: no question came before it and no report after it.
    QCOMPARE(script.shown.size(), size_t{1});
    QCOMPARE(script.shown[0].kind, DialogKind::Error);
    QCOMPARE(script.shown[0].text, message);
    QVERIFY(QDir(target_dir).isEmpty());
  }

  // A typed value that the system's character set cannot hold stops Generate with an error: no
  // look-alike character or "?" reaches the unit.
  void valueOutsideTheCharacterSetIsAnError() {
#ifdef _WIN32
    // The sample character is not in page 1252, but another page might hold it.
    if (GetACP() != 1252) QSKIP("needs the ANSI code page 1252 (Western European)");
    const QString value = QStringLiteral("T\u8868");
#else
    // UTF-8 has no form for a single surrogate, so this value cannot be turned into bytes.
    const QString value = QStringLiteral("T") + QChar(0xD800);  // half a surrogate pair
#endif
    Script script;
    script.directory = dir_.toStdString();
    auto window = MakeWindow(script);
    Fill(*window, {"MyList", "x", value, "TMyList"});
    window->GenerateButton->click();
    QVERIFY(!script.shown.empty());
    QCOMPARE(script.shown.back().kind, DialogKind::Error);
    QCOMPARE(script.shown.back().text,
             QString("The value of macro DATATYPE holds characters that the system's character set cannot hold."));
    QVERIFY(!QFile::exists(UnitPath(dir_, "MyList")));
  }

  void existingFileIsReplacedOnlyOnYes_data() {
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("replaced");
    QTest::newRow("yes") << int(DialogButton::Yes) << true;
    QTest::newRow("no") << int(DialogButton::No) << false;
    QTest::newRow("cancel") << int(DialogButton::Cancel) << false;
  }
  void existingFileIsReplacedOnlyOnYes() {
    QFETCH(int, answer);
    QFETCH(bool, replaced);
    const QString target = UnitPath(dir_, "MyList");
    QFile old(target);
    QVERIFY(old.open(QIODevice::WriteOnly));
    // The old content is long and uniform, so any part of it left behind a shorter new unit shows
    // in the comparison.
    old.write(QByteArray(100000, 'o'));
    // Closed before the click so that all bytes are written and, on Windows, no open handle stands
    // in the way of the replacement.
    old.close();

    Script script;
    script.directory = dir_.toStdString();
    script.answers = {DialogButton(answer)};
    auto window = MakeWindow(script);
    Fill(*window, kValues);
    window->GenerateButton->click();

    QCOMPARE(script.shown[0].kind, DialogKind::Confirmation);
    QCOMPARE(script.shown[0].text, "File " + target + " exists. OK to overwrite?");
    QCOMPARE(Read(target), replaced ? Expected(kValues, false, false, false) : QByteArray(100000, 'o'));
    // After a Yes the report follows; No and Cancel end the command without another box.
    QCOMPARE(script.shown.size(), size_t{replaced ? 2u : 1u});
  }

  void directoryUnderTheTargetsNameIsNoFile() {
    // A directory under the unit's name is nothing to overwrite, so no question comes, and
    // creating the file then fails.
    QVERIFY(QDir(dir_).mkdir("MyList.pas"));
    Script script;
    script.directory = dir_.toStdString();
    auto window = MakeWindow(script);
    Fill(*window, kValues);
    window->GenerateButton->click();
    QCOMPARE(script.shown.size(), size_t{1});
    QCOMPARE(script.shown[0].kind, DialogKind::Error);
    QCOMPARE(script.shown[0].text, "Cannot create file " + UnitPath(dir_, "MyList") + ".");
  }

  void pathIsJoinedWithoutChanges() {
    // A typed trailing separator gives two in a row; the unit name keeps its case.
    Script script;
    // The directory ends in a separator and the program adds its own, which gives units// in the
    // Unix message. The system reads the two as one, so the file is found under a single slash.
    script.directory = (dir_ + "/units/").toStdString();
    auto window = MakeWindow(script);
    Fill(*window, {"myLIST", "x", "Integer", "TMyList"});
    window->GenerateButton->click();
    QVERIFY(QFile::exists(dir_ + "/units/myLIST.pas"));
#ifdef _WIN32
    // "/" becomes "\\" (ReplaceFileW refuses a path that mixes them) and no separator is doubled.
    QCOMPARE(script.shown.back().text, "Unit myLIST.PAS has been created in directory " + dir_ + "\\units");
#else
    QCOMPARE(script.shown.back().text, "Unit myLIST.pas has been created in directory " + dir_ + "/units//");
#endif
    // The second time the unit is replaced, as often as the user likes.
    Fill(*window, {"myLIST", "y", "Integer", "TMyList"});
    // Set only now: the first click met no file, so an answer given earlier would have gone to its
    // report box.
    script.answers = {DialogButton::Yes};
    window->GenerateButton->click();
    QCOMPARE(script.shown.back().kind, DialogKind::Information);
    QCOMPARE(Read(dir_ + "/units/myLIST" + kUnitExtension),
             Expected({"myLIST", "y", "Integer", "TMyList"}, false, false, false));
  }

  void startUpFailureLeavesNoUnitName() {
    QFile file(dir_ + "/bad.tpl");
    QVERIFY(file.open(QIODevice::WriteOnly));
    // The second macro is not closed, so reading the template fails although UNITNAME stands
    // complete in the line before.
    file.write("Unit <!UNITNAME>;\nType <!DATATYPE\n");
    file.close();
    Script script;
    script.directory = dir_.toStdString();
    // Ok is for the box about the broken template, shown while the window is built, and Yes for
    // the question about blank values. The last error gets the default Ok.
    script.answers = {DialogButton::Ok, DialogButton::Yes};
    auto window = MakeWindow(script, {file.fileName()});
    window->GenerateButton->click();
    // Names read before the failure are not kept, so UNITNAME counts as unknown.
    QCOMPARE(script.shown.back().text, QString("Unknown macro UNITNAME encountered!"));
  }

  // The real chooser and the real message boxes, driven through the keyboard.
  void realDialogsEndToEnd() {
    // show_message and choose_directory are left unset, so the window uses its own dialogs.
    tarvick::MainformEnvironment environment;
    environment.program_path = "/nonexistent/bin/tarvick";
    environment.arguments = QStringList{environment.program_path};
    environment.today = tarvick::testing::FixedDate;
    TTarvickMainform window(std::move(environment));
    Fill(window, kValues);
    window.OwnsObjectCheckbox->setChecked(true);
    const QString target_dir = dir_ + "/new/units";

    QStringList seen;
    // click blocks while a modal dialog is open, so the keys come from this timer callback. It
    // looks again every 10 ms until a dialog is there and notes each one as its object name, a
    // colon and its title. The locals it captures stay alive because both clicks return before the
    // function ends.
    std::function<void()> step = [&] {
      QWidget* modal = QApplication::activeModalWidget();
      if (modal == nullptr) {
        QTimer::singleShot(10, step);
        return;
      }
      seen << modal->objectName() + ":" + modal->windowTitle();
      if (auto* chooser = qobject_cast<tarvick::DirectoryChooser*>(modal)) {
        QTest::keyClicks(chooser->NameField, target_dir);  // replaces the selected path
        QTest::keyClick(chooser->NameField, Qt::Key_Return);
        // The next dialog opens only after this callback has returned and the chooser has closed,
        // so it needs a new timer.
        QTimer::singleShot(10, step);
      } else {
        QTest::keyClick(modal, Qt::Key_Return);  // "OK", or "&Yes" to the overwrite question
        // The first run shows two dialogs and leaves one timer waiting. The second run starts
        // another, and the two share its three dialogs: one stops at the fourth dialog, the other
        // at the fifth. With a single timer nothing would answer the fifth.
        if (seen.size() < 4) QTimer::singleShot(10, step);
      }
    };
    QTimer::singleShot(0, step);
    window.GenerateButton->click();
    QCOMPARE(Read(target_dir + "/MyList.pas"), Expected(kValues, true, false, false));

    // Again: the file exists now, and Enter answers the overwrite question with "&Yes".
    window.MacroGrid->SetValueCell(2, "TObject");
    // The new DATATYPE in row 2 makes the second unit differ from the first, so a file that was
    // not replaced would be noticed.
    QTimer::singleShot(0, step);
    window.GenerateButton->click();
    QCOMPARE(Read(target_dir + "/MyList.pas"),
             Expected({"MyList", ", SysUtils", "TObject", "TMyList"}, true, false, false));
    // Chooser and report in the first run; chooser, question and report in the second.
    QCOMPARE(seen.size(), 5);
    QVERIFY(seen[0].endsWith(":Select Directory"));
    // section(':', 1) is the text after the first colon, which is the window title.
    QCOMPARE(seen[1].section(':', 1), QString("Information"));
    QCOMPARE(seen[3].section(':', 1), QString("Confirm"));
  }

  // Names are the template's bytes whatever their encoding, and the window writes what the
  // command line writes for the same template, values and options.
  void eightBitNamesGenerateAsOnTheCommandLine() {
#ifdef _WIN32
    QSKIP("names are shown through the ANSI code page on Windows: ansiNamesGenerateAsOnTheCommandLine");
#endif
    const QString template_path = dir_ + "/eight-bit.tpl";
    QFile file(template_path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(EightBitTemplate());
    file.close();
    QVERIFY(QDir(dir_).mkdir("window"));
    QVERIFY(QDir(dir_).mkdir("cli"));

    Script script;
    script.directory = (dir_ + "/window").toStdString();
    auto window = MakeWindow(script, {template_path});
    // UNITNAME and the three eight-bit names get rows; DEFINES also stands in the template but
    // gets none.
    QCOMPARE(window->MacroGrid->RowCount(), 4);
    const std::vector<std::string> names{"UNITNAME", "GR\xD6SSE",
                                         "GR\xC3\x96\xC3\x9F"
                                         "E",
                                         "caf\xE9"};
    const QStringList shown{"UNITNAME", QStringLiteral("GR\u00D6SSE"), QStringLiteral("GR\u00D6\u00DFE"),
                            QStringLiteral("caf\u00E9")};
    for (int row = 0; row < 4; ++row) {
      // The grid keeps the name's raw bytes and shows decoded text. The byte D6 followed by S is
      // not valid UTF-8, so that name is shown as Latin-1, while C3 96 is valid and becomes one
      // letter.
      QCOMPARE(window->MacroGrid->NameCell(row), names[size_t(row)]);
      QCOMPARE(window->MacroGrid->item(row, 0)->text(), shown[row]);
    }
    const QStringList values{"Bytes", QStringLiteral(" Gr\u00F6\u00DFe \u00E4 "), QStringLiteral("\u20AC"), "plain"};
    Fill(*window, values);
    window->makeCompareProcCheckbox->setChecked(true);
    window->GenerateButton->click();
    QCOMPARE(script.shown.size(), size_t{1});
    QCOMPARE(script.shown[0].kind, DialogKind::Information);

    std::vector<std::string> args;
    for (int row = 0; row < 4; ++row) {
      args.push_back("-D");
      // The name is passed as the template's raw bytes and the value as UTF-8, which is what the
      // window writes for it.
      args.push_back(names[size_t(row)] + "=" + values[row].toUtf8().toStdString());
    }
    args.insert(args.end(), {"--compare-proc", "-o", (dir_ + "/cli").toStdString(), template_path.toStdString()});
    QCOMPARE(RunCli(args), 0);

    const QByteArray from_window = Read(dir_ + "/window/Bytes.pas");
    // Checked before the comparison below, since two missing files would read as equal. It also
    // shows that the blanks around the second value are trimmed while the one inside it stays.
    QVERIFY(
        from_window.contains("'Gr\xC3\xB6\xC3\x9F"
                             "e \xC3\xA4'; B = '\xE2\x82\xAC'; C = 'plain'"));
    QCOMPARE(from_window, Read(dir_ + "/cli/Bytes.pas"));
  }

  void eightBitNamesAreShownInQuestions() {
#ifdef _WIN32
    QSKIP("names are shown through the ANSI code page on Windows: ansiNamesGenerateAsOnTheCommandLine");
#endif
    const QString template_path = dir_ + "/eight-bit.tpl";
    QFile file(template_path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(EightBitTemplate());
    file.close();
    Script script;
    script.answers = {DialogButton::No};
    auto window = MakeWindow(script, {template_path});
    // The two blank rows have one name in Latin-1 and one in UTF-8, so the question has to decode
    // both kinds. The script needs no directory because No ends the command before the chooser.
    Fill(*window, {"Bytes", "", "", "x"});
    window->GenerateButton->click();
    QCOMPARE(script.shown.size(), size_t{1});
    QCOMPARE(script.shown[0].text,
             QStringLiteral("Macros GR\u00D6SSE, GR\u00D6\u00DFE are undefined. Proceed anyway?"));
  }

  // On Windows names and values are bytes of the ANSI code page: shown through it, typed into
  // it, and written unchanged, as tarvick-cli writes them.
  void ansiNamesGenerateAsOnTheCommandLine() {
#ifndef _WIN32
    QSKIP("Windows only: elsewhere names are shown as UTF-8 or Latin-1 (eightBitNamesGenerateAsOnTheCommandLine)");
#else
    // The characters expected below are those of page 1252; another page would show others for the
    // same bytes.
    if (GetACP() != 1252) QSKIP("needs the ANSI code page 1252 (Western European)");
    const QString template_path = dir_ + "/eight-bit.tpl";
    QFile file(template_path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(EightBitTemplate());
    file.close();
    QVERIFY(QDir(dir_).mkdir("window"));
    QVERIFY(QDir(dir_).mkdir("cli"));

    Script script;
    script.directory = (dir_ + "/window").toStdString();
    auto window = MakeWindow(script, {template_path});
    QCOMPARE(window->MacroGrid->RowCount(), 4);
    // The UTF-8 name is two characters of code page 1252 for each of its letters past ASCII.
    const QStringList shown{"UNITNAME", QStringLiteral("GR\u00D6SSE"), QStringLiteral("GR\u00C3\u2013\u00C3\u0178E"),
                            QStringLiteral("caf\u00E9")};
    // In page 1252 the byte C3 is a capital A with a tilde, 96 an en dash and 9F a capital Y with
    // two dots, which gives the four characters between GR and E.
    for (int row = 0; row < 4; ++row) QCOMPARE(window->MacroGrid->item(row, 0)->text(), shown[row]);
    const QStringList values{"Bytes", QStringLiteral(" Gr\u00F6\u00DFe \u00E4 "), QStringLiteral("\u20AC"), "plain"};
    Fill(*window, values);
    window->makeCompareProcCheckbox->setChecked(true);
    window->GenerateButton->click();
    QCOMPARE(script.shown.size(), size_t{1});
    QCOMPARE(script.shown[0].kind, DialogKind::Information);

    const std::vector<std::string> names{"UNITNAME", "GR\xD6SSE",
                                         "GR\xC3\x96\xC3\x9F"
                                         "E",
                                         "caf\xE9"};
    // The bytes that page 1252 gives for the values above: F6, DF and E4 for the letters and the
    // single byte 80 for the euro sign.
    const std::vector<std::string> typed{"Bytes",
                                         " Gr\xF6\xDF"
                                         "e \xE4 ",
                                         "\x80", "plain"};
    std::vector<std::string> args;
    for (std::size_t row = 0; row < 4; ++row) {
      args.push_back("-D");
      args.push_back(names[row] + "=" + typed[row]);
    }
    args.insert(args.end(), {"--compare-proc", "-o", (dir_ + "/cli").toStdString(), template_path.toStdString()});
    QCOMPARE(RunCli(args), 0);

    const QByteArray from_window = Read(dir_ + "/window/Bytes.PAS");
    // Proves that the window wrote real content, trimmed and in single bytes, before the two files
    // are compared.
    QVERIFY(
        from_window.contains("'Gr\xF6\xDF"
                             "e \xE4'; B = '\x80'; C = 'plain'"));
    QCOMPARE(from_window, Read(dir_ + "/cli/Bytes.PAS"));
#endif
  }

  // The chooser opens at D:\Daten\Projects\D32 when that directory exists, and at the current
  // directory otherwise.
  void chooserStartsInThePreferredDirectory() {
#ifndef _WIN32
    QSKIP("Windows only: the preferred start directory is on drive D:");
#else
    const QString preferred = "D:/Daten/Projects/D32";
    if (!QDir("D:/").exists()) QSKIP("there is no drive D: here");
    // The test makes and removes this directory itself, so it stops if one is already there that
    // it did not make.
    QVERIFY2(!QDir(preferred).exists(), "D:\\Daten\\Projects\\D32 exists before the test");
    QVERIFY(QDir().mkpath(preferred));
    Script script;
    script.directory = dir_.toStdString();
    auto window = MakeWindow(script);
    Fill(*window, kValues);
    window->GenerateButton->click();
    // Removed between the clicks so that the second run has to fall back to the current directory.
    // rmpath also takes away the parents, as long as they are empty.
    QVERIFY(QDir("D:/").rmpath("Daten/Projects/D32"));
    // The unit exists by now, but the overwrite question needs the chosen directory and so comes
    // after the chooser. The default Ok therefore does not change the recorded starts.
    window->GenerateButton->click();
    QCOMPARE(script.chooser_starts, (std::vector<std::string>{"D:\\Daten\\Projects\\D32", ""}));
#endif
  }

 private:
  // Optional so that init can destroy one directory and make the next in its place.
  std::optional<QTemporaryDir> temp_;
  // The path of temp_ with native separators and none at its end, as UnitPath needs it.
  QString dir_;
};

QTEST_MAIN(tst_Generate)
#include "tst_generate.moc"
