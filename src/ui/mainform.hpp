#pragma once

#include <QCheckBox>
#include <QPushButton>
#include <QStringList>
#include <QUrl>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "components/ex_panel.hpp"
#include "components/text_container.hpp"
#include "engine/generate.hpp"
#include "engine/macro_registry.hpp"
#include "engine/macro_table.hpp"
#include "ui/directory_chooser.hpp"
#include "ui/macro_grid.hpp"
#include "ui/message_dialog.hpp"

namespace tarvick {

/// What the window takes from its surroundings; tests replace any of it.
struct MainformEnvironment {
  /// The command line, the program first; only the argument after it is used.
  QStringList arguments;
  /// The program file's full path; the application title and the help file derive from it.
  QString program_path;
  /// Shows every message box and question of the window and returns the answer.
  MessageDialogFn show_message = ShowMessageDialog;
  /// Opens the help file with the desktop's handler; false when that fails at once. A handler
  /// that fails later calls the function given, on the GUI thread.
  std::function<bool(const QUrl&, std::function<void()> on_late_failure)> open_help;
  /// Asks for the target directory, starting at the given one; nothing when the user cancels.
  std::function<std::optional<std::string>(const std::string& start)> choose_directory = [](const std::string& start) {
    return ChooseDirectory(start);
  };
  /// Today's date for the DATE macro, asked at every reference.
  DateSource today = LocalToday;

  /// The running application's command line and program path, with the real dialogs and help.
  static MainformEnvironment FromApplication();
};

/// The program's one window: the macro table, the option check boxes, Generate, Close and Help.
class TTarvickMainform : public QWidget, public OptionSource {
  Q_OBJECT

 public:
  static constexpr int kClientWidth = 576;
  static constexpr int kClientHeight = 253;

  /// Builds the hidden window with its layout and the default template, then runs FormCreate;
  /// errors of the start-up sequence are shown and the window is usable all the same.
  explicit TTarvickMainform(MainformEnvironment environment = MainformEnvironment::FromApplication(),
                            QWidget* parent = nullptr);
  ~TTarvickMainform() override;

  TTextContainer* UnitTemplate;
  QWidget* Panel1;
  QPushButton* GenerateButton;
  QPushButton* CloseButton;
  QWidget* Panel2;
  QCheckBox* OwnsObjectCheckbox;
  TExPanel* ExPanel1;
  MacroTableWidget* MacroGrid;
  QCheckBox* UsePointersCheckbox;
  QCheckBox* makeCompareProcCheckbox;
  QPushButton* HelpButton;

  /// The state of the option's check box now.
  bool IsChecked(Option option) const override;

  /// Runs `work`, showing any exception but EAbort in the application's error box; never throws.
  void RunCommand(const std::function<void()>& work);

  /// Shows a message box through the environment and returns the answer.
  DialogButton ShowMessage(const MessageRequest& request);
  /// Asks a confirmation question ("&Yes", "&No", "Cancel"); true only for "&Yes".
  bool Confirm(const QString& text);
  /// Shows an information box with "OK".
  void Inform(const QString& text);

  /// The application title: the caption of the error box.
  const QString& Title() const { return title_; }
  /// The help file (FindHelpFile), empty when there is none.
  const QString& HelpFile() const { return help_file_; }
  /// The environment the window was built with.
  const MainformEnvironment& Environment() const { return environment_; }

  /// Forwards to MacroRegistry::GetMacroValue.
  std::string GetMacroValue(std::string_view name) const;
  /// Asks whether to go on when value cells are blank; throws EAbort unless the answer is "&Yes".
  void CheckUndefinedMacros();
  /// Writes the unit from the template to `target_path`, reporting success in an information box.
  void GenerateUnit(const std::string& target_path);

 public slots:
  void FormCreate();
  void CloseButtonClick();
  void GenerateButtonClick();
  void ExPanel1Resize();
  void UsePointersCheckboxClick();
  void OwnsObjectCheckboxClick();
  void HelpButtonClick();

 public:
  /// Paints the bold name over a name cell; value cells keep the table's drawing.
  void MacroGridDrawCell(QPainter& canvas, int col, int row, const QRect& rect);

  /// Replaces the template by the file named by the first argument, or reports that it is missing.
  void LoadTemplateFromCommandLine();
  /// Forwards to TemplateScanner::BuildMacroLists over the template lines, then gives each row
  /// the description of its macro (DescribeMacros) as its tooltip.
  void BuildMacroLists();
  /// Sizes the name column to the widest bold name (at least 120) plus 10, and the value column to the rest.
  void AdjustColumnWidths();

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  /// The Generate command, run inside GenerateButtonClick.
  void Generate();
  void BuildControls();
  void CenterOnScreen();

  MainformEnvironment environment_;
  QString title_;
  QString help_file_;
  std::unique_ptr<Generation> generation_;
};

}  // namespace tarvick
