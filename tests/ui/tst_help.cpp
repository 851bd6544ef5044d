/*
 * Checks how the program finds its manual and hands it to an opener, both through a whole window
 * and through the free functions behind it. Most tests write a small tree into a temporary
 * directory, build a window for a program path in that tree, and compare the path found, the state
 * of the Help button and what a MessageLog recorded. Some tests swap the opener for one that fails
 * at once or holds back its failure callback, while others run real commands and wait in the event
 * loop for them to end. The tree has to be written before the window is built, because the
 * button's state is read straight afterwards.
 */
#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>
#include <functional>
#include <memory>
#include <vector>

#include "mainform_fixture.hpp"
#include "ui/app_paths.hpp"
#include "ui/help_opener.hpp"

using tarvick::DialogKind;
using tarvick::testing::MakeMainform;
using tarvick::testing::MessageLog;

namespace {

// QVERIFY returns from the function it stands in, so a failed check here marks the test as failed
// but ends only this helper.
void Write(const QString& path, const QByteArray& bytes) {
  // Parent directories are made first so that callers can name nested paths: "/t/bin/tarvick.html"
  // creates "/t/bin". mkpath also succeeds when the directory is already there, so several files
  // can share one.
  QVERIFY(QDir().mkpath(QFileInfo(path).path()));
  QFile file(path);
  QVERIFY(file.open(QIODevice::WriteOnly));
  file.write(bytes);
}

// A file that cannot be opened reads as empty, so comparing it with expected text that is not
// empty fails.
QByteArray Read(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

}  // namespace

class tst_Help : public QObject {
  Q_OBJECT

 private slots:
  // QtTest calls this before each test function and each data row. Emplacing destroys the previous
  // directory with its files before a new one is made, so no manual from an earlier row can be
  // found by a later one.
  void init() {
    temp_.emplace();
    QVERIFY(temp_->isValid());
    dir_ = temp_->path();
  }

  void candidatesAreRelativeToTheProgram() {
    // The order is the order of preference that the lookup rows below rely on. The ".." stays in
    // the path as written, so expected values elsewhere must spell it the same way.
    QCOMPARE(tarvick::HelpFileCandidates("/opt/tarvick/bin/tarvick"),
             (QStringList{"/opt/tarvick/bin/tarvick.HLP", "/opt/tarvick/bin/../share/doc/tarvick/tarvick.html",
                          "/opt/tarvick/bin/tarvick.html"}));
  }

  // Where the manual lies (relative to the temporary directory), where the program lies, and
  // what Help finds; "" for nothing.
  void helpIsFoundRelativeToTheProgram_data() {
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<QString>("program");
    QTest::addColumn<QString>("found");
    QTest::newRow("installed prefix") << QStringList{"prefix/share/doc/tarvick/tarvick.html"} << "prefix/bin/tarvick"
                                      << "prefix/bin/../share/doc/tarvick/tarvick.html";
    QTest::newRow("build tree") << QStringList{"build/src/ui/tarvick.html"} << "build/src/ui/tarvick"
                                << "build/src/ui/tarvick.html";
    // All three candidates exist here, so only the order of the list decides.
    QTest::newRow("help file beside the program first")
        << QStringList{"prefix/bin/tarvick.HLP", "prefix/share/doc/tarvick/tarvick.html", "prefix/bin/tarvick.html"}
        << "prefix/bin/tarvick"
        << "prefix/bin/tarvick.HLP";
    QTest::newRow("installed before build copy")
        << QStringList{"prefix/share/doc/tarvick/tarvick.html", "prefix/bin/tarvick.html"} << "prefix/bin/tarvick"
        << "prefix/bin/../share/doc/tarvick/tarvick.html";
    // The file has the right name but lies under another package's directory, which is not among
    // the candidates.
    QTest::newRow("none") << QStringList{"prefix/share/doc/other/tarvick.html"} << "prefix/bin/tarvick"
                          << "";
    // Writing index.html turns tarvick.html into a directory, so a candidate path exists without
    // being a file.
    QTest::newRow("a directory is no manual")
        << QStringList{"prefix/bin/tarvick.html/index.html"} << "prefix/bin/tarvick"
        << "";
  }
  void helpIsFoundRelativeToTheProgram() {
    QFETCH(QStringList, files);
    QFETCH(QString, program);
    QFETCH(QString, found);
    for (const QString& file : files) Write(dir_ + "/" + file, "<html></html>");
    // The program file also brings its directory into being. In the "installed prefix" row nothing
    // else creates prefix/bin, and on Unix a path through "prefix/bin/.." resolves only if bin
    // exists.
    Write(dir_ + "/" + program, "#!/bin/sh\n");
    MessageLog log;
    auto window = MakeMainform(log, dir_ + "/" + program);
    // The empty case is kept apart because joining dir_ with an empty name would give the
    // directory itself instead of an empty path.
    QCOMPARE(window->HelpFile(), found.isEmpty() ? QString() : dir_ + "/" + found);
    QCOMPARE(window->HelpButton->isEnabled(), !found.isEmpty());
    // A disabled button ignores clicks, so there is nothing more to check without a manual.
    if (found.isEmpty()) return;
    QTest::mouseClick(window->HelpButton, Qt::LeftButton);
    QCOMPARE(log.opened, std::vector<QUrl>{QUrl::fromLocalFile(dir_ + "/" + found)});
    QVERIFY(log.shown.empty());
  }

