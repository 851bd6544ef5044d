#include "engine/generate.hpp"

#include "engine/macro_error.hpp"
#include "engine/messages.hpp"
#include "engine/name_compare.hpp"
#include "engine/target_path.hpp"

namespace tarvick {

std::vector<std::string> BlankMacroNames(const MacroTable& table) {
  std::vector<std::string> names;
  const int rows = table.RowCount();
  for (int row = 0; row < rows; ++row) {
    if (TrimControl(table.ValueCell(row)).empty()) names.push_back(table.NameCell(row));
  }
  return names;
}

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

std::string ResolveUnitName(const MacroRegistry& registry) {
  std::string name = registry.GetMacroValue("UNITNAME");
  if (name.empty()) throw EMacroError(std::string(messages::kUnitNameEmpty));
  // The value names a file inside the chosen directory and nothing else.
  if (FindUnitNameStop(name) != std::string::npos) {
    throw EMacroError(messages::Format(messages::kUnitNameUnsafe, name));
  }
  return name;
}

}  // namespace tarvick
