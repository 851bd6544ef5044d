/*
 * Drives the main form's macro table through Qt Test, checking its layout, cursor movement,
 * editing, selection, accessibility data and tooltips. Most tests write a small template to a
 * temporary directory, open a main form on it, and then read the form's grid or send it events.
 * Macros found in the template become rows, with names in column 0 and values in column 1. The
 * template must be on disk before the form is built, and the form must be on screen before
 * geometry, focus or pixels are checked.
 */
#include <QAccessible>
#include <QHeaderView>
#include <QLineEdit>
#include <QScrollBar>
#include <QTextDocument>
#include <QToolTip>
#include <QtTest>

#include "mainform_fixture.hpp"
#include "ui/qt_text.hpp"

using tarvick::TTarvickMainform;
using tarvick::testing::MakeMainform;
using tarvick::testing::MessageLog;

// Qt Test runs the private slots as tests, except init and the slots ending in _data, which supply
// rows to the test of the same name. The helpers sit in the plain private section so that they are
// not run as tests.
class tst_MacroGrid : public QObject {
  Q_OBJECT

 private slots:
  void init();
  void initialTable();
  void nameColumnWidth_data();
  void nameColumnWidth();
  void valueColumnFollowsResize_data();
  void valueColumnFollowsResize();
  void verticalScrollBarNarrowsClient();
  void cursorKeys_data();
  void cursorKeys();
  void typingReachesCellAtOnce();
  void nameCellsRefuseCursor();
  void rangeSelectionOfValues();
  void namesKeepButtonFaceWhenSelected();
  void accessibleTable();
  void accessibleValueEditors_data();
  void accessibleValueEditors();
  void accessibleTextReachesCell();
  void accessibleWindowIsFrame();
  void descriptionsAreTooltips_data();
  void descriptionsAreTooltips();
  void builtInTemplatesMacrosAreDescribed();
  void pointingAtACellShowsItsDescription();

 private:
  // Returns null if the template can't be written or the window doesn't appear in time, so callers
  // check the result with QVERIFY before touching the grid. The window lives only as long as the
  // returned pointer.
  std::unique_ptr<TTarvickMainform> Open(const QByteArray& template_text, bool active = false);
  static int Bold(TTarvickMainform& window, const QString& text);
  static int Row(TTarvickMainform& window) { return window.MacroGrid->currentRow(); }

  // One directory serves the whole run, so each call to Open overwrites the same test.tpl.
  QTemporaryDir dir_;
  MessageLog log_;
};

// Qt Test calls this before each test and again before each data row, so messages logged by one
// case are not carried into the next.
void tst_MacroGrid::init() {
  QVERIFY(dir_.isValid());
  log_ = MessageLog();
}

std::unique_ptr<TTarvickMainform> tst_MacroGrid::Open(const QByteArray& template_text, bool active) {
  const QString path = dir_.filePath("test.tpl");
  QFile file(path);
  // Truncating matters because the file is reused: a shorter template would otherwise keep the
  // tail of a longer one. Failure is reported by null, as QVERIFY's plain return doesn't fit a
  // function that returns a value.
  if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) return nullptr;
  file.write(template_text);
  // Closing flushes the text, so the form built next can read the whole template.
  file.close();
  auto window = MakeMainform(log_, dir_.filePath("tarvick"), {path});
  window->show();
  // Tests that send keys to the focus widget need an active window, since there is no focus widget
  // without one. For the others it is enough that the window is exposed.
  if (active ? !QTest::qWaitForWindowActive(window.get()) : !QTest::qWaitForWindowExposed(window.get())) return nullptr;
  return window;
}

// Measures a name in the grid's own font made bold, which is the width the name column is expected
// to allow for.
int tst_MacroGrid::Bold(TTarvickMainform& window, const QString& text) {
  QFont bold = window.MacroGrid->font();
  bold.setBold(true);
  return QFontMetrics(bold).horizontalAdvance(text);
}

