#include "cli/cli_run.hpp"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "cli/cli_manifest.hpp"
#include "cli/cli_messages.hpp"
#include "cli/depfile.hpp"
#include "engine/generate.hpp"
#include "engine/macro_error.hpp"
#include "engine/macro_registry.hpp"
#include "engine/messages.hpp"
#include "engine/standard_output.hpp"
#include "engine/target_path.hpp"
#include "engine/template_file.hpp"
#include "template/default_template.hpp"

namespace tarvick::cli {
namespace {

namespace fs = std::filesystem;

// The table's rows follow the template macros one to one, so a macro's row is its index.
void ApplyDefines(const std::vector<Define>& defines, const Generation& generation, VectorMacroTable& table) {
  for (const Define& define : defines) {
    const int row = generation.MacroRow(define.name);
    if (row < 0) {
      throw UsageError(tarvick::messages::Format(
          IsBuiltinMacro(define.name) ? messages::kBuiltinMacro : messages::kNotATemplateMacro, define.name));
    }
    table.SetValueCell(row, define.value);
  }
}

// Runs `step`; an error of a template file's line gets the file and the line in front.
template <typename Step>
void AtTemplateLine(const std::optional<std::string>& template_path, Step&& step) {
  try {
    step();
  } catch (const TemplateLineError& error) {
    if (!template_path) throw;
    throw EMacroError(TemplateLineText(*template_path, error.line(), error.what()));
  }
}

// A failed run sends nothing. Into a regular file that this run alone writes, the unit goes
// as it is expanded, and the file is cut back if a line fails. Anywhere else - a pipe, a
// terminal, a file appended to, which other processes may be writing to as well - a pass that
// keeps nothing first finds every error that the template and the values can raise, before the
// first byte goes out; only then does the unit go out as it is expanded. Only writing can still
// fail part-way after that; a regular file then loses the unit's bytes again, unless other
// output has come after them, which is never cut.
void WriteUnitToStdout(const std::optional<std::string>& template_path, const TemplateLines& lines,
                       const Generation& generation) {
  std::fflush(stdout);
  StdoutFile file;
  const bool regular = file.Start();
  if (!regular || file.Appending()) AtTemplateLine(template_path, [&] { generation.Check(lines); });
  if (!regular) {
    WidenStdoutPipe();
    AtTemplateLine(template_path,
                   [&] { generation.Expand(lines, [](std::string_view piece) { WriteStdout(piece); }); });
    return;
  }
  try {
    AtTemplateLine(template_path, [&] {
      generation.Expand(lines, [&](std::string_view piece) {
        if (const std::error_code error = file.Write(piece.data(), piece.size())) {
          throw FileError(std::string(tarvick::messages::kStreamWriteError), error);
        }
      });
    });
  } catch (const std::exception& error) {
    if (file.TakeBack()) throw;
    throw FileError(tarvick::messages::Format(messages::kStdoutKeepsPart, ErrorText(error)), std::error_code());
  }
}

std::string JoinedLines(const std::vector<std::string>& names) {
  std::string listing;
  for (const std::string& name : names) listing.append(name).append("\n");
  return listing;
}

}  // namespace

std::string DescribedMacros(const std::vector<std::string>& names, const std::vector<std::string>& descriptions) {
  // The descriptions start two blanks after the longest name that has one, as in a header.
  std::size_t column = 0;
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (!descriptions[i].empty()) column = std::max(column, names[i].size() + 2);
  }
  std::string listing;
  for (std::size_t i = 0; i < names.size(); ++i) {
    listing.append(names[i]);
    std::string_view text = descriptions[i];
    for (bool first = true; !text.empty(); first = false) {
      const std::size_t end = std::min(text.find('\n'), text.size());
      const std::string_view line = text.substr(0, end);
      // A blank line inside a description stays empty, without trailing blanks.
      if (!line.empty()) listing.append(first ? column - names[i].size() : column, ' ').append(line);
      listing.push_back('\n');
      text.remove_prefix(std::min(end + 1, text.size()));
    }
    if (descriptions[i].empty()) listing.push_back('\n');
  }
  return listing;
}

