/*
 * Turns the command line into a ParsedCommandLine and the text of SOURCE_DATE_EPOCH into an
 * instant, without printing or opening a file. Parsing has two stages: CLI11 sorts the arguments
 * into the fields of CliOptions, then checks written by hand refuse options that exclude each
 * other. Those checks part at --manifest, which has its own rules and returns early; what follows
 * them concerns the run of a single template. Bad input leaves as a UsageError, CLI11's own parse
 * errors included.
 */
#include "cli/cli_options.hpp"

#include <CLI/CLI.hpp>
#include <charconv>
#include <cstdint>
#include <system_error>

#include "cli/cli_messages.hpp"
#include "engine/macro_registry.hpp"
#include "engine/messages.hpp"

namespace tarvick::cli {

ParsedCommandLine ParseCommandLine(int argc, const char* const* argv) {
  ParsedCommandLine parsed;
  CliOptions& options = parsed.options;
  std::vector<std::string> defines;
  std::vector<std::string> arguments;

  CLI::App app{std::string(messages::kProgramName)};
  app.set_help_flag("-h,--help");
  app.set_version_flag("--version", std::string(messages::kVersion));
  // Each -D takes exactly one argument, so that a TEMPLATE after it is not taken for a value.
  app.add_option("-D,--define", defines)->allow_extra_args(false);
  app.add_flag("--owns-objects", options.owns_objects);
  app.add_flag("--use-pointers", options.use_pointers);
  app.add_flag("--compare-proc", options.compare_proc);
  app.add_flag("--list-macros", options.list_macros);
  app.add_flag("--describe", options.describe);
  app.add_flag("--stdout", options.to_stdout);
  app.add_flag("--force", options.force);
  app.add_flag("--allow-undefined", options.allow_undefined);
  // The handles are kept for count(), which tells a given option from an absent one. The value
  // cannot: output_dir is "." either way when the user types "-o .".
  CLI::Option* output_dir = app.add_option("-o,--output-dir", options.output_dir);
  CLI::Option* manifest = app.add_option("--manifest", options.manifest_path);
  app.add_flag("--check", options.check);
  CLI::Option* depfile = app.add_option("--depfile", options.depfile_path);
  // TEMPLATE, or the UNITs of a manifest.
  app.add_option("TEMPLATE", arguments);

  try {
    app.parse(argc, argv);
  } catch (const CLI::CallForHelp&) {
    // CallForHelp and CallForVersion derive from ParseError, so their handlers must stay ahead of
    // the general one. Returning here also skips the checks below: "--help --check" gives the
    // help.
    parsed.action = Action::Help;
    return parsed;
  } catch (const CLI::CallForVersion&) {
    parsed.action = Action::Version;
    return parsed;
  } catch (const CLI::ParseError& error) {
    throw UsageError(error.what());
  }

  for (const std::string& define : defines) options.defines.push_back(SplitDefine(define));
  // Stands before the manifest branch because --depfile goes with both kinds of run.
  if (depfile->count() > 0 && options.depfile_path->empty()) throw UsageError(std::string(messages::kEmptyDepfile));
  if (manifest->count() > 0) {
    if (options.manifest_path->empty()) throw UsageError(std::string(messages::kEmptyManifest));
    // A manifest gives the values, options and paths of every unit itself.
    const std::pair<bool, const char*> excluded[] = {
        {!defines.empty(), "-D"},
        {options.owns_objects, "--owns-objects"},
        {options.use_pointers, "--use-pointers"},
        {options.compare_proc, "--compare-proc"},
        {options.allow_undefined, "--allow-undefined"},
        {output_dir->count() > 0, "--output-dir"},
        {options.to_stdout, "--stdout"},
        {options.list_macros, "--list-macros"},
        {options.describe, "--describe"},
    };
    // Stops at the first given row, so the table's order decides which option the message names:
    // -D together with --stdout reports "-D".
    for (const auto& [given, name] : excluded) {
      if (given) throw UsageError(tarvick::messages::Format(messages::kManifestWith, name));
    }
    // With a manifest every positional argument is a unit name, so any number of them is fine,
    // none included.
    options.units = std::move(arguments);
    return parsed;
  }
  if (options.check) throw UsageError(std::string(messages::kCheckWithoutManifest));
  if (options.describe && !options.list_macros) throw UsageError(std::string(messages::kDescribeWithoutListMacros));
  if (arguments.size() > 1) {
    std::string extra;
    // The first argument is the template, so only the rest is reported: "a.tpl b c" gives "b c",
    // with the plural message.
    for (std::size_t i = 1; i < arguments.size(); ++i) extra.append(i > 1 ? " " : "").append(arguments[i]);
    throw UsageError(tarvick::messages::Format(
        arguments.size() == 2 ? messages::kArgumentNotExpected : messages::kArgumentsNotExpected, extra));
  }
  if (!arguments.empty()) options.template_path = arguments.front();
  if (options.owns_objects && options.use_pointers) throw UsageError(std::string(messages::kOwnsWithPointers));
  if (output_dir->count() > 0 && options.output_dir.empty()) throw UsageError(std::string(messages::kEmptyOutputDir));
  // A dependency file names the unit file that the run writes.
  if (options.depfile_path) {
    if (options.to_stdout) throw UsageError(tarvick::messages::Format(messages::kDepfileWith, "--stdout"));
    if (options.list_macros) throw UsageError(tarvick::messages::Format(messages::kDepfileWith, "--list-macros"));
  }
  if (options.to_stdout) {
    // Counts the option instead of comparing its value, so that even "-o ." is refused beside
    // --stdout.
    if (output_dir->count() > 0) throw UsageError(tarvick::messages::Format(messages::kStdoutWith, "--output-dir"));
    if (options.force) throw UsageError(tarvick::messages::Format(messages::kStdoutWith, "--force"));
  }
  return parsed;
}

Define SplitDefine(std::string_view argument) {
  // Only the first "=" splits: "A=b=c" gives the name "A" and the value "b=c". "A=" gives an empty
  // value, and "=x" passes here with an empty name.
  const std::size_t equals = argument.find('=');
  if (equals == std::string_view::npos) {
    throw UsageError(tarvick::messages::Format(messages::kDefineWithoutEquals, argument));
  }
  return {std::string(argument.substr(0, equals)), std::string(argument.substr(equals + 1))};
}

std::optional<std::time_t> ParseSourceDateEpoch(const char* value) {
  // Only null means unset. A variable set to an empty text goes on and is refused as malformed, as
  // is a lone "-".
  if (value == nullptr) return std::nullopt;
  const std::string_view text(value);
  const auto malformed = [&] { return UsageError(tarvick::messages::Format(messages::kBadSourceDateEpoch, text)); };
  // from_chars alone would accept a prefix of digits and a leading "-" only; the whole text must be the number.
  const std::string_view digits = text.starts_with('-') ? text.substr(1) : text;
  if (digits.empty() || digits.find_first_not_of("0123456789") != std::string_view::npos) throw malformed();
  std::int64_t seconds = 0;
  // Reads `text` and not `digits`, as from_chars takes the minus sign itself. A number beyond 64
  // bits, such as 9223372036854775808, comes back as an error.
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), seconds);
  if (error != std::errc() || end != text.data() + text.size()) throw malformed();
  const auto instant = static_cast<std::time_t>(seconds);
  // Where time_t is narrower than 64 bits the cast can change the number; converting it back shows
  // that.
  if (static_cast<std::int64_t>(instant) != seconds) throw malformed();
  // UtcDate leaves the day of the month 0 for an instant whose year does not fit the calendar type.
  if (UtcDate(instant).tm_mday == 0) throw malformed();
  return instant;
}

}  // namespace tarvick::cli
