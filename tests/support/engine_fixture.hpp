#pragma once

#include <ctime>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "engine/macro_registry.hpp"
#include "engine/macro_table.hpp"
#include "engine/scanner.hpp"
#include "engine/template_file.hpp"
#include "engine/unit_writer.hpp"

namespace tarvick::testing {

/// 5 March 2024, the date every engine test generates with.
inline std::tm FixedDate() {
  std::tm date{};
  date.tm_year = 2024 - 1900;
  date.tm_mon = 2;
  date.tm_mday = 5;
  return date;
}

/// A table, options, registry and scanner wired together as a front end wires them.
struct Engine {
  explicit Engine(ExpansionLimits limits = {})
      : registry(table, options, FixedDate), scanner(registry, table, limits) {}

  /// Gives the table one row per (name, value) pair.
  void SetRows(std::initializer_list<std::pair<std::string, std::string>> rows) {
    table.SetRowCount(static_cast<int>(rows.size()));
    int row = 0;
    for (const auto& [name, value] : rows) {
      table.SetNameCell(row, name);
      table.SetValueCell(row, value);
      ++row;
    }
  }

  VectorMacroTable table{5};
  FixedOptions options;
  MacroRegistry registry;
  TemplateScanner scanner;
};

/// The unit that the engine generates from `lines`, each (name, value) given to the row of the
/// macro of that name.
inline std::string UnitFromValues(const TemplateLines& lines,
                                  const std::vector<std::pair<std::string, std::string>>& values,
                                  const OptionSource& options, DateSource today = FixedDate) {
  VectorMacroTable table;
  MacroRegistry registry(table, options, std::move(today));
  TemplateScanner scanner(registry, table);
  scanner.BuildMacroLists(lines);
  for (const auto& [name, value] : values) table.SetValueCell(table.IndexOf(name), value);
  return ExpandUnit(lines, scanner);
}

}  // namespace tarvick::testing