void tst_MacroGrid::initialTable() {
  // A template that fails to scan leaves the table as the window built it.
  auto window = Open("<!BROKEN");
  QVERIFY(window);
  auto* grid = window->findChild<tarvick::MacroTableWidget*>("MacroGrid");
  QCOMPARE(grid, window->MacroGrid);
  QCOMPARE(grid->rowCount(), 5);
  QCOMPARE(grid->columnCount(), 2);
  QCOMPARE(grid->columnWidth(0), 120);
  // The value column takes what the name column leaves of the viewport, less 5 pixels. The same
  // sum comes back in the resize and scroll bar tests.
  QCOMPARE(grid->columnWidth(1), grid->viewport()->width() - 120 - 5);
  for (int row = 0; row < 5; ++row) QCOMPARE(grid->rowHeight(row), 24);
  QVERIFY(grid->horizontalHeader()->isHidden());
  QVERIFY(grid->verticalHeader()->isHidden());
  QCOMPARE(grid->horizontalHeader()->sectionResizeMode(0), QHeaderView::Fixed);
  QCOMPARE(grid->verticalHeader()->sectionResizeMode(0), QHeaderView::Fixed);
  QCOMPARE(grid->currentRow(), 0);
  QCOMPARE(grid->currentColumn(), 1);
  QVERIFY(grid->CurrentEditor() != nullptr);
}

void tst_MacroGrid::nameColumnWidth_data() {
  QTest::addColumn<QByteArray>("text");
  QTest::addColumn<QString>("widest");  // "" when every name is narrower than 120 pixels
  QTest::newRow("no macros") << QByteArray("unit x;\n") << "";
  QTest::newRow("short names") << QByteArray("<!A> <!UNITNAME>") << "";
  const QByteArray wide = "AVERYLONGMACRONAMEFORTHETEST";
  // The wide name is tried at the start, middle and end, so a width taken from just the first or
  // last macro would fail.
  QTest::newRow("wide name first") << QByteArray("<!" + wide + "><!B><!C>") << QString(wide);
  QTest::newRow("wide name in the middle") << QByteArray("<!A>\n<!" + wide + ">\n<!C>") << QString(wide);
  QTest::newRow("wide name last") << QByteArray("<!A><!B>\n<!" + wide + ">") << QString(wide);
}

void tst_MacroGrid::nameColumnWidth() {
  QFETCH(QByteArray, text);
  QFETCH(QString, widest);
  auto window = Open(text);
  QVERIFY(window);
  auto* grid = window->MacroGrid;
  // The expected width is the larger of 120 and the widest bold name, plus 10. With short names,
  // or no macros at all, that is 120 + 10 = 130; a name 200 pixels wide would give 210.
  const int expected = widest.isEmpty() ? 130 : Bold(*window, widest) + 10;
  // Guards the test data: with a font so narrow that the long name fits in 120 pixels, the row
  // would no longer test widening.
  if (!widest.isEmpty()) QVERIFY(Bold(*window, widest) > 120);
  QCOMPARE(grid->columnWidth(0), expected);
  QCOMPARE(grid->columnWidth(1), grid->viewport()->width() - expected - 5);
}

void tst_MacroGrid::valueColumnFollowsResize_data() {
  QTest::addColumn<QSize>("size");
  QTest::newRow("wider") << QSize(900, 300);
  QTest::newRow("narrower") << QSize(420, 253);
  QTest::newRow("too narrow for values") << QSize(150, 253);
}

void tst_MacroGrid::valueColumnFollowsResize() {
  QFETCH(QSize, size);
  auto window = Open("<!UNITNAME><!DATATYPE>");
  QVERIFY(window);
  auto* grid = window->MacroGrid;
  const int names = grid->columnWidth(0);
  window->resize(size);
  // A resize may take effect only after events are processed, so the size is polled before the
  // columns are compared.
  QTRY_COMPARE(window->size(), size);
  QCOMPARE(grid->columnWidth(0), names);
  // The value column shrinks to nothing but never gets a negative width. With a viewport of 100
  // and names at 130, 100 - 130 - 5 = -35, so 0 is expected.
  QCOMPARE(grid->columnWidth(1), std::max(0, grid->viewport()->width() - names - 5));
}

