/*
 * Lets the user pick a directory, by typing a name or by browsing, and creates it if needed. Up,
 * Backspace, a place or an activated list entry lead to ShowDirectory, which sets the shared
 * shown_ and brings the list, name field, places and note into line with it. A click in the list
 * changes the name field alone. On OK, ChooseDirectory reads the field through Directory, which
 * resolves it against shown_, and only then touches the disk. The free functions above the dialog
 * settle what a typed name means and which places are offered.
 */
#include "ui/directory_chooser.hpp"

#include <QComboBox>
#include <QDir>
#include <QFileSystemModel>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QScreen>
#include <QStandardPaths>
#include <QStorageInfo>
#include <QVBoxLayout>
#include <filesystem>
#include <system_error>

#include "engine/macro_error.hpp"
#include "engine/messages.hpp"
#include "engine/target_path.hpp"
#include "ui/qt_text.hpp"
#include "ui/window_font.hpp"

namespace tarvick {

// The tilde tests must come before the relative-path test, since "~/a" counts as a relative path
// and would otherwise be joined to `shown`. An empty name stays empty instead of becoming `shown`,
// so that ChooseDirectory can refuse it.
QString ResolveTypedDirectory(const QString& typed, const QString& shown, const QString& home) {
  if (typed.isEmpty()) return typed;
  // As in a shell: "~" alone or before a separator is the home directory; "~name" is a name.
  if (typed == u"~") return home;
  // The slash after the tilde is kept by mid(1), so one at the end of `home` is dropped: "~/a"
  // gives "/home/u/a" for "/home/u", and "/a" rather than "//a" for "/".
  if (typed.startsWith(u"~/")) return (home.endsWith(u'/') ? home.chopped(1) : home) + typed.mid(1);
  if (!QDir::isRelativePath(typed)) return typed;
  // Joined by the engine's rule in the bytes that name the directory; text that has no bytes is
  // refused by ChooseDirectory in any case.
  const std::optional<std::string> directory = ExactBytes(shown);
  const std::optional<std::string> name = ExactBytes(typed);
  if (!directory || !name) return shown + QDir::separator() + typed;
  return ToQString(JoinPath(*directory, *name));
}

// The type is judged before the mount point, so a tmpfs below /run/media is refused although that
// directory is an exception to "/run". The root is refused here because StartPlaces adds it by
// itself.
bool IsBrowsableVolume(const QString& root, const QString& type) {
  static const QStringList kSystemTypes = {"autofs",     "binfmt_misc", "bpf",      "cgroup",   "cgroup2", "configfs",
                                           "debugfs",    "devpts",      "devtmpfs", "efivarfs", "fusectl", "hugetlbfs",
                                           "mqueue",     "nsfs",        "overlay",  "proc",     "pstore",  "ramfs",
                                           "rpc_pipefs", "securityfs",  "squashfs", "sysfs",    "tmpfs",   "tracefs"};
  static const QStringList kSystemDirectories = {"/boot", "/dev", "/proc", "/run", "/snap", "/sys", "/tmp", "/var"};
  if (root == u"/" || kSystemTypes.contains(type)) return false;
  // Removable media are mounted under /run/media by some desktops.
  if (root.startsWith(u"/run/media/")) return true;
  for (const QString& directory : kSystemDirectories) {
    // The added slash limits the match to whole path components: "/var" rules out "/var/lib" but
    // not "/variant".
    if (root == directory || root.startsWith(directory + u'/')) return false;
  }
  return true;
}

QStringList StartPlaces() {
  QStringList places{QDir::homePath()};
  for (const auto location : {QStandardPaths::DesktopLocation, QStandardPaths::DocumentsLocation}) {
    const QString path = QStandardPaths::writableLocation(location);
    if (!path.isEmpty() && QFileInfo(path).isDir()) places << path;
  }
#ifdef _WIN32
  for (const QFileInfo& drive : QDir::drives()) places << drive.absolutePath();
#else
  places << QStringLiteral("/");
  for (const QStorageInfo& volume : QStorageInfo::mountedVolumes()) {
    if (volume.isValid() && IsBrowsableVolume(volume.rootPath(), QString::fromLatin1(volume.fileSystemType()))) {
      places << volume.rootPath();
    }
  }
#endif
  // The first of equal paths is kept, so the home directory stays at the top even when the desktop
  // location or a mounted volume is the same path.
  places.removeDuplicates();
  return places;
}

DirectoryChooser::DirectoryChooser(const QString& start, QWidget* parent) : QDialog(parent) {
  setObjectName("DirectoryChooser");
  setWindowTitle(tr("Select Directory"));
  setModal(true);
  setFont(WindowFont());

  NameField = new QLineEdit(this);
  NameField->setObjectName("NameField");
  DirectoryList = new QListView(this);
  DirectoryList->setObjectName("DirectoryList");
  DirectoryNote = new QLabel(this);
  DirectoryNote->setObjectName("DirectoryNote");
  DirectoryNote->setWordWrap(true);
  DirectoryNote->hide();
  UpButton = new QPushButton(tr("&Up"), this);
  UpButton->setObjectName("UpButton");
  // Buttons in a QDialog are auto-default unless told otherwise, and a focused one would take
  // Enter over from OK.
  UpButton->setAutoDefault(false);
  PlacesList = new QComboBox(this);
  PlacesList->setObjectName("PlacesList");
  OkButton = new QPushButton(tr("OK"), this);
  OkButton->setObjectName("OkButton");
  CancelButton = new QPushButton(tr("Cancel"), this);
  CancelButton->setObjectName("CancelButton");
  CancelButton->setAutoDefault(false);
  OkButton->setDefault(true);

  model_ = new QFileSystemModel(this);
  // Without NoDotDot the list keeps its ".." entry, whose path is cleaned before it is shown.
  model_->setFilter(QDir::AllDirs | QDir::NoDot | QDir::Drives);
  model_->setRootPath(QString());
  DirectoryList->setModel(model_);

  // The text has native separators for the user; the data keeps Qt's form, which ShowDirectory
  // compares with shown_.
  for (const QString& place : StartPlaces()) PlacesList->addItem(QDir::toNativeSeparators(place), place);

  auto* name_label = new QLabel(tr("Directory &name:"), this);
  name_label->setBuddy(NameField);
  auto* list_label = new QLabel(tr("&Directories:"), this);
  list_label->setBuddy(DirectoryList);
  auto* places_label = new QLabel(tr("&Places:"), this);
  places_label->setBuddy(PlacesList);

  auto* list_row = new QHBoxLayout;
  list_row->addWidget(list_label, 1);
  list_row->addWidget(UpButton);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(OkButton);
  buttons->addWidget(CancelButton);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(name_label);
  layout->addWidget(NameField);
  layout->addLayout(list_row);
  layout->addWidget(DirectoryList, 1);
  layout->addWidget(DirectoryNote);
  layout->addWidget(places_label);
  layout->addWidget(PlacesList);
  layout->addLayout(buttons);
  resize(380, 400);

  setTabOrder(NameField, DirectoryList);
  setTabOrder(DirectoryList, UpButton);
  setTabOrder(UpButton, PlacesList);
  setTabOrder(PlacesList, OkButton);
  setTabOrder(OkButton, CancelButton);

  connect(OkButton, &QPushButton::clicked, this, &QDialog::accept);
  connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);
  connect(UpButton, &QPushButton::clicked, this, &DirectoryChooser::UpButtonClicked);
  connect(DirectoryList, &QListView::clicked, this, &DirectoryChooser::DirectoryListClicked);
  connect(DirectoryList, &QListView::activated, this, &DirectoryChooser::DirectoryListActivated);
  // activated is sent only for a user's choice, so the setCurrentIndex call in ShowDirectory does
  // not lead back here. It is also sent when the current entry is chosen again, which returns to
  // that place after browsing away.
  connect(PlacesList, &QComboBox::activated, this, &DirectoryChooser::PlacesListActivated);
  DirectoryList->installEventFilter(this);

