#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/macro_registry.hpp"
#include "engine/macro_table.hpp"

// The steps of a Generate that both front ends share.
namespace tarvick {

/// The name cells of the rows whose value cell is blank (only bytes of code 32 or less), in row order.
std::vector<std::string> BlankMacroNames(const MacroTable& table);

/// The names joined by ", ", in their order.
std::string JoinMacroNames(const std::vector<std::string>& names);

/// The question about blank values: singular for one name, plural with the names joined by ", ".
std::string UndefinedMacrosQuestion(const std::vector<std::string>& names);

/// The value of UNITNAME; throws EMacroError when the template has no UNITNAME, when the value is
/// blank ("The UNITNAME cannot be empty.") or when it holds "/", "\" or NUL (on Windows ":" too).
std::string ResolveUnitName(const MacroRegistry& registry);

}  // namespace tarvick
