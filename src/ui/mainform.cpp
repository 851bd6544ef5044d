/*
 * Builds the main window around a template and its macro table, and runs what the user starts
 * there. Construction creates the widgets, ties the table to a Generation object, loads the
 * template, lists its macros and sizes the columns. The slots do their work through RunCommand, so
 * that an exception ends as an error box and does not reach Qt's event loop. Message boxes and the
 * opening of help go through the callbacks in environment_, which is therefore set before anything
 * else runs.
 */
#include "ui/mainform.hpp"

#include <QAccessibleWidget>
#include <QCoreApplication>
#include <QFileInfo>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QPainter>
#include <QPointer>
#include <QScreen>

#include "engine/macro_error.hpp"
#include "engine/messages.hpp"
#include "engine/template_file.hpp"
#include "template/default_template.hpp"
#include "ui/app_paths.hpp"
#include "ui/error_handler.hpp"
#include "ui/help_opener.hpp"
#include "ui/qt_text.hpp"
#include "ui/window_font.hpp"

namespace tarvick {
namespace {

// Must run inside RunCommand, which turns the exception into an error box. A help command that
// cannot start and one that fails later both end here, with the same text.
[[noreturn]] void ThrowCannotOpenHelp(const QString& file) {
  throw FileError(messages::Format(messages::kCannotOpenHelpFile, ToBytes(file)),
                  std::make_error_code(std::errc::io_error));
}

QPushButton* MakeButton(QWidget* parent, const char* name, const char* caption, QRect geometry) {
  auto* button = new QPushButton(QString::fromLatin1(caption), parent);
  button->setObjectName(QString::fromLatin1(name));
  button->setGeometry(geometry);
  // No button is the window's default: Enter belongs to the table.
  button->setAutoDefault(false);
  button->setDefault(false);
  return button;
}

QCheckBox* MakeCheckBox(QWidget* parent, const char* name, const char* caption, QRect geometry) {
  auto* box = new QCheckBox(QString::fromLatin1(caption), parent);
  box->setObjectName(QString::fromLatin1(name));
  box->setGeometry(geometry);
  return box;
}

// Qt gives a top-level plain widget the role of a nameless pane; screen readers announce the
// program's window when it is a frame, with its title.
QAccessibleInterface* MainformAccessible(const QString& class_name, QObject* object) {
  // The factory is asked about objects of other classes too; null leaves those to Qt's own choice.
  // className() includes the namespace, as does the name that Qt passes in.
  if (object == nullptr || !object->isWidgetType() || class_name != TTarvickMainform::staticMetaObject.className()) {
    return nullptr;
  }
  return new QAccessibleWidget(static_cast<QWidget*>(object), QAccessible::Window);
}

}  // namespace

// Needs a living application object, which supplies the arguments and the program's path. Members
// not assigned here keep the defaults of the struct.
MainformEnvironment MainformEnvironment::FromApplication() {
  MainformEnvironment environment;
  environment.arguments = QCoreApplication::arguments();
  environment.program_path = QCoreApplication::applicationFilePath();
  environment.open_help = [](const QUrl& url, std::function<void()> on_late_failure) {
    return OpenWithDesktop(url.toLocalFile(), std::move(on_late_failure));
  };
  return environment;
}

TTarvickMainform::TTarvickMainform(MainformEnvironment environment, QWidget* parent)
    : QWidget(parent), environment_(std::move(environment)) {
  title_ = ApplicationTitle(environment_.program_path);
  BuildControls();
  // Dereferences MacroGrid, so BuildControls must have run. The template can be listed only after
  // this, because BuildMacroLists goes through generation_.
  generation_ = std::make_unique<Generation>(*MacroGrid, *this, environment_.today);
  // The embedded default template stands in for the lines a saved layout would bring.
  UnitTemplate->SetLines(DefaultTemplateLines());
  // May already show message boxes, before the caller has shown the window.
  FormCreate();
  CenterOnScreen();
}

TTarvickMainform::~TTarvickMainform() = default;

void TTarvickMainform::BuildControls() {
  // The comma expression gives the void call a value, and the static makes the installation run
  // once per process, however many windows are built.
  [[maybe_unused]] static const bool accessible_window = (QAccessible::installFactory(MainformAccessible), true);
  setObjectName("TarvickMainform");
  setWindowTitle("Tarvick");
  setFont(WindowFont());
  resize(kClientWidth, kClientHeight);

  UnitTemplate = new TTextContainer(this);
  UnitTemplate->setObjectName("UnitTemplate");

  // Created in the window's tab order: the buttons, the check boxes, then the table.
  Panel1 = new QWidget(this);
  Panel1->setObjectName("Panel1");
  // The three starting rectangles tile an area of 576 by 253: this panel spans x 486 to 576 above
  // y 196, Panel2 takes the full width from y 196 to 253, and ExPanel1 the rest.
  Panel1->setGeometry(486, 0, 90, 196);
  SetAlign(Panel1, Align::Right);
  GenerateButton = MakeButton(Panel1, "GenerateButton", "&Generate", {8, 12, 75, 25});
  CloseButton = MakeButton(Panel1, "CloseButton", "Close", {8, 44, 75, 25});
  HelpButton = MakeButton(Panel1, "HelpButton", "&Help", {8, 76, 75, 25});

  Panel2 = new QWidget(this);
  Panel2->setObjectName("Panel2");
  Panel2->setGeometry(0, 196, 576, 57);
  SetAlign(Panel2, Align::Bottom);
  // This box ends at x = 8 + 233 = 241, 17 pixels beyond the left edge of the next one at 224.
  OwnsObjectCheckbox = MakeCheckBox(Panel2, "OwnsObjectCheckbox", "Contains and owns Objects", {8, 8, 233, 17});
  UsePointersCheckbox =
      MakeCheckBox(Panel2, "UsePointersCheckbox", "Datasize is greater than 4 bytes", {224, 8, 257, 17});
  makeCompareProcCheckbox =
      MakeCheckBox(Panel2, "makeCompareProcCheckbox", "Generate compare procedure", {8, 32, 229, 17});
  // The wider first box overlaps the second; the second must stay clickable.
  UsePointersCheckbox->raise();

  ExPanel1 = new TExPanel(this);
  ExPanel1->setObjectName("ExPanel1");
  ExPanel1->SetBevelOuter(TExPanel::Bevel::None);
  ExPanel1->SetSpacingRight(0);
  ExPanel1->SetSpacingBottom(0);
  ExPanel1->setGeometry(0, 0, 486, 196);
  SetAlign(ExPanel1, Align::Client);
  MacroGrid = new MacroTableWidget(ExPanel1);
  MacroGrid->setObjectName("MacroGrid");
  SetAlign(MacroGrid, Align::Client);
  MacroGrid->SetDrawCellHandler(
      [this](QPainter& canvas, int col, int row, const QRect& rect) { MacroGridDrawCell(canvas, col, row, rect); });

  // Each call places its second widget right after its first, so the chain has to be built from
  // front to back.
  setTabOrder(GenerateButton, CloseButton);
  setTabOrder(CloseButton, HelpButton);
  setTabOrder(HelpButton, OwnsObjectCheckbox);
  setTabOrder(OwnsObjectCheckbox, UsePointersCheckbox);
  setTabOrder(UsePointersCheckbox, makeCompareProcCheckbox);
  setTabOrder(makeCompareProcCheckbox, MacroGrid);

  connect(GenerateButton, &QPushButton::clicked, this, &TTarvickMainform::GenerateButtonClick);
  connect(CloseButton, &QPushButton::clicked, this, &TTarvickMainform::CloseButtonClick);
  connect(HelpButton, &QPushButton::clicked, this, &TTarvickMainform::HelpButtonClick);
  // toggled, not clicked: the handlers also run when the program changes a box.
  connect(UsePointersCheckbox, &QCheckBox::toggled, this, &TTarvickMainform::UsePointersCheckboxClick);
  connect(OwnsObjectCheckbox, &QCheckBox::toggled, this, &TTarvickMainform::OwnsObjectCheckboxClick);
  connect(ExPanel1, &TExPanel::resized, this, &TTarvickMainform::ExPanel1Resize);

  // A hidden window gets no resize events, so the layout is made here once for FormCreate.
  AlignControls(this, rect());
  // The grid is laid out inside the panel, so this follows the layout of the window that sizes the
  // panel. AdjustColumnWidths later measures the result.
  ExPanel1->Realign();
  MacroGrid->setFocus(Qt::OtherFocusReason);
}

void TTarvickMainform::CenterOnScreen() {
  QScreen* screen = QGuiApplication::primaryScreen();
  if (screen == nullptr) return;
  const QRect area = screen->geometry();
  // Adding the screen's origin matters when the primary screen does not start at 0. For example, a
  // window 576 wide on a screen 1920 wide at x = 0 goes to (1920 - 576) / 2 = 672.
  move(area.x() + (area.width() - width()) / 2, area.y() + (area.height() - height()) / 2);
}

void TTarvickMainform::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  AlignControls(this, rect());
}

