#pragma once

#include <cstddef>
#include <ctime>
#include <exception>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cli/cli_options.hpp"
#include "engine/generate.hpp"

namespace tarvick::cli {

/// Reads the template, applies the -D values and either lists the macros, writes the unit to
/// standard output or generates the unit file, printing the report line; with a manifest,
/// runs RunManifest. `epoch` replaces today's date for DATE. Returns the exit status. Throws
/// UsageError for a -D name that is not a template macro, and the engine's EMacroError,
/// FileError or std::runtime_error for every other failure.
int Run(const CliOptions& options, std::optional<std::time_t> epoch);

/// The text of an error as the command line prints it: a FileError's text with the system's
/// reason after it ("Cannot open file t.tpl: Permission denied"), any other error's what().
std::string ErrorText(const std::exception& error);

/// The text of a template error with the template file and line in front ("t.tpl:12: ...").
std::string TemplateLineText(std::string_view template_path, std::size_t line, std::string_view message);

/// Creates `directory` with its missing parents; throws FileError "Unable to create directory %s".
void CreateOutputDirectory(const std::string& directory);

/// Today's date for DATE, read at the first call and the same at every later one, or with
/// `epoch` (SOURCE_DATE_EPOCH) the date of that instant in UTC.
DateSource TodayFor(std::optional<std::time_t> epoch);

/// Throws EMacroError naming the macros whose values are blank, by `one` (one name) or `many`
/// (the names joined by ", "), unless `allow_undefined` or the template has no macros.
void CheckBlankValues(const Generation& generation, bool allow_undefined, std::string_view one, std::string_view many);

/// The --list-macros --describe listing: each name on a line, followed, where its description
/// is not empty, by blanks up to the column two after the longest described name and the
/// description's first line; the description's further lines follow on lines of their own,
/// indented to that column (an empty one stays empty). `descriptions` has one text per name.
std::string DescribedMacros(const std::vector<std::string>& names, const std::vector<std::string>& descriptions);

/// Writes `bytes` to standard output unchanged; throws FileError "Stream write error" when
/// standard output does not take them all.
void WriteStdout(std::string_view bytes);

}  // namespace tarvick::cli
