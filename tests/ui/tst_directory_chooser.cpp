/*
 * Tests the directory chooser in two ways: by building a DirectoryChooser and reading its widgets,
 * and by calling ChooseDirectory, which blocks until the dialog closes. For the blocking call a
 * test first queues its user actions with WhenShown, and the modal event loop then runs them. The
 * tests share one temporary directory, so those that create something there use names of their
 * own. Tests that change HOME put it back before they check the result. Under root, the test of an
 * unreadable directory is done by a copy of the program with another user id.
 */
#ifndef _WIN32
#include <fcntl.h>
#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include <QComboBox>
#include <QDir>
#include <QFileSystemModel>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <cerrno>
#include <functional>
#include <system_error>

#include "engine/macro_error.hpp"
#include "ui/directory_chooser.hpp"
#include "ui/window_font.hpp"

using tarvick::ChooseDirectory;
using tarvick::DirectoryChooser;

// The chosen directory as the chooser gives it: with the system's own separators.
static QString Native(const QString& path) { return QDir::toNativeSeparators(path); }

class tst_DirectoryChooser : public QObject {
  Q_OBJECT

 private:
  // Acts on the chooser once it runs modally, as a user would.
  static void WhenShown(std::function<void(DirectoryChooser*)> act) {
    // A zero timer fires only once an event loop runs, so this must be called before
    // ChooseDirectory, whose modal loop then starts the callback. The lambda copies act because
    // WhenShown has returned by then.
    QTimer::singleShot(0, [act] {
      auto* chooser = qobject_cast<DirectoryChooser*>(QApplication::activeModalWidget());
      QVERIFY(chooser != nullptr);
      act(chooser);
    });
  }