  void failingOpenerShowsAnErrorBox() {
    Write(dir_ + "/bin/tarvick.html", "<html></html>");
    MessageLog log;
    auto window = MakeMainform(log, dir_ + "/bin/tarvick");
    // The environment is copied from a fixture window so that the new window keeps the handlers
    // that write to the log. Only the opener is replaced, and the copy outlives the window it came
    // from.
    tarvick::MainformEnvironment environment = window->Environment();
    // Returning false means that opening failed at once; the callback for a later failure is not
    // used.
    environment.open_help = [](const QUrl&, const std::function<void()>&) { return false; };
    window.reset();
    window = std::make_unique<tarvick::TTarvickMainform>(environment);
    QTest::mouseClick(window->HelpButton, Qt::LeftButton);
    QCOMPARE(log.shown.size(), size_t{1});
    QCOMPARE(log.shown[0].kind, DialogKind::Error);
    QCOMPARE(log.shown[0].caption, QString("Tarvick"));
    QCOMPARE(log.shown[0].text, "Cannot open the help file " + dir_ + "/bin/tarvick.html.");
  }

  // Help is looked up whatever becomes of the template: it works when there is a manual and is
  // disabled when there is none.
  void helpAfterAMalformedTemplate_data() {
    QTest::addColumn<bool>("manual");
    QTest::newRow("with a manual") << true;
    QTest::newRow("without a manual") << false;
  }
  void helpAfterAMalformedTemplate() {
    QFETCH(bool, manual);
    if (manual) Write(dir_ + "/bin/tarvick.html", "<html></html>");
    // "<!OK>" is well formed, while "<!BROKEN" has no closing delimiter, so building the window
    // produces exactly one message.
    Write(dir_ + "/bad.tpl", "<!OK>\n<!BROKEN\n");
    MessageLog log;
    auto window = MakeMainform(log, dir_ + "/bin/tarvick", {dir_ + "/bad.tpl"});
    // A count of one also shows that a missing manual adds no box of its own.
    QCOMPARE(log.shown.size(), size_t{1});
    QCOMPARE(log.shown[0].text, QString("Macro delimiter \">\" not found in line BROKEN."));
    QCOMPARE(window->HelpButton->isEnabled(), manual);
    QCOMPARE(window->HelpFile(), manual ? dir_ + "/bin/tarvick.html" : QString());
    if (!manual) return;
    QTest::mouseClick(window->HelpButton, Qt::LeftButton);
    QCOMPARE(log.opened, std::vector<QUrl>{QUrl::fromLocalFile(dir_ + "/bin/tarvick.html")});
  }