void tst_MacroGrid::verticalScrollBarNarrowsClient() {
  QByteArray text;
  // Builds twelve different names, M0 to M11, to get more rows than the window has room for.
  for (int i = 0; i < 12; ++i) text += "<!M" + QByteArray::number(i) + ">\n";
  auto window = Open(text);
  QVERIFY(window);
  auto* grid = window->MacroGrid;
  QCOMPARE(grid->rowCount(), 12);
  QVERIFY(grid->verticalScrollBar()->isVisible());
  // The scroll bar takes its width out of the viewport, so the value column must be worked out
  // from the viewport and not from the grid's full width.
  QCOMPARE(grid->viewport()->width(), grid->width() - 2 * grid->frameWidth() - grid->verticalScrollBar()->width());
  QCOMPARE(grid->columnWidth(1), grid->viewport()->width() - grid->columnWidth(0) - 5);
  window->resize(640, 253);
  QTRY_COMPARE(grid->columnWidth(1), grid->viewport()->width() - grid->columnWidth(0) - 5);
}

void tst_MacroGrid::cursorKeys_data() {
  QTest::addColumn<int>("start");
  QTest::addColumn<int>("key");
  QTest::addColumn<int>("modifiers");
  QTest::addColumn<int>("row");
  // Columns are start row, key, modifiers and expected row, in a table with rows 0 to 3. Tab and
  // Shift+Tab wrap at the ends, from 3 to 0 and from 0 to 3, whereas Down stops at row 3.
  QTest::newRow("tab") << 0 << int(Qt::Key_Tab) << int(Qt::NoModifier) << 1;
  QTest::newRow("tab in last row wraps") << 3 << int(Qt::Key_Tab) << int(Qt::NoModifier) << 0;
  // Qt reports Shift+Tab as a key of its own, Key_Backtab, with the shift modifier still set.
  QTest::newRow("shift tab") << 2 << int(Qt::Key_Backtab) << int(Qt::ShiftModifier) << 1;
  QTest::newRow("shift tab in first row wraps") << 0 << int(Qt::Key_Backtab) << int(Qt::ShiftModifier) << 3;
  QTest::newRow("down") << 1 << int(Qt::Key_Down) << int(Qt::NoModifier) << 2;
  QTest::newRow("up") << 1 << int(Qt::Key_Up) << int(Qt::NoModifier) << 0;
  QTest::newRow("down in last row stays") << 3 << int(Qt::Key_Down) << int(Qt::NoModifier) << 3;
}

void tst_MacroGrid::cursorKeys() {
  QFETCH(int, start);
  QFETCH(int, key);
  QFETCH(int, modifiers);
  QFETCH(int, row);

  auto window = Open("<!UNITNAME><!USESCLAUSE><!DATATYPE><!LISTCLASSNAME>", true);
  QVERIFY(window);
  auto* grid = window->MacroGrid;
  grid->setCurrentCell(start, 1);
  // The key below goes to whichever widget has focus, so the cell's editor must have it first.
  QTRY_VERIFY(grid->CurrentEditor() != nullptr && grid->CurrentEditor()->hasFocus());
  QTest::keyClick(QApplication::focusWidget(), Qt::Key(key), Qt::KeyboardModifiers(modifiers));
  QCOMPARE(grid->currentRow(), row);
  QCOMPARE(grid->currentColumn(), 1);
  // The editor follows the cursor and keeps the keyboard, so Tab never leaves the table.
  QVERIFY(grid->CurrentEditor() != nullptr);
  QCOMPARE(QApplication::focusWidget(), grid->CurrentEditor());
}