  const QString opened = !start.isEmpty() && QDir(start).exists() ? start : QDir::currentPath();
  // This needs the model, the list and the filled places, so it comes after they are set up. The
  // path is made absolute here because cleanPath in ShowDirectory would leave a relative one
  // relative.
  ShowDirectory(QDir(opened).absolutePath());
  NameField->setFocus();
}

QString DirectoryChooser::Directory() const {
  return ResolveTypedDirectory(NameField->text(), QDir::toNativeSeparators(shown_),
                               QDir::toNativeSeparators(QDir::homePath()));
}

// shown_ is assigned only here, which keeps the widgets in step with it. Cleaning turns "/a/b/.."
// into "/a", so the ".." entry works and the lookup among the places can match. When no place
// matches, the box keeps its former entry.
void DirectoryChooser::ShowDirectory(const QString& path) {
  shown_ = QDir::cleanPath(path);
  DirectoryList->setRootIndex(model_->index(shown_));
  NameField->setText(QDir::toNativeSeparators(shown_));
  NameField->selectAll();
  UpButton->setEnabled(!QDir(shown_).isRoot());
  const int place = PlacesList->findData(shown_);
  if (place >= 0) PlacesList->setCurrentIndex(place);

  // The list of a directory that cannot be read stays empty; the note says why.
  std::error_code error;
  // Opening the listing is the whole test; nothing is read from it. With the error_code argument a
  // failure to open is reported in `error` instead of thrown.
  std::filesystem::directory_iterator listing(std::filesystem::path(ToBytes(shown_)), error);
  DirectoryNote->setVisible(static_cast<bool>(error));
  if (error) {
    DirectoryNote->setText(
        tr("This directory cannot be read: %1. Use Up or Places to go elsewhere.").arg(ToQString(error.message())));
  }
}