  // A handler that fails late reports to the window that started it, and to nothing once that
  // window is gone.
  void lateFailureReachesTheWindowThatAsked() {
    Write(dir_ + "/bin/tarvick.html", "<html></html>");
    std::vector<std::function<void()>> late;
    MessageLog log;
    tarvick::MainformEnvironment environment = MakeMainform(log, dir_ + "/bin/tarvick")->Environment();
    // Returning true claims that the command started. The stored callbacks let the test choose
    // when each command fails, and in which order.
    environment.open_help = [&late](const QUrl&, std::function<void()> on_late_failure) {
      late.push_back(std::move(on_late_failure));
      return true;
    };
    auto first = std::make_unique<tarvick::TTarvickMainform>(environment);
    auto second = std::make_unique<tarvick::TTarvickMainform>(environment);
    QTest::mouseClick(first->HelpButton, Qt::LeftButton);
    QTest::mouseClick(second->HelpButton, Qt::LeftButton);
    QCOMPARE(late.size(), size_t{2});
    QVERIFY(log.shown.empty());
    // Callbacks are stored in click order, so late[1] belongs to the second window. It is run
    // after that window is destroyed and must log nothing, even though the first window is still
    // there to show a box.
    second.reset();
    late[1]();
    QVERIFY(log.shown.empty());
    late[0]();
    QCOMPARE(log.shown.size(), size_t{1});
    QCOMPARE(log.shown[0].text, "Cannot open the help file " + dir_ + "/bin/tarvick.html.");
  }

  // The build puts the manual beside the program, so Help works from the build tree.
  void builtProgramFindsTheManual() {
    const QString program = TARVICK_PROGRAM_PATH;
    const QString manual = QFileInfo(program).path() + "/tarvick.html";
    // The third candidate is expected, so this also requires that neither of the two preferred
    // ones exists around the built program.
    QCOMPARE(tarvick::FindHelpFile(program), manual);
    QCOMPARE(Read(manual), Read(TARVICK_MANUAL_SOURCE));
  }

  // Run by ui.help_installed with TARVICK_INSTALL_PREFIX set to a fresh install of the build.
  void installedProgramFindsTheManual() {
    const QString prefix = qEnvironmentVariable("TARVICK_INSTALL_PREFIX");
    // An ordinary run has no installed tree to look at, so it skips instead of failing.
    if (prefix.isEmpty()) QSKIP("runs as ui.help_installed, with TARVICK_INSTALL_PREFIX naming an installed tree");
    const QString manual = prefix + "/bin/../share/doc/tarvick/tarvick.html";
    QCOMPARE(tarvick::FindHelpFile(prefix + "/bin/tarvick"), manual);
    QCOMPARE(Read(manual), Read(TARVICK_MANUAL_SOURCE));
    MessageLog log;
    auto window = MakeMainform(log, prefix + "/bin/tarvick");
    QVERIFY(window->HelpButton->isEnabled());
    QTest::mouseClick(window->HelpButton, Qt::LeftButton);
    QCOMPARE(log.opened, std::vector<QUrl>{QUrl::fromLocalFile(manual)});
  }