void tst_MacroGrid::typingReachesCellAtOnce() {
  auto window = Open("<!UNITNAME><!DATATYPE>", true);
  QVERIFY(window);
  auto* grid = window->MacroGrid;
  QWidget* editor = QApplication::focusWidget();
  QCOMPARE(editor, grid->CurrentEditor());
  QTest::keyClicks(editor, "MyUnt");
  // The cell is read while the editor is still open: each keystroke has to reach it without Enter
  // or a change of row.
  QCOMPARE(grid->ValueCell(0), std::string("MyUnt"));
  QTest::keyClick(editor, Qt::Key_Left);
  QTest::keyClick(editor, Qt::Key_I);
  QCOMPARE(grid->ValueCell(0), std::string("MyUnit"));
  // Left moves the cursor from 5 to 4, and the inserted letter brings it back to 5. If storing the
  // value also reset the editor's text, the cursor would jump to the end, at 6.
  QCOMPARE(qobject_cast<QLineEdit*>(editor)->cursorPosition(), 5);
  QTest::keyClick(editor, Qt::Key_Tab);
  // Tab has moved to the next row's editor, so the focus widget is looked up again and the old
  // pointer is not used.
  QTest::keyClicks(QApplication::focusWidget(), " Integer ");
  QCOMPARE(grid->ValueCell(1), std::string(" Integer "));
  // The cell keeps the spaces as typed, while GetMacroValue returns the value trimmed and finds
  // DATATYPE by its lower-case name.
  QCOMPARE(window->GetMacroValue("datatype"), std::string("Integer"));
  QCOMPARE(grid->ValueCell(0), std::string("MyUnit"));
}

void tst_MacroGrid::nameCellsRefuseCursor() {
  auto window = Open("<!UNITNAME><!DATATYPE>", true);
  QVERIFY(window);
  auto* grid = window->MacroGrid;
  // visualRect gives viewport coordinates, which is why the clicks are sent to the viewport and
  // not to the grid.
  const QRect name_cell = grid->visualRect(grid->model()->index(1, 0));
  QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, name_cell.center());
  QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, name_cell.center());
  QCOMPARE(grid->currentRow(), 0);
  QCOMPARE(grid->currentColumn(), 1);
  // Either no selection or just one selected cell is accepted; what matters is that the clicks
  // added nothing.
  QVERIFY(grid->selectionModel()->selectedIndexes().size() <= 1);
  QCOMPARE(grid->NameCell(1), std::string("DATATYPE"));
  QVERIFY(!(grid->item(1, 0)->flags() & (Qt::ItemIsEditable | Qt::ItemIsSelectable)));
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Left);
  QCOMPARE(grid->currentColumn(), 1);
}

void tst_MacroGrid::rangeSelectionOfValues() {
  auto window = Open("<!A><!B><!C><!D>", true);
  QVERIFY(window);
  auto* grid = window->MacroGrid;
  const QPoint first = grid->visualRect(grid->model()->index(1, 1)).center();
  const QPoint last = grid->visualRect(grid->model()->index(3, 1)).center();
  QTest::mousePress(grid->viewport(), Qt::LeftButton, {}, first);
  // In a move event no button changes, so the button is NoButton, while the held left button goes
  // in the buttons argument. That is what makes the view treat the move as a drag.
  QMouseEvent move(QEvent::MouseMove, last, grid->viewport()->mapToGlobal(last), Qt::NoButton, Qt::LeftButton,
                   Qt::NoModifier);
  QApplication::sendEvent(grid->viewport(), &move);
  QTest::mouseRelease(grid->viewport(), Qt::LeftButton, {}, last);
  // A set, because the order of the selected indexes doesn't matter. Row 0, where the cursor
  // starts, must not be in it.
  QSet<int> rows;
  for (const QModelIndex& index : grid->selectionModel()->selectedIndexes()) {
    QCOMPARE(index.column(), 1);
    rows.insert(index.row());
  }
  QCOMPARE(rows, (QSet<int>{1, 2, 3}));
}

