#include <QDir>
#include <QFileSystemModel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <functional>

#include "engine/macro_error.hpp"
#include "ui/directory_chooser.hpp"

using tarvick::ChooseDirectory;
using tarvick::DirectoryChooser;

class tst_DirectoryChooser : public QObject {
  Q_OBJECT

 private:
  // Acts on the chooser once it runs modally, as a user would.
  static void WhenShown(std::function<void(DirectoryChooser*)> act) {
    QTimer::singleShot(0, [act] {
      auto* chooser = qobject_cast<DirectoryChooser*>(QApplication::activeModalWidget());
      QVERIFY(chooser != nullptr);
      act(chooser);
    });
  }

  QTemporaryDir temp_;

 private slots:
  void opensAtStartWithTheFullPathSelected() {
    DirectoryChooser chooser(temp_.path());
    QCOMPARE(chooser.Directory(), temp_.path());
    QVERIFY(chooser.NameField->hasSelectedText());
    QCOMPARE(chooser.NameField->selectedText(), temp_.path());
    QVERIFY(chooser.OkButton->isDefault());
  }

  void missingStartOpensAtCurrentDirectory() {
    DirectoryChooser chooser("D:\\Daten\\Projects\\D32");
    QCOMPARE(chooser.Directory(), QDir::currentPath());
    DirectoryChooser empty{QString()};
    QCOMPARE(empty.Directory(), QDir::currentPath());
  }

  void browsingRewritesTheNameField() {
    QVERIFY(QDir(temp_.path()).mkpath("sub/deeper"));
    DirectoryChooser chooser(temp_.path());
    auto* model = qobject_cast<QFileSystemModel*>(chooser.DirectoryList->model());
    const QModelIndex sub = model->index(temp_.path() + "/sub");
    QVERIFY(sub.isValid());
    emit chooser.DirectoryList->clicked(sub);
    QCOMPARE(chooser.Directory(), temp_.path() + "/sub");
    emit chooser.DirectoryList->activated(sub);
    QCOMPARE(chooser.DirectoryList->rootIndex(), sub);
    emit chooser.DirectoryList->activated(model->index(temp_.path() + "/sub/.."));
    QCOMPARE(chooser.Directory(), temp_.path());
  }

  void okCreatesTypedDirectoryWithParents() {
    const QString typed = temp_.path() + "/new/nested/units";
    WhenShown([typed](DirectoryChooser* chooser) {
      chooser->NameField->clear();
      QTest::keyClicks(chooser->NameField, typed);
      QTest::keyClick(chooser->NameField, Qt::Key_Return);
    });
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
    WhenShown([typed, how](DirectoryChooser* chooser) {
      chooser->NameField->setText(typed);
      if (how == 0) chooser->CancelButton->click();
      if (how == 1) QTest::keyClick(chooser->NameField, Qt::Key_Escape);
      if (how == 2) chooser->close();
    });
    QVERIFY(!ChooseDirectory(temp_.path().toStdString()).has_value());
    QVERIFY(!QDir(typed).exists());
  }

  void emptyNameFieldFails() {
    WhenShown([](DirectoryChooser* chooser) {
      chooser->NameField->clear();
      chooser->OkButton->click();
    });
    try {
      ChooseDirectory(temp_.path().toStdString());
      QFAIL("an empty name was accepted");
    } catch (const tarvick::FileError& error) {
      QCOMPARE(QString(error.what()), QString("Unable to create directory"));
    }
  }
};

QTEST_MAIN(tst_DirectoryChooser)
#include "tst_directory_chooser.moc"
