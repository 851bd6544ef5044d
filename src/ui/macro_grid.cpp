#include "ui/macro_grid.hpp"

#include <qdrawutil.h>

#include <QFocusEvent>
#include <QHeaderView>
#include <QLineEdit>
#include <QPainter>

#include "engine/macro_error.hpp"
#include "engine/messages.hpp"
#include "ui/qt_text.hpp"

namespace tarvick {
namespace {

// A value editor is named after its macro, which a screen reader says when the editor takes
// the keyboard; the cell it edits holds the description.
void DescribeValueEditor(QWidget* editor, const QModelIndex& index) {
  editor->setAccessibleName(index.siblingAtColumn(0).data(Qt::DisplayRole).toString());
  editor->setAccessibleDescription(index.data(Qt::AccessibleDescriptionRole).toString());
}

}  // namespace

MacroTableWidget::MacroTableWidget(QWidget* parent) : QTableWidget(kInitialRows, 2, parent) {
  setItemDelegate(new MacroCellDelegate(this));
  horizontalHeader()->hide();
  verticalHeader()->hide();
  // The headers stay hidden; their items give screen readers the columns' and rows' names.
  setAccessibleName(ToQString(messages::kMacroTableName));
  setHorizontalHeaderItem(0, new QTableWidgetItem(ToQString(messages::kNameColumnHeader)));
  setHorizontalHeaderItem(1, new QTableWidgetItem(ToQString(messages::kValueColumnHeader)));
  for (QHeaderView* header : {horizontalHeader(), verticalHeader()}) {
    header->setMinimumSectionSize(0);
    header->setSectionResizeMode(QHeaderView::Fixed);
    header->setSectionsMovable(false);
  }
  horizontalHeader()->setStretchLastSection(false);
  verticalHeader()->setDefaultSectionSize(kRowHeight);
  setColumnWidth(0, kInitialColumnWidth);
  setColumnWidth(1, kInitialColumnWidth);
  setShowGrid(true);
  setWordWrap(false);
  setSelectionMode(QAbstractItemView::ContiguousSelection);
  setSelectionBehavior(QAbstractItemView::SelectItems);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  setTabKeyNavigation(true);
  setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
  setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
  for (int row = 0; row < kInitialRows; ++row) FillRow(row);
  setCurrentCell(0, 1);
}

void MacroTableWidget::FillRow(int row) {
  // Without an item a row header reads as the row's number.
  if (verticalHeaderItem(row) == nullptr) setVerticalHeaderItem(row, new QTableWidgetItem);
  if (item(row, 0) == nullptr) {
    auto* name = new QTableWidgetItem;
    // Not enabled: a click does not move the cursor there and the keys skip it.
    name->setFlags(Qt::NoItemFlags);
    setItem(row, 0, name);
  }
  if (item(row, 1) == nullptr) {
    auto* value = new QTableWidgetItem;
    value->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable);
    setItem(row, 1, value);
  }
}

int MacroTableWidget::RowCount() const { return rowCount(); }

void MacroTableWidget::SetRowCount(int rows) {
  rows = std::max(rows, 1);
  if (rows == rowCount()) return;
  setRowCount(rows);
  NamesChanged();
  for (int row = 0; row < rows; ++row) FillRow(row);
  if (!currentIndex().isValid() || currentIndex().column() != 1) setCurrentCell(0, 1);
}

// A name cell keeps the name's bytes beside the text it shows: the text renders them, but
// bytes that are not UTF-8 could not be had back from it.
constexpr int kNameBytesRole = Qt::UserRole;

std::string MacroTableWidget::NameCell(int row) const {
  const QTableWidgetItem* cell = item(row, 0);
  return cell == nullptr ? std::string() : cell->data(kNameBytesRole).toByteArray().toStdString();
}

void MacroTableWidget::SetNameCell(int row, std::string_view name) {
  FillRow(row);
  QTableWidgetItem* cell = item(row, 0);
  cell->setData(kNameBytesRole, QByteArray(name.data(), static_cast<qsizetype>(name.size())));
  const QString text = ToQString(name);
  cell->setText(text);
  verticalHeaderItem(row)->setText(text);
  item(row, 1)->setData(Qt::AccessibleDescriptionRole,
                        name.empty() ? QString() : ToQString(messages::Format(messages::kValueOfMacro, name)));
  const QModelIndex value = model()->index(row, 1);
  if (QWidget* editor = indexWidget(value)) DescribeValueEditor(editor, value);
  NamesChanged();
}

std::string MacroTableWidget::ValueCell(int row) const {
  const QTableWidgetItem* cell = item(row, 1);
  if (cell == nullptr) return std::string();
  std::optional<std::string> bytes = ExactBytes(cell->text());
  if (!bytes) throw EMacroError(messages::Format(messages::kValueNotInEncoding, NameCell(row)));
  return std::move(*bytes);
}

void MacroTableWidget::SetValueCell(int row, const QString& value) {
  FillRow(row);
  item(row, 1)->setText(value);
}