  // Root reads every directory, so a test of an unreadable one runs again as "nobody": this
  // program is copied to a directory that "nobody" can reach (the build tree may lie below one
  // that only its owner can enter) and runs only `function` there.
  static void RunAsNobody(const char* function) {
#ifdef _WIN32
    (void)function;
    QSKIP("Windows has no user \"nobody\"");
#else
    // The directory and all in it are removed when place goes out of scope, after the child has
    // been waited for.
    QTemporaryDir place(QDir::tempPath() + "/tarvick-nobody-XXXXXX");
    QVERIFY(place.isValid());
    const QString dir = place.path();
    const QString program = dir + "/tst_directory_chooser";
    const QString runtime = dir + "/runtime";
    const QString home = dir + "/home";
    // QTemporaryDir makes its directory for the owner alone; other users need read and enter
    // rights here to start the copy.
    QVERIFY(QFile::setPermissions(dir, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup |
                                           QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther));
    QVERIFY(QFile::copy(QCoreApplication::applicationFilePath(), program));
    QVERIFY(QDir().mkdir(runtime) && QDir().mkdir(home));
    // The child gets these two directories as its own. They carry the id that setuid sets below,
    // and mode 0700, which a runtime directory must have.
    for (const QString& own : {runtime, home}) {
      QVERIFY(::chown(QFile::encodeName(own).constData(), 65534, 65534) == 0);
      QVERIFY(::chmod(QFile::encodeName(own).constData(), 0700) == 0);
    }
    const QByteArray out_path = QFile::encodeName(dir + "/output");
    // Opened as root before the fork: the child inherits the descriptor and can write to it,
    // though mode 0600 would keep it from opening the file itself.
    const int out = ::open(out_path.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    QVERIFY(out >= 0);
    // argv and envp hold pointers into these arrays, so the arrays need names and must stay
    // unchanged until execve has run.
    QByteArray program_bytes = QFile::encodeName(program);
    QByteArray function_bytes(function);
    QByteArray platform = "QT_QPA_PLATFORM=offscreen";
    QByteArray locale = "LC_ALL=C";
    QByteArray runtime_env = "XDG_RUNTIME_DIR=" + QFile::encodeName(runtime);
    QByteArray home_env = "HOME=" + QFile::encodeName(home);
    char* argv[] = {program_bytes.data(), function_bytes.data(), nullptr};
    // This is the child's whole environment: no display from the parent, a fixed locale for its
    // messages, and a HOME it can write to.
    char* envp[] = {platform.data(), locale.data(), runtime_env.data(), home_env.data(), nullptr};
    const pid_t pid = ::fork();
    if (pid == 0) {
      // The order matters: groups and group id are given up while the process is still root, since
      // setuid takes away the right to change them. A failure here ends in status 126, and a
      // failed execve in 127. _exit leaves without running destructors, so the child does not
      // delete the parent's temporary directory.
      if (::dup2(out, 1) < 0 || ::dup2(out, 2) < 0 || ::chdir(QFile::encodeName(home).constData()) != 0 ||
          ::setgroups(0, nullptr) != 0 || ::setgid(65534) != 0 || ::setuid(65534) != 0) {
        ::_exit(126);
      }
      ::execve(argv[0], argv, envp);
      ::_exit(127);
    }
    ::close(out);
    int status = 0;
    // fork gives -1 on failure, and the test for pid > 0 keeps waitpid from then waiting for any
    // child at all.
    QVERIFY(pid > 0 && ::waitpid(pid, &status, 0) == pid);
    QFile output(dir + "/output");
    QVERIFY(output.open(QIODevice::ReadOnly));
    const QByteArray log = output.readAll();
    // 126 and 127 say that the copy never started its tests. That is a limit of the machine and
    // not a result, so the test is skipped.
    if (WIFEXITED(status) && (WEXITSTATUS(status) == 126 || WEXITSTATUS(status) == 127)) {
      QSKIP("running as root and cannot run a copy of this test as \"nobody\" here");
    }
    // The child's own output becomes the failure message; otherwise the cause would be lost with
    // the temporary directory.
    QVERIFY2(WIFEXITED(status) && WEXITSTATUS(status) == 0, log.constData());
    // A skipped test also ends with status 0, so the PASS line is looked for to prove that the
    // function ran to its end.
    QVERIFY2(log.contains("PASS   : tst_DirectoryChooser::" + QByteArray(function) + "()"), log.constData());
#endif
  }

  // Lives as long as the test object, so directories made by one test are still there for the
  // next.
  QTemporaryDir temp_;

 private slots:
  void opensAtStartWithTheFullPathSelected() {
    DirectoryChooser chooser(temp_.path());
    QCOMPARE(chooser.Directory(), Native(temp_.path()));
    // The whole path is selected so that typing replaces it; some tests below type into the field
    // without clearing it first.
    QVERIFY(chooser.NameField->hasSelectedText());
    QCOMPARE(chooser.NameField->selectedText(), Native(temp_.path()));
    QVERIFY(chooser.OkButton->isDefault());
  }

  void missingStartOpensAtCurrentDirectory() {
    // Neither a path that does not exist nor an empty one is an error: both open the chooser at
    // the current directory. On Unix the sample path is one odd relative name without separators,
    // and missing too.
    DirectoryChooser chooser("D:\\Daten\\Projects\\D32");
    QCOMPARE(chooser.Directory(), Native(QDir::currentPath()));
    DirectoryChooser empty{QString()};
    QCOMPARE(empty.Directory(), Native(QDir::currentPath()));
  }

  void browsingRewritesTheNameField() {
    QVERIFY(QDir(temp_.path()).mkpath("sub/deeper"));
    DirectoryChooser chooser(temp_.path());
    auto* model = qobject_cast<QFileSystemModel*>(chooser.DirectoryList->model());
    const QModelIndex sub = model->index(temp_.path() + "/sub");
    QVERIFY(sub.isValid());
    // The signals are emitted by hand, so the window need not be shown or laid out. After clicked
    // the test looks at the chosen directory, and after activated at the root of the list.
    emit chooser.DirectoryList->clicked(sub);
    QCOMPARE(chooser.Directory(), Native(temp_.path() + "/sub"));
    emit chooser.DirectoryList->activated(sub);
    QCOMPARE(chooser.DirectoryList->rootIndex(), sub);
    // sub/.. stands for the parent of sub, so activating it must lead back to the temporary
    // directory.
    emit chooser.DirectoryList->activated(model->index(temp_.path() + "/sub/.."));
    QCOMPARE(chooser.Directory(), Native(temp_.path()));
  }

  void okCreatesTypedDirectoryWithParents() {
    const QString typed = temp_.path() + "/new/nested/units";
    WhenShown([typed](DirectoryChooser* chooser) {
      chooser->NameField->clear();
      QTest::keyClicks(chooser->NameField, typed);
      QTest::keyClick(chooser->NameField, Qt::Key_Return);
    });
    // Blocks until the Return key queued above has closed the dialog; the new directory and its
    // two missing parents must exist by then.
    const auto chosen = ChooseDirectory(temp_.path().toStdString());
    QVERIFY(chosen.has_value());
    QCOMPARE(QString::fromStdString(*chosen), typed);
    QVERIFY(QDir(typed).exists());
  }

  void typedTrailingSeparatorIsReturnedAsTyped() {
    const QString typed = temp_.path() + "/trailing/";
    WhenShown([typed](DirectoryChooser* chooser) {
      chooser->NameField->setText(typed);
      chooser->OkButton->click();
    });
    // The result is the typed text and not a tidied path: the final slash is still there. value()
    // throws if the dialog was cancelled.
    QCOMPARE(QString::fromStdString(ChooseDirectory(temp_.path().toStdString()).value()), typed);
  }

  void cancelEscapeAndCloseCreateNothing_data() {
    QTest::addColumn<int>("how");
    QTest::newRow("Cancel") << 0;
    QTest::newRow("Escape") << 1;
    QTest::newRow("close box") << 2;
  }
  void cancelEscapeAndCloseCreateNothing() {
    QFETCH(int, how);
    const QString typed = temp_.path() + "/never";
    // Each way out is taken with a new path in the field, so a directory made before the user
    // confirms would be found below.
    WhenShown([typed, how](DirectoryChooser* chooser) {
      chooser->NameField->setText(typed);
      if (how == 0) chooser->CancelButton->click();
      if (how == 1) QTest::keyClick(chooser->NameField, Qt::Key_Escape);
      if (how == 2) chooser->close();
    });
    QVERIFY(!ChooseDirectory(temp_.path().toStdString()).has_value());
    // The three rows share this name, which works because none of them may create it.
    QVERIFY(!QDir(typed).exists());
  }

  void emptyNameFieldFails() {
    WhenShown([](DirectoryChooser* chooser) {
      chooser->NameField->clear();
      chooser->OkButton->click();
    });
    try {
      // The error leaves ChooseDirectory for its caller after the OK click. A normal return would
      // reach QFAIL.
      ChooseDirectory(temp_.path().toStdString());
      QFAIL("an empty name was accepted");
    } catch (const tarvick::FileError& error) {
      QCOMPARE(QString(error.what()), QString("Unable to create directory"));
    }
  }

  // A relative name is joined to the shown directory by the engine's rule, which on Windows puts
  // "\\" for every "/".
  static QString Joined(const QString& path) {
#ifdef _WIN32
    return QDir::toNativeSeparators(path);
#else
    return path;
#endif
  }

  void resolveTypedDirectory_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("home");
    QTest::addColumn<QString>("resolved");
    // A tilde is replaced only when it is the whole name or stands before the first slash: ~/units
    // with home /home/u gives /home/u/units, while ~units and a/~/b are joined to /data like other
    // names.
    QTest::newRow("tilde") << "~"
                           << "/data"
                           << "/home/u"
                           << "/home/u";
    QTest::newRow("tilde slash") << "~/units"
                                 << "/data"
                                 << "/home/u"
                                 << "/home/u/units";
    QTest::newRow("tilde slash only") << "~/"
                                      << "/data"
                                      << "/home/u"
                                      << "/home/u/";
    // The home directory already ends in a slash, so none is added: / and units give /units, not
    // //units.
    QTest::newRow("home with a trailing slash") << "~/units"
                                                << "/data"
                                                << "/"
                                                << "/units";
    QTest::newRow("tilde as part of a name") << "~units"
                                             << "/data"
                                             << "/home/u" << Joined("/data/~units");
    QTest::newRow("tilde later in the name") << "a/~/b"
                                             << "/data"
                                             << "/home/u" << Joined("/data/a/~/b");
    QTest::newRow("relative") << "units"
                              << "/data"
                              << "/home/u" << Joined("/data/units");
    // The name is appended as text: /data and ./a/../b/ give /data/./a/../b/, with the dots and
    // the final slash kept.
    QTest::newRow("relative, nothing normalised") << "./a/../b/"
                                                  << "/data"
                                                  << "/home/u" << Joined("/data/./a/../b/");
    QTest::newRow("relative at the root") << "units"
                                          << "/"
                                          << "/home/u" << Joined("/units");
    // A blank is part of the name and is not trimmed.
    QTest::newRow("leading blank") << " units"
                                   << "/data"
                                   << "/home/u" << Joined("/data/ units");
    QTest::newRow("absolute") << "/srv//units/"
                              << "/data"
                              << "/home/u"
                              << "/srv//units/";
    // An empty name stays empty and is not taken for the shown directory, which fits the error
    // that emptyNameFieldFails expects.
    QTest::newRow("empty") << ""
                           << "/data"
                           << "/home/u"
                           << "";
#ifdef _WIN32
    // Joined with "\\" only: ReplaceFileW refuses a path that mixes "/" and "\\".
    QTest::newRow("relative with slashes, Windows") << "units/a/"
                                                    << "C:\\data"
                                                    << "C:\\Users\\u"
                                                    << "C:\\data\\units\\a\\";
    // The drive's root already ends in a separator, so the join adds none.
    QTest::newRow("relative at a drive's root, Windows") << "units"
                                                         << "C:\\"
                                                         << "C:\\Users\\u"
                                                         << "C:\\units";
#endif
  }
  void resolveTypedDirectory() {
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    QFETCH(QString, home);
    QFETCH(QString, resolved);
    QCOMPARE(tarvick::ResolveTypedDirectory(typed, shown, home), resolved);
  }

