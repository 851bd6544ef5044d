#pragma once

#include <ctime>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace tarvick::cli {

/// A wrong invocation: the program prints the message and a hint to --help, and exits with 2.
class UsageError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

/// One -D argument, split at its first "=".
struct Define {
  std::string name;
  std::string value;
};

/// Everything the command line asks for.
struct CliOptions {
  std::optional<std::string> template_path;
  std::vector<Define> defines;
  bool owns_objects = false;
  bool use_pointers = false;
  bool compare_proc = false;
  bool list_macros = false;
  /// With list_macros: each macro's description beside its name.
  bool describe = false;
  bool to_stdout = false;
  bool force = false;
  bool allow_undefined = false;
  std::string output_dir = ".";
  /// The manifest that lists the units to generate, and the units of it named on the command line.
  std::optional<std::string> manifest_path;
  std::vector<std::string> units;
  bool check = false;
  /// The dependency file to write besides the units.
  std::optional<std::string> depfile_path;
};

/// What the command line asks the program to do.
enum class Action { Run, Help, Version };

/// A parsed command line.
struct ParsedCommandLine {
  Action action = Action::Run;
  CliOptions options;
};

/// Parses the arguments; throws UsageError for unknown options, missing or malformed arguments
/// and options that exclude each other.
ParsedCommandLine ParseCommandLine(int argc, const char* const* argv);

/// Splits "NAME=VALUE" at the first "="; throws UsageError when there is no "=".
Define SplitDefine(std::string_view argument);

/// The instant that SOURCE_DATE_EPOCH names, or nothing when `value` is null (the variable is
/// unset); throws UsageError unless `value` is an optional "-" and decimal digits giving a time
/// that converts to a calendar date.
std::optional<std::time_t> ParseSourceDateEpoch(const char* value);

}  // namespace tarvick::cli