void MacroTableWidget::SetDescription(int row, std::string_view text) {
  FillRow(row);
  // A description keeps the layout of the header it comes from: its lines, and the columns
  // that its continuation lines may line up, which only a fixed-width font keeps.
  const QString tip = text.empty() ? QString() : "<pre>" + ToQString(text).toHtmlEscaped() + "</pre>";
  item(row, 0)->setToolTip(tip);
  item(row, 1)->setToolTip(tip);
}

int MacroTableWidget::ClientWidth() {
  // Qt places the viewport and decides on the scroll bars lazily: on the first resize event,
  // which a hidden table has not had yet, and through queued scroll-range updates. The width
  // is needed now, so place the viewport for the present size, compute the scroll ranges for
  // it and place it again.
  setViewportMargins(viewportMargins());
  updateGeometries();
  setViewportMargins(viewportMargins());
  return viewport()->width();
}

void MacroTableWidget::SetDrawCellHandler(DrawCellFn handler) {
  static_cast<MacroCellDelegate*>(itemDelegate())->SetDrawCellHandler(std::move(handler));
  viewport()->update();
}

QWidget* MacroTableWidget::CurrentEditor() const {
  const QModelIndex current = currentIndex();
  return current.isValid() ? indexWidget(current) : nullptr;
}

QModelIndex MacroTableWidget::moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) {
  const int rows = rowCount();
  const int row = currentIndex().isValid() ? currentIndex().row() : 0;
  switch (action) {
    case MoveNext:
      return model()->index((row + 1) % rows, 1);
    case MovePrevious:
      return model()->index((row + rows - 1) % rows, 1);
    default: {
      const QModelIndex target = QTableWidget::moveCursor(action, modifiers);
      return target.isValid() ? model()->index(target.row(), 1) : target;
    }
  }
}

void MacroTableWidget::currentChanged(const QModelIndex& current, const QModelIndex& previous) {
  QTableWidget::currentChanged(current, previous);
  // The value cell under the cursor always shows its editor, as if it were being edited.
  QWidget* old_editor = previous.isValid() ? indexWidget(previous) : nullptr;
  const bool had_focus = hasFocus() || (old_editor != nullptr && old_editor->hasFocus());
  if (current.isValid() && current.column() == 1) {
    QAbstractItemView::openPersistentEditor(current);
    if (had_focus) {
      if (QWidget* editor = indexWidget(current)) editor->setFocus(Qt::OtherFocusReason);
    }
  }
  // Closed only after the new editor has the focus: hiding a focused editor would pass the
  // focus on as if Tab had been pressed, and the view would move once more.
  if (previous.isValid() && previous != current && QAbstractItemView::isPersistentEditorOpen(previous)) {
    QAbstractItemView::closePersistentEditor(previous);
  }
}

void MacroTableWidget::focusInEvent(QFocusEvent* event) {
  QTableWidget::focusInEvent(event);
  if (QWidget* editor = CurrentEditor()) editor->setFocus(event->reason());
}

void MacroCellDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
  const QPalette& palette = option.palette;
  const bool name_cell = index.column() == 0;
  const bool selected = !name_cell && (option.state & QStyle::State_Selected);
  painter->save();
  painter->setClipRect(option.rect);
  QColor background = palette.color(QPalette::Base);
  QColor foreground = palette.color(QPalette::Text);
  if (name_cell) {
    background = palette.color(QPalette::Button);
    foreground = palette.color(QPalette::ButtonText);
  } else if (selected) {
    background = palette.color(QPalette::Highlight);
    foreground = palette.color(QPalette::HighlightedText);
  }
  painter->fillRect(option.rect, background);
  QFont font = option.font;
  font.setBold(false);
  painter->setFont(font);
  painter->setPen(foreground);
  painter->drawText(option.rect.adjusted(2, 2, 0, 0), Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine,
                    index.data(Qt::DisplayRole).toString());
  if (draw_cell_) draw_cell_(*painter, index.column(), index.row(), option.rect);
  if (name_cell) qDrawShadePanel(painter, option.rect, palette, false, 1);
  painter->restore();
}

QWidget* MacroCellDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex& index) const {
  auto* editor = new QLineEdit(parent);
  editor->setFrame(false);
  DescribeValueEditor(editor, index);
  // Every change reaches the cell at once, so the cell always holds what the editor shows:
  // keystrokes, and text that a screen reader's editable-text interface sets, which is not an
  // edit to QLineEdit. Text the cell hands the editor comes back unchanged, which changes nothing.
  auto* self = const_cast<MacroCellDelegate*>(this);
  connect(editor, &QLineEdit::textChanged, self, [self, editor] { emit self->commitData(editor); });
  return editor;
}

void MacroCellDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const {
  // The cell changes with every keystroke and the view then hands the text back; setting the
  // same text again would move the cursor to the end.
  auto* line = static_cast<QLineEdit*>(editor);
  const QString text = index.data(Qt::EditRole).toString();
  if (line->text() != text) line->setText(text);
}

void MacroCellDelegate::setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const {
  model->setData(index, static_cast<QLineEdit*>(editor)->text(), Qt::EditRole);
}

void MacroCellDelegate::updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                                             const QModelIndex&) const {
  editor->setGeometry(option.rect);
}

}  // namespace tarvick