  // "~/x" lands in the home directory and a relative name in the directory the list shows;
  // the returned text names where the directory was made.
  void typedNamesLandWhereTheUserMeansThem() {
#ifdef _WIN32
    QSKIP("\"~\" and HOME are a Unix desktop's: Windows has neither");
#endif
    // Kept to be put back after the call, because later tests run in the same process and read the
    // same environment.
    const QByteArray old_home = qgetenv("HOME");
    const QString home = temp_.path() + "/home";
    QVERIFY(QDir().mkpath(home));
    qputenv("HOME", QFile::encodeName(home));
    WhenShown([](DirectoryChooser* chooser) {
      QTest::keyClicks(chooser->NameField, "~/units");
      QTest::keyClick(chooser->NameField, Qt::Key_Return);
    });
    const auto in_home = ChooseDirectory(temp_.path().toStdString());
    // Restored before the checks: a failing QCOMPARE returns from the function at once and would
    // leave the changed HOME behind.
    qputenv("HOME", old_home);
    QCOMPARE(QString::fromStdString(in_home.value()), home + "/units");
    QVERIFY(QDir(home + "/units").exists());
    // Guards against a directory really named ~, made below the shown or the current directory.
    QVERIFY(!QDir(temp_.path() + "/~").exists());
    QVERIFY(!QDir(QDir::currentPath() + "/~").exists());

    QVERIFY(QDir(temp_.path()).mkpath("shown"));
    WhenShown([this](DirectoryChooser* chooser) {
      auto* model = qobject_cast<QFileSystemModel*>(chooser->DirectoryList->model());
      // The list now shows another directory than the start, so the result tells which of the two
      // a relative name is joined to. The keys below must replace the path that browsing wrote
      // into the field; appended to it, they would not form a relative name.
      emit chooser->DirectoryList->activated(model->index(temp_.path() + "/shown"));
      QCOMPARE(chooser->ShownDirectory(), temp_.path() + "/shown");
      QTest::keyClicks(chooser->NameField, "rel/units");
      chooser->OkButton->click();
    });
    const auto relative = ChooseDirectory(temp_.path().toStdString());
    QCOMPARE(QString::fromStdString(relative.value()), temp_.path() + "/shown/rel/units");
    QVERIFY(QDir(temp_.path() + "/shown/rel/units").exists());
  }

