#include "ui/directory_chooser.hpp"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileSystemModel>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>
#include <system_error>

#include "engine/macro_error.hpp"
#include "engine/messages.hpp"

namespace tarvick {

DirectoryChooser::DirectoryChooser(const QString& start, QWidget* parent) : QDialog(parent) {
  setObjectName("DirectoryChooser");
  setWindowTitle(tr("Select Directory"));
  setModal(true);

  NameField = new QLineEdit(this);
  NameField->setObjectName("NameField");
  DriveList = new QComboBox(this);
  DriveList->setObjectName("DriveList");
  DirectoryList = new QListView(this);
  DirectoryList->setObjectName("DirectoryList");
  OkButton = new QPushButton(tr("OK"), this);
  OkButton->setObjectName("OkButton");
  CancelButton = new QPushButton(tr("Cancel"), this);
  CancelButton->setObjectName("CancelButton");
  OkButton->setDefault(true);

  model_ = new QFileSystemModel(this);
  model_->setFilter(QDir::AllDirs | QDir::NoDot | QDir::Drives);
  model_->setRootPath(QString());
  DirectoryList->setModel(model_);

  for (const QFileInfo& drive : QDir::drives()) DriveList->addItem(QDir::toNativeSeparators(drive.absolutePath()));

  auto* name_label = new QLabel(tr("Directory &name:"), this);
  name_label->setBuddy(NameField);
  auto* list_label = new QLabel(tr("&Directories:"), this);
  list_label->setBuddy(DirectoryList);
  auto* drive_label = new QLabel(tr("D&rives:"), this);
  drive_label->setBuddy(DriveList);

  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(OkButton);
  buttons->addWidget(CancelButton);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(name_label);
  layout->addWidget(NameField);
  layout->addWidget(list_label);
  layout->addWidget(DirectoryList, 1);
  layout->addWidget(drive_label);
  layout->addWidget(DriveList);
  layout->addLayout(buttons);
  resize(360, 380);

  connect(OkButton, &QPushButton::clicked, this, &QDialog::accept);
  connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);
  connect(DirectoryList, &QListView::clicked, this, &DirectoryChooser::DirectoryListClicked);
  connect(DirectoryList, &QListView::activated, this, &DirectoryChooser::DirectoryListActivated);
  connect(DriveList, &QComboBox::activated, this, &DirectoryChooser::DriveListActivated);

  const QString opened = !start.isEmpty() && QDir(start).exists() ? start : QDir::currentPath();
  ShowDirectory(QDir(opened).absolutePath());
  NameField->setFocus();
}

QString DirectoryChooser::Directory() const { return NameField->text(); }

void DirectoryChooser::ShowDirectory(const QString& path) {
  const QString clean = QDir::cleanPath(path);
  DirectoryList->setRootIndex(model_->index(clean));
  NameField->setText(QDir::toNativeSeparators(clean));
  NameField->selectAll();
  const QString root = QDir::toNativeSeparators(QFileInfo(clean).absoluteDir().rootPath());
  if (const int drive = DriveList->findText(root, Qt::MatchFixedString); drive >= 0) DriveList->setCurrentIndex(drive);
}

void DirectoryChooser::DirectoryListClicked(const QModelIndex& index) {
  NameField->setText(QDir::toNativeSeparators(QDir::cleanPath(model_->filePath(index))));
  NameField->selectAll();
}

void DirectoryChooser::DirectoryListActivated(const QModelIndex& index) { ShowDirectory(model_->filePath(index)); }

void DirectoryChooser::DriveListActivated(int index) { ShowDirectory(QDir::fromNativeSeparators(DriveList->itemText(index))); }

std::optional<std::string> ChooseDirectory(const std::string& start, QWidget* parent) {
  DirectoryChooser chooser(QFile::decodeName(QByteArray::fromStdString(start)), parent);
  if (const QScreen* screen = chooser.screen()) {
    chooser.move(screen->availableGeometry().center() - chooser.rect().center());
  }
  if (chooser.exec() != QDialog::Accepted) return std::nullopt;
  const QString chosen = chooser.Directory();
  // Missing parents are made outermost first; a relative name is taken from the current directory.
  if (chosen.isEmpty() || !QDir().mkpath(chosen)) {
    throw FileError(std::string(messages::kUnableToCreateDirectory),
                    std::make_error_code(std::errc::no_such_file_or_directory));
  }
  return QFile::encodeName(chosen).toStdString();
}

}  // namespace tarvick
