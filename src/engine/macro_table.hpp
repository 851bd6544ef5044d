#pragma once

#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "engine/name_index.hpp"

namespace tarvick {

/// What the engine needs of the macro table: rows of a name cell (column 0) and a value cell (column 1).
class MacroTable {
 public:
  virtual ~MacroTable() = default;

  /// Number of rows; never below 1.
  virtual int RowCount() const = 0;
  /// Sets the number of rows; a number below 1 gives 1 row, the present number changes nothing.
  virtual void SetRowCount(int rows) = 0;
  /// The name cell of a row; a cell never written reads as "".
  virtual std::string NameCell(int row) const = 0;
  /// Writes the name cell of a row.
  virtual void SetNameCell(int row, std::string_view name) = 0;
  /// The value cell of a row as typed, untrimmed; a cell never written reads as "".
  virtual std::string ValueCell(int row) const = 0;

  /// Index of the first row whose name cell matches `name` (NameMatches), or -1. The rows are
  /// found through an index of the name cells, built at the first call after NamesChanged.
  int IndexOf(std::string_view name) const;

 protected:
  MacroTable() = default;
  MacroTable(const MacroTable&) = default;
  MacroTable& operator=(const MacroTable&) = default;

  /// Implementations call this whenever a name cell or the number of rows changes.
  void NamesChanged() { names_.Invalidate(); }

 private:
  // The index of the name cells; a copied table builds its own.
  struct NameCache {
    NameCache() = default;
    NameCache(const NameCache&) {}
    NameCache& operator=(const NameCache&) {
      Invalidate();
      return *this;
    }
    void Invalidate() {
      const std::lock_guard lock(mutex);
      valid = false;
    }
    std::mutex mutex;  // expansion may look rows up from two threads
    bool valid = false;
    NameIndex index;
  };
  mutable NameCache names_;
};

/// A macro table held in memory, for the command-line twin and for tests.
class VectorMacroTable : public MacroTable {
 public:
  /// A table with `rows` empty rows (at least 1).
  explicit VectorMacroTable(int rows = 1);

  int RowCount() const override;
  void SetRowCount(int rows) override;
  std::string NameCell(int row) const override;
  void SetNameCell(int row, std::string_view name) override;
  std::string ValueCell(int row) const override;
  /// Writes the value cell of a row.
  void SetValueCell(int row, std::string_view value);

 private:
  struct Row {
    std::string name;
    std::string value;
  };
  std::vector<Row> rows_;
};

/// The three options that reach the unit through DEFINES, in their order.
enum class Option { OwnsObjects, UsePointers, CompareProc };

/// What the engine needs of the option check boxes: each one's state at the moment of the call.
class OptionSource {
 public:
  virtual ~OptionSource() = default;
  /// True when the option is checked now.
  virtual bool IsChecked(Option option) const = 0;
};

/// Options fixed at construction, for the command-line twin and for tests.
class FixedOptions : public OptionSource {
 public:
  FixedOptions() = default;
  FixedOptions(bool owns_objects, bool use_pointers, bool compare_proc)
      : owns_objects_(owns_objects), use_pointers_(use_pointers), compare_proc_(compare_proc) {}

  bool IsChecked(Option option) const override;
  /// Checks or unchecks one option.
  void Set(Option option, bool checked);

 private:
  bool owns_objects_ = false;
  bool use_pointers_ = false;
  bool compare_proc_ = false;
};

}  // namespace tarvick
