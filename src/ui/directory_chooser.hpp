#pragma once

#include <QDialog>
#include <QString>
#include <optional>
#include <string>

class QComboBox;
class QFileSystemModel;
class QLabel;
class QLineEdit;
class QListView;
class QPushButton;

namespace tarvick {

/// The directory a name typed into the chooser means: "~" and "~/..." start at `home`, a
/// relative name is joined to `shown`, an absolute one stays; nothing else is changed.
QString ResolveTypedDirectory(const QString& typed, const QString& shown, const QString& home);

/// Whether a mounted volume is one a user browses for files, judged by its mount point and
/// file system type; kernel, device and run-time mounts are not.
bool IsBrowsableVolume(const QString& root, const QString& type);

/// The places the chooser starts from: the home directory, Desktop and Documents where they
/// exist, the root, and the mounted volumes a user browses; no path twice.
QStringList StartPlaces();

/// The modal directory chooser of Generate: an editable name field with the full path, a list
/// of directories to browse with a way up, a list of places, "OK" (the default) and "Cancel".
class DirectoryChooser : public QDialog {
  Q_OBJECT

 public:
  /// A chooser at `start`; an empty or missing start is the process's current directory.
  explicit DirectoryChooser(const QString& start, QWidget* parent = nullptr);

  /// The directory the name field names, resolved by ResolveTypedDirectory; empty when the
  /// field is empty.
  QString Directory() const;
  /// The directory whose contents the list shows.
  const QString& ShownDirectory() const { return shown_; }

  QLineEdit* NameField;
  QListView* DirectoryList;
  QLabel* DirectoryNote;
  QPushButton* UpButton;
  QComboBox* PlacesList;
  QPushButton* OkButton;
  QPushButton* CancelButton;

 private:
  void ShowDirectory(const QString& path);
  void DirectoryListClicked(const QModelIndex& index);
  void DirectoryListActivated(const QModelIndex& index);
  void PlacesListActivated(int index);
  void UpButtonClicked();
  bool eventFilter(QObject* watched, QEvent* event) override;

  QFileSystemModel* model_;
  QString shown_;
};

/// Shows the chooser modally at `start`. Returns the chosen directory, having created it with
/// its missing parents, or nothing when the user cancels. Throws FileError "Unable to create
/// directory" when the name field is empty or the directory cannot be created.
std::optional<std::string> ChooseDirectory(const std::string& start, QWidget* parent = nullptr);

}  // namespace tarvick
