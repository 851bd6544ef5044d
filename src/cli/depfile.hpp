#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "cli/cli_options.hpp"

namespace tarvick::cli {

/// One file that a run writes and the files it was made from (the manifest, the template).
struct DependencyRule {
  std::string target;
  std::vector<std::string> inputs;
};

/// The rule of a single run that writes `target`: the template file, if any (the built-in
/// template is part of the program).
DependencyRule SingleRunDependencies(const CliOptions& options, const std::string& target);

/// A path as a rule of a dependency file names it among the prerequisites: blanks, "#" and ":"
/// (but on Windows) behind a backslash (with the backslashes before them doubled), "$" doubled,
/// as make and ninja read them. Throws std::runtime_error for a path that no rule can name: one
/// that holds a line break, ";" or "=", or ends in a backslash.
std::string DepfilePath(std::string_view path);

/// A path as a rule of a dependency file names it as its target: as DepfilePath, and "%" behind
/// a backslash, so that the rule is not a pattern rule.
std::string DepfileTarget(std::string_view path);

/// The text of the dependency file `depfile_path`: one rule a target, in order; one rule that
/// names the dependency file itself with every input, so that make can use the file as the stamp
/// of the run; and an empty rule for every input that is not the first input of a rule, so that
/// make goes on when such a file has gone (gcc -MP).
std::string DepfileText(std::string_view depfile_path, const std::vector<DependencyRule>& rules);

/// Writes `text`, made by DepfileText, to `depfile_path` in one step, creating no directory;
/// throws FileError "Cannot create file %s" or "Stream write error" (an existing file keeps its
/// content).
void WriteDepfile(const std::string& depfile_path, std::string_view text);

}  // namespace tarvick::cli