// shown_ stays as it is, so the list does not move, but OK would now take the clicked directory.
// With "/home/u" shown, a click on ".." puts "/home" in the field.
void DirectoryChooser::DirectoryListClicked(const QModelIndex& index) {
  NameField->setText(QDir::toNativeSeparators(QDir::cleanPath(model_->filePath(index))));
  NameField->selectAll();
}

void DirectoryChooser::DirectoryListActivated(const QModelIndex& index) { ShowDirectory(model_->filePath(index)); }

void DirectoryChooser::PlacesListActivated(int index) { ShowDirectory(PlacesList->itemData(index).toString()); }

void DirectoryChooser::UpButtonClicked() {
  QDir parent(shown_);
  // Backspace gets here at the root too, where the button is disabled; cdUp then returns false and
  // nothing changes.
  if (parent.cdUp()) ShowDirectory(parent.absolutePath());
}

bool DirectoryChooser::eventFilter(QObject* watched, QEvent* event) {
  if (watched == DirectoryList && event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    // Backspace in the list goes up, as in a file manager.
    if (key == Qt::Key_Backspace) {
      UpButtonClicked();
      return true;
    }
    // Enter opens the current directory; the list would pass the key on to the dialog too,
    // where it would press "OK".
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
      if (DirectoryList->currentIndex().isValid()) DirectoryListActivated(DirectoryList->currentIndex());
      return true;
    }
  }
  return QDialog::eventFilter(watched, event);
}

std::optional<std::string> ChooseDirectory(const std::string& start, QWidget* parent) {
  DirectoryChooser chooser(ToQString(start), parent);
  if (const QScreen* screen = chooser.screen()) {
    // Both centres are halves of a size, so their difference is the top left corner: a 380 by 400
    // dialog on a free area of 1920 by 1080 at the origin goes to (959 - 189, 539 - 199) = (770,
    // 340).
    chooser.move(screen->availableGeometry().center() - chooser.rect().center());
  }
  if (chooser.exec() != QDialog::Accepted) return std::nullopt;
  const QString chosen = chooser.Directory();
  // A name that the system's encoding cannot hold would reach the unit's path as another name.
  std::optional<std::string> bytes = ExactBytes(chosen);
  // Tested before mkpath, so that a refused name leaves no directory behind.
  if (!bytes) {
    throw FileError(std::string(messages::kUnableToCreateDirectory),
                    std::make_error_code(std::errc::illegal_byte_sequence));
  }
  // Missing parents are made outermost first.
  if (chosen.isEmpty() || !QDir().mkpath(chosen)) {
    throw FileError(std::string(messages::kUnableToCreateDirectory),
                    std::make_error_code(std::errc::no_such_file_or_directory));
  }
  // mkpath also succeeds for a directory that exists already, so choosing one is no error.
  return bytes;
}

}  // namespace tarvick
