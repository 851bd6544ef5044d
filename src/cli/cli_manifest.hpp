#pragma once

#include <ctime>
#include <optional>

#include "cli/cli_options.hpp"

namespace tarvick::cli {

/// Reads the manifest, checks and expands every unit it lists, then writes the named units (all
/// of them when none is named) whose bytes differ from their files and prints the summary; with
/// --check writes nothing and names every missing or differing unit on standard error. Returns
/// the exit status. Throws FileError when the manifest cannot be read, and ManifestError (naming
/// the manifest's file and line) when a unit fails: before any unit is written, except for a
/// unit file that cannot be written.
int RunManifest(const CliOptions& options, std::optional<std::time_t> epoch);

}  // namespace tarvick::cli