void tst_MacroGrid::namesKeepButtonFaceWhenSelected() {
  auto window = Open("<!A><!B><!C>");
  QVERIFY(window);
  auto* grid = window->MacroGrid;
  grid->selectAll();
  const QImage image = grid->viewport()->grab().toImage();
  const QPalette palette = grid->palette();
  // Points clear of the text, the raised edge and the grid lines.
  const QRect name = grid->visualRect(grid->model()->index(2, 0));
  QCOMPARE(image.pixelColor(name.right() - 4, name.bottom() - 4), palette.color(QPalette::Button));
  // Row 2 is used because row 0 has the open editor, which would cover the highlighted cell.
  const QRect value = grid->visualRect(grid->model()->index(2, 1));
  QCOMPARE(image.pixelColor(value.right() - 4, value.bottom() - 4), palette.color(QPalette::Highlight));
}

void tst_MacroGrid::accessibleTable() {
  auto window = Open("<!UNITNAME><!DATATYPE>");
  QVERIFY(window);
  auto* grid = window->MacroGrid;
  grid->SetValueCell(1, "Integer");
  QAccessibleInterface* table = QAccessible::queryAccessibleInterface(grid);
  QVERIFY(table != nullptr && table->tableInterface() != nullptr);
  QCOMPARE(table->role(), QAccessible::Table);
  QCOMPARE(table->text(QAccessible::Name), QString("Macros"));
  QAccessibleTableInterface* cells = table->tableInterface();
  QCOMPARE(cells->columnCount(), 2);
  QCOMPARE(cells->rowCount(), 2);
  QCOMPARE(cells->columnDescription(0), QString("Macro"));
  QCOMPARE(cells->columnDescription(1), QString("Value"));
  // A row is described by its macro's name, so a value can be announced together with the macro it
  // belongs to.
  QCOMPARE(cells->rowDescription(1), QString("DATATYPE"));

  QAccessibleInterface* value = cells->cellAt(1, 1);
  QVERIFY(value != nullptr && value->tableCellInterface() != nullptr);
  QCOMPARE(value->text(QAccessible::Name), QString("Integer"));
  QCOMPARE(value->text(QAccessible::Description), QString("Value of macro DATATYPE"));
  const QList<QAccessibleInterface*> column = value->tableCellInterface()->columnHeaderCells();
  QCOMPARE(column.size(), 1);
  QCOMPARE(column.first()->text(QAccessible::Name), QString("Value"));
  const QList<QAccessibleInterface*> row = value->tableCellInterface()->rowHeaderCells();
  QCOMPARE(row.size(), 1);
  QCOMPARE(row.first()->text(QAccessible::Name), QString("DATATYPE"));
  QAccessibleInterface* name = cells->cellAt(1, 0);
  QVERIFY(name != nullptr);
  QCOMPARE(name->text(QAccessible::Name), QString("DATATYPE"));
  QCOMPARE(name->tableCellInterface()->columnHeaderCells().first()->text(QAccessible::Name), QString("Macro"));

  // What the window shows stays as it was: no header, no description drawn.
  QVERIFY(grid->horizontalHeader()->isHidden());
  QVERIFY(grid->verticalHeader()->isHidden());
  // The viewport starts right inside the frame, which proves that the headers take up no space
  // even though they supply the accessible names.
  QCOMPARE(grid->viewport()->mapTo(grid, QPoint(0, 0)), QPoint(grid->frameWidth(), grid->frameWidth()));
}

void tst_MacroGrid::accessibleValueEditors_data() {
  QTest::addColumn<int>("row");
  QTest::addColumn<QString>("name");
  // The first editor opens before the template is scanned and is named afterwards.
  QTest::newRow("editor open at start-up") << 0 << "UNITNAME";
  QTest::newRow("editor opened later") << 2 << "DATATYPE";
}

