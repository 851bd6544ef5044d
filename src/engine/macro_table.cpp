/*
 * Looks up macro rows by name through an index that is built on demand, and holds the in-memory
 * table and options. A change to a name or to the row count marks the index stale, and the next
 * IndexOf rebuilds it from the name cells. RowCount and NameCell are virtual, so the same lookup
 * serves other kinds of table.
 */
#include "engine/macro_table.hpp"

#include "engine/name_compare.hpp"

namespace tarvick {

int MacroTable::IndexOf(std::string_view name) const {
  // Held through both the rebuild and the search. The mutex is not recursive, so a RowCount or
  // NameCell that called NamesChanged would lock it twice.
  const std::lock_guard lock(names_.mutex);
  if (!names_.valid) {
    names_.index.Clear();
    const int rows = RowCount();
    for (int row = 0; row < rows; ++row) names_.index.Add(NameCell(row));
    names_.valid = true;
  }
  return names_.index.Find(name, [this](int row) { return NameCell(row); });
}

VectorMacroTable::VectorMacroTable(int rows) { SetRowCount(rows); }

int VectorMacroTable::RowCount() const { return static_cast<int>(rows_.size()); }

void VectorMacroTable::SetRowCount(int rows) {
  rows_.resize(static_cast<std::size_t>(rows < 1 ? 1 : rows));
  NamesChanged();
}

std::string VectorMacroTable::NameCell(int row) const { return rows_.at(static_cast<std::size_t>(row)).name; }

void VectorMacroTable::SetNameCell(int row, std::string_view name) {
  rows_.at(static_cast<std::size_t>(row)).name = std::string(name);
  NamesChanged();
}

std::string VectorMacroTable::ValueCell(int row) const { return rows_.at(static_cast<std::size_t>(row)).value; }

// The index covers names only, so a new value leaves it valid.
void VectorMacroTable::SetValueCell(int row, std::string_view value) {
  rows_.at(static_cast<std::size_t>(row)).value = std::string(value);
}

bool FixedOptions::IsChecked(Option option) const {
  switch (option) {
    case Option::OwnsObjects:
      return owns_objects_;
    case Option::UsePointers:
      return use_pointers_;
    case Option::CompareProc:
      return compare_proc_;
  }
  return false;
}

void FixedOptions::Set(Option option, bool checked) {
  switch (option) {
    case Option::OwnsObjects:
      owns_objects_ = checked;
      break;
    case Option::UsePointers:
      use_pointers_ = checked;
      break;
    case Option::CompareProc:
      compare_proc_ = checked;
      break;
  }
}

}  // namespace tarvick