  // The window's own opener runs xdg-open; one that starts and then fails is reported when it ends.
  void applicationOpenerReportsALateFailure() {
#ifdef _WIN32
    QSKIP("xdg-open is a Unix desktop's; on Windows see windowsOpenerFailsAtOnceWithoutAHandler");
#endif
    Write(dir_ + "/path/xdg-open", "#!/bin/sh\necho \"$1\" > \"$(dirname \"$0\")/asked\"\nexit 4\n");
    QVERIFY(QFile::setPermissions(dir_ + "/path/xdg-open", QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    Write(dir_ + "/bin/tarvick.html", "<html></html>");
    const QByteArray old_path = qgetenv("PATH");
    qputenv("PATH", QFile::encodeName(dir_ + "/path:") + old_path);
    MessageLog log;
    tarvick::MainformEnvironment environment = tarvick::MainformEnvironment::FromApplication();
    environment.program_path = dir_ + "/bin/tarvick";
    environment.arguments = QStringList{environment.program_path};
    // Boxes are recorded and answered with Ok at once, so no dialog waits for a user.
    environment.show_message = [&log](const tarvick::MessageRequest& request) {
      log.shown.push_back(request);
      return tarvick::DialogButton::Ok;
    };
    tarvick::TTarvickMainform window(environment);
    QTest::mouseClick(window.HelpButton, Qt::LeftButton);
    // The search path is put back before the first check, since a failing check leaves the
    // function and would otherwise pass the changed path on to later tests.
    qputenv("PATH", old_path);
    QTRY_COMPARE(log.shown.size(), size_t{1});
    QCOMPARE(log.shown[0].kind, DialogKind::Error);
    QCOMPARE(log.shown[0].text, "Cannot open the help file " + dir_ + "/bin/tarvick.html.");
    QCOMPARE(Read(dir_ + "/path/asked"), (dir_ + "/bin/tarvick.html\n").toUtf8());
  }

  // The opener keeps its failure callback until it has handled the command's end, and then lets
  // it go: once the callback is gone, the verdict is in, however late the command ended.
  void desktopOpenerRunsTheCommandWithThePath_data() {
    QTest::addColumn<QString>("script");
    QTest::addColumn<bool>("fails");
    // With "sh -c", the argument after the script becomes $0 and the next one $1. The test
    // supplies the output file as $0, and the opener adds the manual's path as $1.
    QTest::newRow("succeeds") << "printf %s \"$1\" > \"$0\"" << false;
    QTest::newRow("fails after its work") << "printf %s \"$1\" > \"$0\"; sleep 1; exit 3" << true;
  }
  void desktopOpenerRunsTheCommandWithThePath() {
#ifdef _WIN32
    QSKIP("the desktop's opener is a command run with the file's path; Windows opens files with ShellExecuteW");
#endif
    QFETCH(QString, script);
    QFETCH(bool, fails);
    const QString out = dir_ + "/opened";
    auto failed = std::make_shared<bool>(false);
    // The weak pointer counts the holders of the flag without being one, which shows when the
    // opener has dropped its copy of the callback.
    std::weak_ptr<bool> pending = failed;
    // The blank in the file name shows that the path reaches the command as a single argument.
    QVERIFY(tarvick::OpenWithDesktop(dir_ + "/the manual.html", [failed] { *failed = true; },
                                     {"/bin/sh", "-c", script, out}));
    // While the opener holds the callback the count is above 1; it falls to 1 when only the local
    // pointer is left. A successful command never calls back, so this is the one signal that
    // serves both rows.
    QTRY_VERIFY_WITH_TIMEOUT(pending.use_count() == 1, 30000);
    QCOMPARE(*failed, fails);
    QCOMPARE(Read(out), (dir_ + "/the manual.html").toUtf8());
  }

  void desktopOpenerReportsAFailureWhenTheCommandFails() {
#ifdef _WIN32
    QSKIP("the desktop's opener is a command run with the file's path; Windows opens files with ShellExecuteW");
#endif
    bool failed = false;
    // The added path becomes $0 of this script, which ignores it and exits with 3.
    QVERIFY(tarvick::OpenWithDesktop(dir_ + "/manual.html", [&failed] { failed = true; }, {"/bin/sh", "-c", "exit 3"}));
    QTRY_VERIFY(failed);
  }

  // A command that cannot start is reported by the return value alone: the callback is let go at
  // once, so it can never run later.
  void desktopOpenerFailsAtOnceWithoutTheCommand() {
    auto failed = std::make_shared<bool>(false);
    std::weak_ptr<bool> pending = failed;
    QVERIFY(!tarvick::OpenWithDesktop(dir_ + "/manual.html", [failed] { *failed = true; }, {dir_ + "/no-such-opener"}));
    // The temporary callback dies with the statement above, so a count of 1 means that the opener
    // kept no copy.
    QCOMPARE(pending.use_count(), 1);
    QVERIFY(!*failed);
  }

  // On Windows the system's handler for the file's type opens the file (ShellExecuteW): a type
  // without a handler, or a file that is not there, fails at once.
  void windowsOpenerFailsAtOnceWithoutAHandler() {
#ifndef _WIN32
    QSKIP("Windows only: elsewhere a command opens the file (desktopOpenerFailsAtOnceWithoutTheCommand)");
#else
    Write(dir_ + "/manual.tarvick-no-handler", "<html></html>");
    bool failed = false;
    QVERIFY(!tarvick::OpenWithDesktop(dir_ + "/manual.tarvick-no-handler", [&failed] { failed = true; }));
    QVERIFY(!tarvick::OpenWithDesktop(dir_ + "/missing.html", [&failed] { failed = true; }));
    QVERIFY(!failed);
#endif
  }

 private:
  // An optional lets init replace the directory, since a QTemporaryDir cannot be assigned.
  std::optional<QTemporaryDir> temp_;
  QString dir_;
};

QTEST_MAIN(tst_Help)
#include "tst_help.moc"
