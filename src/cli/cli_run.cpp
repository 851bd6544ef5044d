#include "cli/cli_run.hpp"

#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "cli/cli_manifest.hpp"
#include "cli/cli_messages.hpp"
#include "engine/generate.hpp"
#include "engine/macro_error.hpp"
#include "engine/macro_registry.hpp"
#include "engine/macro_table.hpp"
#include "engine/messages.hpp"
#include "engine/name_compare.hpp"
#include "engine/scanner.hpp"
#include "engine/template_file.hpp"
#include "engine/unit_writer.hpp"
#include "template/default_template.hpp"

namespace tarvick::cli {
namespace {

namespace fs = std::filesystem;

// The rows of the table follow the template macros one to one, so a macro's index is its row.
// The table's single row of a template without macros is no macro and takes no value.
void ApplyDefines(const std::vector<Define>& defines, const TemplateScanner& scanner, VectorMacroTable& table) {
  const std::vector<std::string>& macros = scanner.TemplateMacros();
  for (const Define& define : defines) {
    int row = -1;
    for (std::size_t i = 0; i < macros.size(); ++i) {
      if (NameMatches(macros[i], define.name)) {
        row = static_cast<int>(i);
        break;
      }
    }
    if (row < 0) {
      const bool builtin = scanner.Registry().BuiltinIndexOf(define.name) >= 0;
      throw UsageError(
          tarvick::messages::Format(builtin ? messages::kBuiltinMacro : messages::kNotATemplateMacro, define.name));
    }
    table.SetValueCell(row, define.value);
  }
}

std::string UndefinedMacrosError(const std::vector<std::string>& names) {
  return tarvick::messages::Format(names.size() == 1 ? messages::kMacroUndefined : messages::kMacrosUndefined,
                                   JoinMacroNames(names));
}

}  // namespace

void CreateOutputDirectory(const std::string& directory) {
  std::error_code error;
  fs::create_directories(directory, error);
  if (error || !fs::is_directory(directory, error)) {
    throw FileError(tarvick::messages::Format(messages::kUnableToCreateDirectory, directory), error);
  }
}

void WriteStdout(std::string_view bytes) {
  const bool written = std::fwrite(bytes.data(), 1, bytes.size(), stdout) == bytes.size();
  if (!written || std::fflush(stdout) != 0) {
    throw FileError(std::string(tarvick::messages::kStreamWriteError), std::make_error_code(std::errc::io_error));
  }
}

int Run(const CliOptions& options, std::optional<std::time_t> epoch) {
  if (options.manifest_path) return RunManifest(options, epoch);
  // The template is used as its bytes, split into lines as it is read: a large file is never
  // copied line by line.
  platform::FileBytes file;
  if (options.template_path) file = ReadTemplateBytes(*options.template_path);
  const TemplateLines lines(options.template_path ? file.View() : DefaultTemplateText());

  VectorMacroTable table;
  const FixedOptions checked(options.owns_objects, options.use_pointers, options.compare_proc);
  DateSource today = LocalToday;
  if (epoch) today = [instant = *epoch] { return UtcDate(instant); };
  MacroRegistry registry(table, checked, std::move(today));
  TemplateScanner scanner(registry, table);
  scanner.BuildMacroLists(lines);
  ApplyDefines(options.defines, scanner, table);

  if (options.list_macros) {
    std::string listing;
    for (const std::string& name : scanner.TemplateMacros()) listing.append(name).append("\n");
    WriteStdout(listing);
    return 0;
  }

  // Blank values are checked first, as the window asks about them before anything else.
  if (!options.allow_undefined && !scanner.TemplateMacros().empty()) {
    const std::vector<std::string> blanks = BlankMacroNames(table);
    if (!blanks.empty()) throw EMacroError(UndefinedMacrosError(blanks));
  }

  if (options.to_stdout) {
    WriteStdout(ExpandUnit(lines, scanner));
    return 0;
  }

  // The unit name is resolved before the directory is made, so that a refused name leaves
  // nothing behind on the disk.
  const std::string unit_name = ResolveUnitName(registry);
  CreateOutputDirectory(options.output_dir);
  const std::string target = FormTargetPath(options.output_dir, unit_name);
  if (!options.force && TargetFileExists(target)) {
    throw FileError(tarvick::messages::Format(messages::kFileExistsNoForce, target),
                    std::make_error_code(std::errc::file_exists));
  }
  GenerateUnit(lines, scanner, target, [](const std::string& report) { WriteStdout(report + "\n"); });
  return 0;
}

}  // namespace tarvick::cli