void tst_MacroGrid::accessibleValueEditors() {
  QFETCH(int, row);
  QFETCH(QString, name);
  auto window = Open("<!UNITNAME><!USESCLAUSE><!DATATYPE>");
  QVERIFY(window);
  auto* grid = window->MacroGrid;
  // For row 0 the cursor is already in place, so the editor checked is the one opened at start-up.
  // Row 2 makes the table open another.
  grid->setCurrentCell(row, 1);
  QWidget* editor = grid->CurrentEditor();
  QVERIFY(editor != nullptr);
  QAccessibleInterface* field = QAccessible::queryAccessibleInterface(editor);
  QVERIFY(field != nullptr);
  QCOMPARE(field->role(), QAccessible::EditableText);
  QCOMPARE(field->text(QAccessible::Name), name);
  QCOMPARE(field->text(QAccessible::Description), "Value of macro " + name);
}

void tst_MacroGrid::accessibleTextReachesCell() {
  auto window = Open("<!UNITNAME><!DATATYPE>");
  QVERIFY(window);
  auto* grid = window->MacroGrid;
  grid->setCurrentCell(1, 1);
  QAccessibleInterface* field = QAccessible::queryAccessibleInterface(grid->CurrentEditor());
  QVERIFY(field != nullptr && field->editableTextInterface() != nullptr);
  // A screen reader's text interface sets the editor's text without a keystroke.
  field->editableTextInterface()->insertText(0, "Integer");
  QCOMPARE(grid->ValueCell(1), std::string("Integer"));
  // Offsets are start and end: 0 to 7 covers "Integer", and 0 to 4 below covers "Byte", which
  // leaves the cell empty.
  field->editableTextInterface()->replaceText(0, 7, "Byte");
  QCOMPARE(grid->ValueCell(1), std::string("Byte"));
  field->editableTextInterface()->deleteText(0, 4);
  QCOMPARE(grid->ValueCell(1), std::string());
  QCOMPARE(grid->ValueCell(0), std::string());
}

void tst_MacroGrid::accessibleWindowIsFrame() {
  auto window = Open("<!UNITNAME>");
  QVERIFY(window);
  QAccessibleInterface* frame = QAccessible::queryAccessibleInterface(window.get());
  QVERIFY(frame != nullptr);
  QCOMPARE(frame->role(), QAccessible::Window);
  QCOMPARE(frame->text(QAccessible::Name), QString("Tarvick"));
}

namespace {

// A tooltip as the person reading it sees its text.
QString ShownText(const QString& tooltip) {
  QTextDocument document;
  // Tooltips are compared after HTML parsing, so line breaks, indents and escapes count as they
  // are displayed. An unescaped "<whole numbers>" would be taken for a tag and vanish from the
  // text.
  document.setHtml(tooltip);
  return document.toPlainText();
}

// Covers several cases at once: ITEM has continuation lines, UNUSED is described but has no macro
// and so gets no row, OTHER is a macro without a description, and the last name has a letter
// outside ASCII, written as UTF-8 bytes.
const QByteArray kDescribedTemplate =
    "{+----\r\n"
    " | Macros:\r\n"
    " |   ITEM    the item type, one of:\r\n"
    " |             Integer  <whole numbers> & more\r\n"
    " |           or another\r\n"
    " |   UNUSED  not in the template\r\n"
    " |   GR\xC3\x96SSE   its size\r\n"
    " +----}\r\n"
    "<!ITEM> <!OTHER> <!GR\xC3\x96SSE>\r\n";

}  // namespace

void tst_MacroGrid::descriptionsAreTooltips_data() {
  QTest::addColumn<QByteArray>("text");
  QTest::addColumn<QStringList>("descriptions");
  // Descriptions are listed in row order. Continuation lines keep their indent relative to the
  // first line's text: that starts 11 characters after the bar and "Integer" 13 after it, which
  // leaves 2 spaces, while "or another" starts at 11 and keeps none.
  QTest::newRow("a header's block") << kDescribedTemplate
                                    << QStringList{
                                           "the item type, one of:\n  Integer  <whole numbers> & more\nor another", "",
                                           QStringLiteral("its size")};
  QTest::newRow("no block") << QByteArray("{ A unit }\n<!ITEM> <!OTHER>\n") << QStringList{"", ""};
}

