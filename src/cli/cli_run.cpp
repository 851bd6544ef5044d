#include "cli/cli_run.hpp"

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "cli/cli_manifest.hpp"
#include "cli/cli_messages.hpp"
#include "cli/depfile.hpp"
#include "engine/generate.hpp"
#include "engine/macro_error.hpp"
#include "engine/macro_registry.hpp"
#include "engine/macro_table.hpp"
#include "engine/messages.hpp"
#include "engine/name_compare.hpp"
#include "engine/scanner.hpp"
#include "engine/standard_output.hpp"
#include "engine/target_path.hpp"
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

// Nothing reaches standard output after an error: a regular file there takes the pieces as they
// come and is cut back if a later line fails; anything else gets the unit once it is complete.
void WriteUnitToStdout(const std::optional<std::string>& template_path, const TemplateLines& lines,
                       const TemplateScanner& scanner) {
  StdoutFile file;
  std::fflush(stdout);
  if (!file.Start()) {
    std::string unit;
    AtTemplateLine(template_path, [&] { unit = ExpandUnit(lines, scanner); });
    WriteStdout(unit);
    return;
  }
  std::error_code write_error;
  try {
    AtTemplateLine(template_path, [&] {
      ExpandUnitPieces(lines, scanner, [&](std::string_view piece) {
        if (!write_error) write_error = file.Write(piece.data(), piece.size());
      });
    });
  } catch (...) {
    file.TakeBack();
    throw;
  }
  if (write_error) {
    file.TakeBack();
    throw FileError(std::string(tarvick::messages::kStreamWriteError), write_error);
  }
}

std::string UndefinedMacrosError(const std::vector<std::string>& names) {
  return tarvick::messages::Format(names.size() == 1 ? messages::kMacroUndefined : messages::kMacrosUndefined,
                                   JoinMacroNames(names));
}

}  // namespace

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
  DateSource today = LocalToday;
  if (epoch) today = [instant = *epoch] { return UtcDate(instant); };
  MacroRegistry registry(table, checked, std::move(today));
  TemplateScanner scanner(registry, table);
  AtTemplateLine(options.template_path, [&] { scanner.BuildMacroLists(lines); });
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
    WriteUnitToStdout(options.template_path, lines, scanner);
    return 0;
  }

  // The unit name is resolved before the directory is made, so that a refused name leaves
  // nothing behind on the disk.
  const std::string unit_name = ResolveUnitName(registry);
  // So is a path that the dependency file cannot name.
  std::string depfile;
  if (options.depfile_path) {
    depfile = DepfileText(*options.depfile_path,
                          {SingleRunDependencies(options, FormTargetPath(options.output_dir, unit_name))});
  }
  CreateOutputDirectory(options.output_dir);
  const std::string target = FormTargetPath(options.output_dir, unit_name);
  if (!options.force && TargetFileExists(target)) {
    // The text says why already.
    throw FileError(tarvick::messages::Format(messages::kFileExistsNoForce, target), std::error_code());
  }
  AtTemplateLine(options.template_path, [&] {
    GenerateUnit(lines, scanner, target, [](const std::string& report) { WriteStdout(report + "\n"); });
  });
  if (options.depfile_path) WriteDepfile(*options.depfile_path, depfile);
  return 0;
}

}  // namespace tarvick::cli
