#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/macro_registry.hpp"
#include "engine/macro_table.hpp"

// The steps of a Generate that both front ends share.
namespace tarvick {

/// Where the directory choice starts when a directory of this name exists.
inline constexpr std::string_view kPreferredStartDirectory = "D:\\Daten\\Projects\\D32";

#ifdef _WIN32
inline constexpr std::string_view kPathSeparator = "\\";
inline constexpr std::string_view kUnitExtension = ".PAS";
// Besides the separators, ":" makes a drive-relative path ("C:evil") or, on NTFS, names an
// alternate data stream of a file.
inline constexpr std::string_view kUnitNameStops{"/\\:\0", 4};
#else
inline constexpr std::string_view kUnitNameStops{"/\\\0", 3};
inline constexpr std::string_view kPathSeparator = "/";
// Free Pascal's unit search on a case-sensitive file system finds "name.pas", never "name.PAS".
inline constexpr std::string_view kUnitExtension = ".pas";
#endif

/// The name cells of the rows whose value cell is blank (only bytes of code 32 or less), in row order.
std::vector<std::string> BlankMacroNames(const MacroTable& table);

/// The names joined by ", ", in their order.
std::string JoinMacroNames(const std::vector<std::string>& names);

/// The question about blank values: singular for one name, plural with the names joined by ", ".
std::string UndefinedMacrosQuestion(const std::vector<std::string>& names);

/// The value of UNITNAME; throws EMacroError when the template has no UNITNAME, when the value is
/// blank ("The UNITNAME cannot be empty.") or when it holds "/", "\" or NUL (on Windows ":" too).
std::string ResolveUnitName(const MacroRegistry& registry);

/// True when something that is not a directory stands at `path`; a symbolic link counts by what
/// it leads to, and one that leads nowhere counts as a file (writing would create its target).
bool TargetFileExists(const std::string& path);

/// The directory's text, the platform's separator, the unit name and the extension, nothing changed.
std::string FormTargetPath(std::string_view directory, std::string_view unit_name);

}  // namespace tarvick