  void unreadableDirectoryShowsWhyAndAWayUp() {
#ifdef _WIN32
    QSKIP("Unix permission bits: an access control list that denies reading is not made here");
#else
    // Root reads the directory whatever its mode. The copy started by RunAsNobody arrives here
    // with another user id, passes this branch by and does the real test.
    if (::geteuid() == 0) {
      RunAsNobody("unreadableDirectoryShowsWhyAndAWayUp");
      return;
    }
    QTemporaryDir base;
    QVERIFY(base.isValid());
    const QString locked = base.path() + "/locked";
    QVERIFY(QDir().mkdir(locked));
    // An empty set of flags takes every right away, even from the owner.
    QVERIFY(QFile::setPermissions(locked, {}));
    DirectoryChooser chooser(locked);
    chooser.show();
    QCOMPARE(chooser.ShownDirectory(), locked);
    QVERIFY(chooser.DirectoryNote->isVisible());
    // The expected reason is asked of the standard library, so the test does not fix the system's
    // wording.
    const QString reason = QString::fromStdString(std::make_error_code(std::errc::permission_denied).message());
    QVERIFY2(chooser.DirectoryNote->text().contains(reason), qPrintable(chooser.DirectoryNote->text()));
    QVERIFY(chooser.UpButton->isEnabled());
    // Going up needs only the path and not a look into the locked directory, so the button has to
    // work here.
    chooser.UpButton->click();
    QCOMPARE(chooser.ShownDirectory(), base.path());
    QCOMPARE(chooser.Directory(), Native(base.path()));
    // The note belongs to the unreadable directory and must go once a readable one is shown.
    QVERIFY(!chooser.DirectoryNote->isVisible());
    // Backspace in the list goes up as well.
    QTest::keyClick(chooser.DirectoryList, Qt::Key_Backspace);
    QCOMPARE(chooser.ShownDirectory(), QFileInfo(base.path()).path());
    // The rights are given back so that base can look into the directory when it removes its
    // contents.
    QVERIFY(QFile::setPermissions(locked, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
#endif
  }

  void isBrowsableVolume_data() {
    QTest::addColumn<QString>("root");
    QTest::addColumn<QString>("type");
    QTest::addColumn<bool>("browsable");
    // Neither column decides alone: ext4 is refused at / but accepted at /home, and vfat is
    // accepted at /media/u/STICK but refused at /boot/efi.
    QTest::newRow("the root itself") << "/"
                                     << "ext4" << false;
    QTest::newRow("USB stick") << "/media/u/STICK"
                               << "vfat" << true;
    QTest::newRow("removable under /run/media") << "/run/media/u/DISK"
                                                << "exfat" << true;
    QTest::newRow("mounted disk") << "/mnt/data"
                                  << "ext4" << true;
    QTest::newRow("separate home") << "/home"
                                   << "ext4" << true;
    QTest::newRow("network share") << "/srv/share"
                                   << "nfs4" << true;
    QTest::newRow("proc") << "/proc"
                          << "proc" << false;
    QTest::newRow("cgroup") << "/sys/fs/cgroup"
                            << "cgroup2" << false;
    QTest::newRow("user runtime") << "/run/user/1000"
                                  << "tmpfs" << false;
    QTest::newRow("shared memory") << "/dev/shm"
                                   << "tmpfs" << false;
    QTest::newRow("boot partition") << "/boot/efi"
                                    << "vfat" << false;
    QTest::newRow("snap") << "/snap/core/1"
                          << "squashfs" << false;
    QTest::newRow("container layer") << "/var/lib/docker/overlay2/x/merged"
                                     << "overlay" << false;
    // The answer is true although /etc/hosts is a file, so a true answer does not promise a
    // directory.
    QTest::newRow("bind mount of a file") << "/etc/hosts"
                                          << "ext4" << true;
  }
  void isBrowsableVolume() {
    QFETCH(QString, root);
    QFETCH(QString, type);
    QFETCH(bool, browsable);
    QCOMPARE(tarvick::IsBrowsableVolume(root, type), browsable);
  }

  void placesStartAtHomeAndReachTheRoot() {
#ifdef _WIN32
    QSKIP("the places of a Unix desktop; on Windows the places list the drives (placesListTheDrives)");
#endif
    const QByteArray old_home = qgetenv("HOME");
    const QString home = temp_.path() + "/places-home";
    QVERIFY(QDir().mkpath(home + "/Desktop"));
    qputenv("HOME", QFile::encodeName(home));
    // Both the list and the chooser are made while HOME is changed, or the entries and counts
    // compared below would differ.
    const QStringList places = tarvick::StartPlaces();
    DirectoryChooser chooser(temp_.path());
    qputenv("HOME", old_home);
    QVERIFY(places.size() >= 3);
    // Only Desktop was made below this home, so it comes second and the root third. What follows
    // depends on the machine, so the exact size is not checked.
    QCOMPARE(places.mid(0, 3), (QStringList{home, home + "/Desktop", "/"}));
    QVERIFY(!places.contains(home + "/Documents"));  // it does not exist
    for (const QString& place : places) {
      QVERIFY2(!place.startsWith("/proc") && !place.startsWith("/sys"), qPrintable(place));
    }
    QCOMPARE(chooser.PlacesList->count(), places.size());
    QCOMPARE(chooser.PlacesList->itemText(0), home);
    chooser.PlacesList->setCurrentIndex(2);
    // setCurrentIndex does not emit activated, which QComboBox sends for a user's choice, so the
    // test emits it. Index 2 is the root, as checked above.
    emit chooser.PlacesList->activated(2);
    QCOMPARE(chooser.ShownDirectory(), QString("/"));
    QCOMPARE(chooser.Directory(), Native(QString("/")));
    // The root has no parent to go up to.
    QVERIFY(!chooser.UpButton->isEnabled());
  }

  // On Windows the places are the user's folders and then every drive, shown with the
  // system's separator; choosing a drive shows its root.
  void placesListTheDrives() {
#ifndef _WIN32
    QSKIP("Windows only: a Unix desktop has no drives (placesStartAtHomeAndReachTheRoot)");
#else
    const QStringList places = tarvick::StartPlaces();
    QCOMPARE(places.value(0), QDir::homePath());
    const QFileInfoList drives = QDir::drives();
    QVERIFY(!drives.isEmpty());
    for (const QFileInfo& drive : drives)
      QVERIFY2(places.contains(drive.absolutePath()), qPrintable(drive.absolutePath()));
    QVERIFY(places.contains("C:/"));
    DirectoryChooser chooser(temp_.path());
    // The box shows the drive with a backslash while ShownDirectory keeps Qt's form C:/, so the
    // two checks use different texts.
    const int drive_c = chooser.PlacesList->findText("C:\\");
    QVERIFY(drive_c >= 0);
    chooser.PlacesList->setCurrentIndex(drive_c);
    emit chooser.PlacesList->activated(drive_c);
    QCOMPARE(chooser.ShownDirectory(), QString("C:/"));
    QVERIFY(!chooser.UpButton->isEnabled());
#endif
  }

  void tabReachesEveryControl() {
    DirectoryChooser chooser(temp_.path());
    chooser.show();
    // Until the window is active focusWidget may be null, and the loop below sends its keys there.
    QVERIFY(QTest::qWaitForWindowActive(&chooser));
    QCOMPARE(QApplication::focusWidget(), chooser.NameField);
    QStringList order;
    // Six presses for six controls: the last one must come back to NameField, which shows that the
    // circle is closed.
    for (int i = 0; i < 6; ++i) {
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
      order << QApplication::focusWidget()->objectName();
    }
    QCOMPARE(order, (QStringList{"DirectoryList", "UpButton", "PlacesList", "OkButton", "CancelButton", "NameField"}));
  }

  void enterInTheListOpensTheDirectory() {
    QVERIFY(QDir(temp_.path()).mkpath("opened"));
    bool still_open = false;
    WhenShown([this, &still_open](DirectoryChooser* chooser) {
      auto* model = qobject_cast<QFileSystemModel*>(chooser->DirectoryList->model());
      chooser->DirectoryList->setCurrentIndex(model->index(temp_.path() + "/opened"));
      QTest::keyClick(chooser->DirectoryList, Qt::Key_Return);
      // Return in the list must open the entry and not press the default OK button, which would
      // have closed the dialog by now. The flag is checked after ChooseDirectory returns.
      still_open = chooser->isVisible();
      QCOMPARE(chooser->ShownDirectory(), temp_.path() + "/opened");
      QTest::keyClick(chooser->NameField, Qt::Key_Return);
    });
    const auto chosen = ChooseDirectory(temp_.path().toStdString());
    QVERIFY(still_open);
    QCOMPARE(QString::fromStdString(chosen.value()), Native(temp_.path() + "/opened"));
  }

  void usesTheWindowFont() {
    DirectoryChooser chooser(temp_.path());
    QCOMPARE(chooser.font(), tarvick::WindowFont());
    // The field is checked by itself because a widget can have a font of its own in place of its
    // parent's.
    QCOMPARE(chooser.NameField->font(), tarvick::WindowFont());
  }
};

// The main made here runs only the functions named on the command line, if there are any;
// RunAsNobody relies on that for its copy.
QTEST_MAIN(tst_DirectoryChooser)
#include "tst_directory_chooser.moc"