bool TTarvickMainform::IsChecked(Option option) const {
  switch (option) {
    case Option::OwnsObjects:
      return OwnsObjectCheckbox->isChecked();
    case Option::UsePointers:
      return UsePointersCheckbox->isChecked();
    case Option::CompareProc:
      return makeCompareProcCheckbox->isChecked();
  }
  return false;
}

// An EAbort ends the work without a box: answering No to the question about blank macros stops
// Generate this way.
void TTarvickMainform::RunCommand(const std::function<void()>& work) {
  RunGuarded(
      work, [this](const MessageRequest& request) { return ShowMessage(request); }, title_);
}

DialogButton TTarvickMainform::ShowMessage(const MessageRequest& request) { return environment_.show_message(request); }

// Any answer other than Yes counts as a refusal.
bool TTarvickMainform::Confirm(const QString& text) {
  return ShowMessage(ConfirmationRequest(text)) == DialogButton::Yes;
}

void TTarvickMainform::Inform(const QString& text) { ShowMessage(InformationRequest(text)); }

std::string TTarvickMainform::GetMacroValue(std::string_view name) const {
  return generation_->Registry().GetMacroValue(name);
}

void TTarvickMainform::FormCreate() {
  // One guarded run for the template: the first error ends it and the remaining steps are skipped.
  RunCommand([this] {
    // The order matters: the macros are found in the lines loaded here, and the widths are
    // measured from the names found. A read error skips both later steps.
    LoadTemplateFromCommandLine();
    BuildMacroLists();
    AdjustColumnWidths();
  });
  // Help does not depend on the template: it works, or is disabled, whatever became of it.
  help_file_ = FindHelpFile(environment_.program_path);
  HelpButton->setEnabled(!help_file_.isEmpty());
}

