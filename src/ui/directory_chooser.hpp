#pragma once

#include <QDialog>
#include <optional>
#include <string>

class QComboBox;
class QFileSystemModel;
class QLineEdit;
class QListView;
class QPushButton;

namespace tarvick {

/// The modal directory chooser of Generate: an editable name field with the full path, a list
/// of drives and a list of directories to browse, "OK" (the default) and "Cancel".
class DirectoryChooser : public QDialog {
  Q_OBJECT

 public:
  /// A chooser at `start`; an empty or missing start is the process's current directory.
  explicit DirectoryChooser(const QString& start, QWidget* parent = nullptr);

  /// The name field's text: the directory as typed or as browsed to.
  QString Directory() const;

  QLineEdit* NameField;
  QComboBox* DriveList;
  QListView* DirectoryList;
  QPushButton* OkButton;
  QPushButton* CancelButton;

 private:
  void ShowDirectory(const QString& path);
  void DirectoryListClicked(const QModelIndex& index);
  void DirectoryListActivated(const QModelIndex& index);
  void DriveListActivated(int index);

  QFileSystemModel* model_;
};

/// Shows the chooser modally at `start`. Returns the chosen directory's text, having created it
/// with its missing parents, or nothing when the user cancels. Throws FileError "Unable to create
/// directory" when the name field is empty or the directory cannot be created.
std::optional<std::string> ChooseDirectory(const std::string& start, QWidget* parent = nullptr);

}  // namespace tarvick