DateSource TodayFor(std::optional<std::time_t> epoch) {
  if (epoch) return [instant = *epoch] { return UtcDate(instant); };
  // The date is read once: every DATE of a run is the same, and a unit checked before it is
  // written expands the same way twice.
  return [today = std::make_shared<std::optional<std::tm>>()] {
    if (!*today) *today = LocalToday();
    return **today;
  };
}

void CheckBlankValues(const Generation& generation, bool allow_undefined, std::string_view one, std::string_view many) {
  // The single row of a template without macros takes no value.
  if (allow_undefined || generation.Macros().empty()) return;
  const std::vector<std::string> blanks = generation.BlankMacros();
  if (blanks.empty()) return;
  throw EMacroError(tarvick::messages::Format(blanks.size() == 1 ? one : many, JoinMacroNames(blanks)));
}

std::string ErrorText(const std::exception& error) {
  std::string text = error.what();
  if (const auto* file_error = dynamic_cast<const FileError*>(&error); file_error != nullptr && file_error->code()) {
    text.append(": ").append(file_error->code().message());
  }
  return text;
}

std::string TemplateLineText(std::string_view template_path, std::size_t line, std::string_view message) {
  return tarvick::messages::Format(messages::kAtLine, {template_path, std::to_string(line), message});
}

void CreateOutputDirectory(const std::string& directory) {
  if (const std::error_code error = CreateTargetDirectory(directory)) {
    throw FileError(tarvick::messages::Format(messages::kUnableToCreateDirectory, directory), error);
  }
}

void WriteStdout(std::string_view bytes) {
  errno = 0;
  const bool written = std::fwrite(bytes.data(), 1, bytes.size(), stdout) == bytes.size();
  if (!written || std::fflush(stdout) != 0) {
    const std::error_code reason(errno != 0 ? errno : EIO, std::generic_category());
    throw FileError(std::string(tarvick::messages::kStreamWriteError), reason);
  }
}

int Run(const CliOptions& options, std::optional<std::time_t> epoch) {
  if (options.manifest_path) return RunManifest(options, epoch);
  // The template is used as its bytes, split into lines as it is read: a large file is never
  // copied line by line.
  TemplateBytes file;
  if (options.template_path) file = ReadTemplateBytes(*options.template_path);
  const TemplateLines lines(options.template_path ? file.View() : DefaultTemplateText());

  VectorMacroTable table;
  const FixedOptions checked(options.owns_objects, options.use_pointers, options.compare_proc);
  Generation generation(table, checked, TodayFor(epoch));
  AtTemplateLine(options.template_path, [&] { generation.Discover(lines); });
  ApplyDefines(options.defines, generation, table);

  if (options.list_macros) {
    WriteStdout(options.describe ? DescribedMacros(generation.Macros(), DescribeMacros(lines, generation.Macros()))
                                 : JoinedLines(generation.Macros()));
    return 0;
  }

  // Blank values are checked first, as the window asks about them before anything else.
  CheckBlankValues(generation, options.allow_undefined, messages::kMacroUndefined, messages::kMacrosUndefined);

  if (options.to_stdout) {
    WriteUnitToStdout(options.template_path, lines, generation);
    return 0;
  }

  // The unit name and its file name are checked before the directory is made, so that a refused
  // name leaves nothing behind on the disk.
  const std::string target = CheckedTargetPath(options.output_dir, generation.UnitName());
  // So is a path that the dependency file cannot name.
  std::string depfile;
  if (options.depfile_path) depfile = DepfileText(*options.depfile_path, {SingleRunDependencies(options, target)});
  CreateOutputDirectory(options.output_dir);
  if (!options.force && TargetFileExists(target)) {
    // The text says why already.
    throw FileError(tarvick::messages::Format(messages::kFileExistsNoForce, target), std::error_code());
  }
  AtTemplateLine(options.template_path, [&] {
    generation.Write(lines, target, [](const std::string& report) { WriteStdout(report + "\n"); });
  });
  if (options.depfile_path) WriteDepfile(*options.depfile_path, depfile);
  return 0;
}

}  // namespace tarvick::cli