void tst_MacroGrid::descriptionsAreTooltips() {
  QFETCH(QByteArray, text);
  QFETCH(QStringList, descriptions);
  auto window = Open(text);
  QVERIFY(window);
  // Checked first because item() returns null for a row that doesn't exist, and the loop uses its
  // result directly.
  QCOMPARE(window->MacroGrid->rowCount(), descriptions.size());
  for (int row = 0; row < descriptions.size(); ++row) {
    for (int column : {0, 1}) {
      const QString tooltip = window->MacroGrid->item(row, column)->toolTip();
      QCOMPARE(ShownText(tooltip), descriptions[row]);
      // No tooltip at all without a description.
      QCOMPARE(tooltip.isEmpty(), descriptions[row].isEmpty());
    }
  }
}

void tst_MacroGrid::builtInTemplatesMacrosAreDescribed() {
  // No template path is passed here, so the rows come from what the form loads by itself.
  auto window = MakeMainform(log_, dir_.filePath("tarvick"));
  const QStringList starts{"the unit's name", "empty, or more units", "the item type", "the list class's name"};
  QCOMPARE(window->MacroGrid->rowCount(), starts.size());
  for (int row = 0; row < starts.size(); ++row) {
    const QString shown = ShownText(window->MacroGrid->item(row, 0)->toolTip());
    QVERIFY2(shown.startsWith(starts[row]), qPrintable(shown));
    // Each description must run over more than one line, so keeping only its first line would
    // fail.
    QVERIFY(shown.contains('\n'));
    QCOMPARE(window->MacroGrid->item(row, 1)->toolTip(), window->MacroGrid->item(row, 0)->toolTip());
  }
}

// The table shows the tooltip where the mouse rests: on a name, and on a value, also the one
// whose editor is open.
void tst_MacroGrid::pointingAtACellShowsItsDescription() {
  auto window = Open(kDescribedTemplate);
  QVERIFY(window);
  tarvick::MacroTableWidget* grid = window->MacroGrid;
  QCOMPARE(grid->currentRow(), 0);
  QVERIFY(grid->CurrentEditor() != nullptr);
  for (int column : {0, 1}) {
    // Both columns show the same text, so a tooltip left from the first pass would let the second
    // succeed without showing anything. Hiding may be delayed, hence the polling.
    QToolTip::hideText();
    QTRY_VERIFY(!QToolTip::isVisible());
    const QPoint center = grid->visualRect(grid->model()->index(0, column)).center();
    // childAt finds the open editor over the value cell and null over the name cell. The event
    // goes to the widget that is really under the mouse, with the position converted to that
    // widget's coordinates.
    QWidget* under = grid->viewport()->childAt(center);
    QWidget* target = under != nullptr ? under : grid->viewport();
    const QPoint at = target->mapFrom(grid->viewport(), center);
    QHelpEvent event(QEvent::ToolTip, at, target->mapToGlobal(at));
    QApplication::sendEvent(target, &event);
    QTRY_VERIFY(QToolTip::isVisible());
    QCOMPARE(ShownText(QToolTip::text()),
             QString("the item type, one of:\n  Integer  <whole numbers> & more\nor another"));
  }
  // The tooltip belongs to the application and not to this window, so it is taken down before the
  // test ends.
  QToolTip::hideText();
}

// Supplies a main function that creates the QApplication these widgets need and runs the tests.
// The moc output is included below because the Q_OBJECT class is defined in this source file and
// not in a header.
QTEST_MAIN(tst_MacroGrid)
#include "tst_macro_grid.moc"
