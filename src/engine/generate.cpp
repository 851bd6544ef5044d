/*
 * Ties the macro table, the value registry and the template scanner together for one unit, and
 * supplies the checks that a front end can run on the values. Cells are read anew at each call, so
 * an edited value counts at once. The unit name goes through the registry and then
 * CheckedUnitName, which returns a trimmed copy or throws.
 */
#include "engine/generate.hpp"

#include <utility>

#include "engine/macro_error.hpp"
#include "engine/messages.hpp"
#include "engine/name_compare.hpp"
#include "engine/target_path.hpp"

namespace tarvick {

// The scanner is given registry_, so registry_ must stay declared before scanner_ in the class:
// members are built in declaration order.
Generation::Generation(MacroTable& table, const OptionSource& options, DateSource today, ExpansionLimits limits)
    : table_(table), registry_(table, options, std::move(today)), scanner_(registry_, table, limits) {}

int Generation::MacroRow(std::string_view name) const { return scanner_.TemplateMacroIndexOf(name); }

std::vector<std::string> Generation::BlankMacros() const {
  std::vector<std::string> names;
  const int rows = table_.RowCount();
  for (int row = 0; row < rows; ++row) {
    if (TrimControl(table_.ValueCell(row)).empty()) names.push_back(table_.NameCell(row));
  }
  return names;
}

std::string Generation::UnitName() const { return CheckedUnitName(registry_.GetMacroValue("UNITNAME")); }

std::string JoinMacroNames(const std::vector<std::string>& names) {
  std::string joined;
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (i > 0) joined.append(", ");
    joined.append(names[i]);
  }
  return joined;
}

std::string UndefinedMacrosQuestion(const std::vector<std::string>& names) {
  return messages::Format(names.size() == 1 ? messages::kMacroUndefined : messages::kMacrosUndefined,
                          JoinMacroNames(names));
}

std::string CheckedUnitName(std::string_view value) {
  const std::string_view name = TrimControl(value);
  if (name.empty()) throw EMacroError(std::string(messages::kUnitNameEmpty));
  // The value names a file inside the chosen directory and nothing else.
  if (FindUnitNameStop(name) != std::string::npos) {
    throw EMacroError(messages::Format(messages::kUnitNameUnsafe, name));
  }
  // name is only a view into the caller's text, which UnitName passes as a temporary, so the
  // result must be a copy.
  return std::string(name);
}

}  // namespace tarvick
