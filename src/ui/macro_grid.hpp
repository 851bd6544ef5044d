#pragma once

#include <QStyledItemDelegate>
#include <QTableWidget>
#include <functional>
#include <string>
#include <string_view>

#include "engine/macro_table.hpp"

namespace tarvick {

/// Paints over a cell after the table has drawn its background and text: painter, column,
/// row and the cell's rectangle in viewport coordinates.
using DrawCellFn = std::function<void(QPainter& canvas, int col, int row, const QRect& rect)>;

/// The macro table: a fixed-looking name column 0 that never takes the cursor or edits, and an
/// always-edited value column 1 whose cells hold every keystroke at once.
class MacroTableWidget : public QTableWidget, public MacroTable {
  Q_OBJECT

 public:
  static constexpr int kInitialRows = 5;
  static constexpr int kInitialColumnWidth = 120;
  static constexpr int kRowHeight = 24;

  /// A table of five empty rows, both columns 120 pixels wide, the cursor in the first value cell.
  explicit MacroTableWidget(QWidget* parent = nullptr);

  int RowCount() const override;
  void SetRowCount(int rows) override;
  std::string NameCell(int row) const override;
  void SetNameCell(int row, std::string_view name) override;
  std::string ValueCell(int row) const override;

  /// Writes a value cell, as typing it would.
  void SetValueCell(int row, const QString& value);

  /// Makes `text`, what the row's macro means (template bytes), the tooltip of its name and
  /// value cells, in its lines and in a fixed-width font; an empty text removes the tooltip.
  void SetDescription(int row, std::string_view text);

  /// The width the columns share: the viewport's, without the frame and without a vertical
  /// scroll bar while that is shown.
  int ClientWidth();

  /// Sets the handler that paints over each cell after the table's own drawing.
  void SetDrawCellHandler(DrawCellFn handler);

  /// The line edit that is open in the current value cell, or null.
  QWidget* CurrentEditor() const;

 protected:
  QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override;
  void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
  void focusInEvent(QFocusEvent* event) override;

 private:
  void FillRow(int row);
};

/// Draws the macro table's cells and gives the value cells an editor that commits every keystroke.
class MacroCellDelegate : public QStyledItemDelegate {
  Q_OBJECT

 public:
  using QStyledItemDelegate::QStyledItemDelegate;

  void SetDrawCellHandler(DrawCellFn handler) { draw_cell_ = std::move(handler); }

  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
  QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
  void setEditorData(QWidget* editor, const QModelIndex& index) const override;
  void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;
  void updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                            const QModelIndex& index) const override;

 private:
  DrawCellFn draw_cell_;
};

}  // namespace tarvick