void TTarvickMainform::LoadTemplateFromCommandLine() {
  // Argument 0 is the program itself. Without a further one the default template stays; arguments
  // after the first are ignored.
  if (environment_.arguments.size() < 2) return;
  const QString path = environment_.arguments.at(1);
  // A look-alike of a character that the system's encoding lacks would name another file.
  const std::optional<std::string> bytes = ExactBytes(path);
  if (!bytes) {
    throw FileError(messages::Format(messages::kTemplateNameNotInEncoding, ShownBytes(path)),
                    std::make_error_code(std::errc::illegal_byte_sequence));
  }
  const QFileInfo file(path);
  if (file.exists() && !file.isDir()) {
    UnitTemplate->SetLines(ReadTemplateFile(*bytes));
    return;
  }
  // Shown, not thrown, so the guarded run goes on and lists the macros of the default template. A
  // directory of that name ends here as well.
  ShowMessage(ErrorRequest(ToQString(messages::Format(messages::kTemplateNotFound, *bytes))));
}

void TTarvickMainform::BuildMacroLists() {
  generation_->Discover(UnitTemplate->Lines());
  const std::vector<std::string> descriptions = DescribeMacros(UnitTemplate->Lines(), generation_->Macros());
  for (int row = 0; row < MacroGrid->RowCount(); ++row) {
    const auto index = static_cast<std::size_t>(row);
    // Descriptions are matched to rows by index. The table keeps at least one row even without
    // macros, and a surplus row gets an empty text, which removes an old tooltip.
    MacroGrid->SetDescription(row, index < descriptions.size() ? descriptions[index] : std::string_view());
  }
}

void TTarvickMainform::AdjustColumnWidths() {
  QFont bold = MacroGrid->font();
  bold.setBold(true);
  const QFontMetrics metrics(bold);
  // Starting from the present width means the column never shrinks. With 120 now and a widest bold
  // name of 150 it becomes 160; with shorter names only, 130.
  int widest = MacroGrid->columnWidth(0);
  for (int row = 0; row < MacroGrid->RowCount(); ++row) {
    widest = std::max(widest, metrics.horizontalAdvance(ToQString(MacroGrid->NameCell(row))));
  }
  MacroGrid->setColumnWidth(0, widest + 10);
  // Reads column 0 back, so that must be set first. A client width of 480 and a first column of
  // 160 leave 480 - 160 - 5 = 315; a negative rest becomes 0.
  MacroGrid->setColumnWidth(1, std::max(0, MacroGrid->ClientWidth() - MacroGrid->columnWidth(0) - 5));
}

// Uses only the grid, since BuildControls connects this slot before generation_ exists. The name
// column keeps its width and the value column takes up the change.
void TTarvickMainform::ExPanel1Resize() {
  RunCommand(
      [this] { MacroGrid->setColumnWidth(1, std::max(0, MacroGrid->ClientWidth() - MacroGrid->columnWidth(0) - 5)); });
}

// Runs after the delegate has drawn the cell, so the fill must cover the plain name before the
// bold one is drawn. The delegate adds the bevel afterwards.
void TTarvickMainform::MacroGridDrawCell(QPainter& canvas, int col, int row, const QRect& rect) {
  if (col != 0) return;
  QFont font = canvas.font();
  font.setBold(true);
  canvas.setFont(font);
  canvas.fillRect(rect, MacroGrid->palette().color(QPalette::Button));
  canvas.setPen(MacroGrid->palette().color(QPalette::ButtonText));
  // Only the clip is undone by the matching restore; the font is reset by hand below, and the pen
  // stays changed until the delegate restores its painter.
  canvas.save();
  canvas.setClipRect(rect, Qt::IntersectClip);
  canvas.drawText(rect.adjusted(4, 2, 0, 0), Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine,
                  ToQString(MacroGrid->NameCell(row)));
  canvas.restore();
  font.setBold(false);
  canvas.setFont(font);
}

void TTarvickMainform::CloseButtonClick() {
  RunCommand([this] { close(); });
}

void TTarvickMainform::GenerateButtonClick() {
  RunCommand([this] { Generate(); });
}

// At most one of the two boxes stays checked, and both may be off. Unchecking the other box runs
// its handler inside this one; that finds its own box unchecked and does nothing, so the calls end
// there.
void TTarvickMainform::UsePointersCheckboxClick() {
  RunCommand([this] {
    if (UsePointersCheckbox->isChecked()) OwnsObjectCheckbox->setChecked(false);
  });
}

void TTarvickMainform::OwnsObjectCheckboxClick() {
  RunCommand([this] {
    if (OwnsObjectCheckbox->isChecked()) UsePointersCheckbox->setChecked(false);
  });
}

void TTarvickMainform::HelpButtonClick() {
  RunCommand([this] {
    if (help_file_.isEmpty() || !environment_.open_help) return;
    // A handler that fails after it has started is reported when it ends, by this window if it
    // is still there.
    const QString file = help_file_;
    // Outlives this call, so it holds its own copy of the path and a QPointer that turns null when
    // the window is destroyed. It needs a RunCommand of its own because the one around the click
    // has long returned.
    auto late_failure = [window = QPointer<TTarvickMainform>(this), file] {
      if (window) window->RunCommand([&file] { ThrowCannotOpenHelp(file); });
    };
    // When the start fails, OpenWithDesktop drops late_failure without running it, so the user
    // sees one error box, not two.
    if (!environment_.open_help(QUrl::fromLocalFile(file), late_failure)) ThrowCannotOpenHelp(file);
  });
}

}  // namespace tarvick
