#include "cli/cli_manifest.hpp"

#include <algorithm>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "cli/cli_messages.hpp"
#include "cli/cli_run.hpp"
#include "cli/depfile.hpp"
#include "cli/manifest.hpp"
#include "cli/unit_diff.hpp"
#include "engine/generate.hpp"
#include "engine/macro_error.hpp"
#include "engine/macro_registry.hpp"
#include "engine/macro_table.hpp"
#include "engine/messages.hpp"
#include "engine/name_compare.hpp"
#include "engine/scanner.hpp"
#include "engine/target_path.hpp"
#include "engine/template_file.hpp"
#include "engine/unit_writer.hpp"
#include "template/default_template.hpp"

namespace tarvick::cli {
namespace {

// A template that one or more units use, read once and expanded as its bytes.
struct LoadedTemplate {
  TemplateBytes file;
  TemplateLines lines{std::string_view()};
  // The first unit's generation, whose macros the other units of the template take.
  const Generation* discovered = nullptr;
};

// One unit of the manifest; it refers to its own members, so it never moves.
struct UnitJob {
  UnitJob(const ManifestSection& unit_section, const ManifestOptions& unit_options, DateSource today)
      : section(unit_section),
        options(unit_options.owns_objects, unit_options.use_pointers, unit_options.compare_proc),
        generation(table, options, std::move(today)) {}
  UnitJob(const UnitJob&) = delete;
  UnitJob& operator=(const UnitJob&) = delete;

  const ManifestSection& section;
  FixedOptions options;
  VectorMacroTable table;
  Generation generation;
  LoadedTemplate* source = nullptr;
  // The template as the manifest names it, and its path as it is opened; none and empty for the
  // built-in template.
  std::optional<std::string> template_path;
  std::string template_file;
  bool allow_undefined = false;
  bool selected = false;
  std::string output_dir;
  std::string target;
  // Whether the unit's file is missing or differs, and then the unit's bytes.
  bool changed = false;
  std::string bytes;
};

// A manifest's run, step by step: each unit's settings, its template, the template's macros and
// the unit's values; then the units asked for, their expansion and the comparison with their
// files; then either the staging and commit of the changed units or a diff of each, and the
// dependency rules.
class ManifestRun {
 public:
  ManifestRun(const Manifest& manifest, std::optional<std::time_t> epoch) : manifest_(manifest), epoch_(epoch) {}

  // Prepares and expands the units; throws ManifestError naming the manifest's line. Every
  // unit's file name is checked here, before anything is written.
  void Prepare(const std::vector<std::string>& names) {
    for (const ManifestSection& unit : manifest_.units) {
      UnitJob& job = ReadSettings(unit);
      LoadTemplate(job);
      Discover(job);
      FillValues(job);
    }
    CheckDefaults();
    Select(names);
    for (const auto& job : jobs_) {
      if (!job->selected) continue;
      Expand(*job);
      Compare(*job);
    }
  }

  // Writes the units whose bytes differ from their files, all of them into temporary files
  // first and then in place of their files; prints the summary.
  void Write() const {
    CreateDirectories();
    StagedWriter writer;
    const int written = Stage(writer);
    Commit(writer);
    WriteStdout(Summary(messages::kManifestWritten, written, SelectedCount() - written) + "\n");
  }

  // Names every unit whose file is missing or differs on standard error, with a diff on
  // standard output; true when there is none.
  bool Check() const {
    int stale = 0;
    for (const auto& job : jobs_) {
      if (!job->selected || !job->changed) continue;
      ++stale;
      Diff(*job);
    }
    WriteStdout(Summary(messages::kManifestChecked, SelectedCount() - stale, stale) + "\n");
    return stale == 0;
  }

  // For every selected unit, its file and what it is made from: the manifest and its template file.
  std::vector<DependencyRule> Dependencies() const {
    std::vector<DependencyRule> rules;
    for (const auto& job : jobs_) {
      if (!job->selected) continue;
      DependencyRule rule{job->target, {manifest_.path}};
      if (!job->template_file.empty()) rule.inputs.push_back(job->template_file);
      rules.push_back(std::move(rule));
    }
    return rules;
  }

 private:
  // The unit's settings, its own or those of [defaults], and the path of its file.
  UnitJob& ReadSettings(const ManifestSection& unit) {
    const ManifestSettings& own = unit.settings;
    const ManifestSettings& defaults = manifest_.defaults.settings;
    const ManifestOptions options = own.options.value_or(defaults.options.value_or(ManifestOptions()));
    auto job = std::make_unique<UnitJob>(unit, options, TodayFor(epoch_));
    job->allow_undefined = own.allow_undefined.value_or(defaults.allow_undefined.value_or(false));
    const std::optional<std::string>& output = own.output ? own.output : defaults.output;
    job->output_dir = output ? PathBesideFile(manifest_.path, *output) : ManifestDirectory();
    job->template_path = own.template_path ? own.template_path : defaults.template_path;
    if (job->template_path) job->template_file = PathBesideFile(manifest_.path, *job->template_path);
    try {
      job->target = CheckedTargetPath(job->output_dir, unit.name);
    } catch (const std::runtime_error& error) {
      throw ManifestError(UnitMessage(*job, error));
    }
    return *jobs_.emplace_back(std::move(job));
  }

  // The unit's template, read once for all the units that use it.
  void LoadTemplate(UnitJob& job) {
    auto found = templates_.find(job.template_file);
    if (found == templates_.end()) {
      auto loaded = std::make_unique<LoadedTemplate>();
      try {
        if (job.template_path) loaded->file = ReadTemplateBytes(job.template_file);
      } catch (const std::runtime_error& error) {
        throw ManifestError(UnitMessage(job, error));
      }
      loaded->lines = TemplateLines(job.template_path ? loaded->file.View() : DefaultTemplateText());
      found = templates_.emplace(job.template_file, std::move(loaded)).first;
    }
    job.source = found->second.get();
  }

  // The template's macros: scanned for its first unit, taken from that one for the others.
  void Discover(UnitJob& job) {
    LoadedTemplate& source = *job.source;
    try {
      if (source.discovered != nullptr) {
        job.generation.DiscoverLike(*source.discovered);
      } else {
        job.generation.Discover(source.lines);
        source.discovered = &job.generation;
      }
    } catch (const std::runtime_error& error) {
      throw ManifestError(UnitMessage(job, error));
    }
  }

  // The values of [defaults] that the template has a macro for, the unit's own values, each of
  // which must have one, and the unit's name.
  void FillValues(UnitJob& job) const {
    const Generation& generation = job.generation;
    for (const ManifestValue& value : manifest_.defaults.values) {
      if (const int row = generation.MacroRow(value.name); row >= 0) job.table.SetValueCell(row, value.value);
    }
    for (const ManifestValue& value : job.section.values) {
      const int row = generation.MacroRow(value.name);
      if (row < 0) throw ManifestError(ValueMessage(job, value));
      job.table.SetValueCell(row, value.value);
    }
    if (const int row = generation.MacroRow("UNITNAME"); row >= 0) job.table.SetValueCell(row, job.section.name);
  }

  std::string ValueMessage(const UnitJob& job, const ManifestValue& value) const {
    const bool builtin = IsBuiltinMacro(value.name);
    const std::string message =
        builtin ? tarvick::messages::Format(messages::kBuiltinMacro, value.name)
                : tarvick::messages::Format(messages::kManifestNotAUnitMacro, {value.name, job.section.name});
    return ManifestMessage(manifest_.path, value.line, message);
  }

  // A value of [defaults] must reach some unit, so that a misspelt name does not go unnoticed.
  void CheckDefaults() const {
    for (const ManifestValue& value : manifest_.defaults.values) {
      bool used = false;
      for (const auto& job : jobs_) used = used || job->generation.MacroRow(value.name) >= 0;
      if (used) continue;
      const bool builtin = IsBuiltinMacro(value.name);
      throw ManifestError(
          ManifestMessage(manifest_.path, value.line,
                          tarvick::messages::Format(
                              builtin ? messages::kBuiltinMacro : messages::kManifestUnknownDefault, value.name)));
    }
  }

  void Select(const std::vector<std::string>& names) {
    for (const auto& job : jobs_) job->selected = names.empty();
    for (const std::string& name : names) {
      bool found = false;
      for (const auto& job : jobs_) {
        if (NameMatches(job->section.name, name)) job->selected = found = true;
      }
      if (!found) {
        throw ManifestError(tarvick::messages::Format(messages::kManifestNoSuchUnit, {name, manifest_.path}));
      }
    }
  }

  // Expands the unit into the scratch buffer.
  void Expand(UnitJob& job) {
    try {
      CheckBlankValues(job.generation, job.allow_undefined, messages::kManifestUnitUndefined,
                       messages::kManifestUnitsUndefined);
      scratch_.clear();
      job.generation.Expand(job.source->lines, [this](std::string_view piece) { scratch_.append(piece); });
    } catch (const std::runtime_error& error) {
      throw ManifestError(UnitMessage(job, error));
    }
  }

  // Compares the expanded unit with its file; only a unit that differs keeps its bytes.
  void Compare(UnitJob& job) {
    job.changed = !FileHolds(job.target, scratch_);
    if (job.changed) job.bytes = scratch_;
  }

  // Every directory first, so that one that cannot be made stops the run before any unit is written.
  void CreateDirectories() const {
    for (const auto& job : jobs_) {
      try {
        if (job->selected && job->changed) CreateOutputDirectory(job->output_dir);
      } catch (const std::runtime_error& error) {
        throw ManifestError(UnitMessage(*job, error));
      }
    }
  }

  // Writes every changed unit into its temporary file; returns their number.
  int Stage(StagedWriter& writer) const {
    int staged = 0;
    for (const auto& job : jobs_) {
      if (!job->selected || !job->changed) continue;
      try {
        const std::size_t file = writer.Add(job->target);
        writer.Write(file, job->bytes);
        writer.Finish(file);
      } catch (const std::runtime_error& error) {
        throw ManifestError(UnitMessage(*job, error));
      }
      ++staged;
    }
    return staged;
  }

  // Puts the staged units in place. A failure now is a real I/O failure half-way (every name was
  // checked): the message says which units have their new files and which their old ones.
  void Commit(StagedWriter& writer) const {
    try {
      writer.Commit();
    } catch (const StagedWriteError& error) {
      const auto failed = std::find_if(jobs_.begin(), jobs_.end(), [&](const auto& job) {
        return job->selected && job->changed && job->target == error.target();
      });
      std::string message = ErrorText(error);
      if (!error.replaced().empty()) {
        message.append(tarvick::messages::Format(messages::kManifestCommitReplaced, JoinPaths(error.replaced())));
      }
      if (error.unchanged().size() > 1 || !error.replaced().empty()) {
        message.append(tarvick::messages::Format(messages::kManifestCommitUnchanged, JoinPaths(error.unchanged())));
      }
      throw ManifestError(failed == jobs_.end() ? message : UnitMessage(**failed, message));
    }
  }

  static std::string JoinPaths(const std::vector<std::string>& paths) {
    std::string joined;
    for (const std::string& path : paths) joined.append(joined.empty() ? "" : ", ").append(path);
    return joined;
  }

  // Names the unit's file as missing or out of date, and shows how it differs.
  void Diff(const UnitJob& job) const {
    const bool exists = TargetFileExists(job.target);
    const std::string message =
        tarvick::messages::Format(exists ? messages::kManifestDiffers : messages::kManifestMissing, job.target);
    std::fprintf(stderr, "%s: %s\n", messages::kProgramName.data(), UnitMessage(job, message).c_str());
    WriteStdout(UnitFileDiff(job.target, job.bytes));
  }

  int SelectedCount() const {
    int count = 0;
    for (const auto& job : jobs_) count += job->selected ? 1 : 0;
    return count;
  }

  // The unit's error with the template file and line in front, for an error of a template file's line.
  std::string UnitMessage(const UnitJob& job, const std::exception& error) const {
    const auto* line_error = dynamic_cast<const TemplateLineError*>(&error);
    if (line_error == nullptr || job.template_file.empty()) return UnitMessage(job, ErrorText(error));
    return UnitMessage(job, TemplateLineText(job.template_file, line_error->line(), error.what()));
  }

  std::string UnitMessage(const UnitJob& job, std::string_view message) const {
    return ManifestMessage(manifest_.path, job.section.line,
                           tarvick::messages::Format(messages::kManifestUnitError, {job.section.name, message}));
  }

  std::string Summary(std::string_view pattern, int first, int second) const {
    const int units = first + second;
    return tarvick::messages::Format(
        pattern, {std::to_string(units), units == 1 ? "unit" : "units", std::to_string(first), std::to_string(second)});
  }

  std::string ManifestDirectory() const {
    const std::string directory = DirectoryOfFile(manifest_.path);
    return directory.empty() ? std::string(".") : directory;
  }

  // True when the file at `path` holds exactly `bytes`; a file that cannot be read differs.
  bool FileHolds(const std::string& path, std::string_view bytes) {
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) return false;
    // One byte more than expected shows a longer file.
    read_buffer_.resize(bytes.size() + 1);
    const std::size_t read = std::fread(read_buffer_.data(), 1, read_buffer_.size(), file);
    // A directory opens, but does not read.
    const bool failed = std::ferror(file) != 0;
    std::fclose(file);
    return !failed && read == bytes.size() && std::string_view(read_buffer_.data(), read) == bytes;
  }

  const Manifest& manifest_;
  std::optional<std::time_t> epoch_;
  // The templates by the path they are opened at; the built-in one under the empty path.
  std::map<std::string, std::unique_ptr<LoadedTemplate>> templates_;
  std::vector<std::unique_ptr<UnitJob>> jobs_;
  // Reused for every unit, so that only the units that are written hold memory of their own.
  std::string scratch_;
  std::string read_buffer_;
};

}  // namespace

int RunManifest(const CliOptions& options, std::optional<std::time_t> epoch) {
  const TemplateBytes bytes = ReadTemplateBytes(*options.manifest_path);
  const Manifest manifest = ParseManifest(*options.manifest_path, bytes.View());
  ManifestRun run(manifest, epoch);
  run.Prepare(options.units);
  // Made before any unit is written, so that a path it cannot name stops the run first.
  std::string depfile;
  if (options.depfile_path) depfile = DepfileText(*options.depfile_path, run.Dependencies(), manifest.path);
  int status = 0;
  if (options.check) {
    status = run.Check() ? 0 : 1;
  } else {
    run.Write();
  }
  if (options.depfile_path) WriteDepfile(*options.depfile_path, depfile);
  return status;
}

}  // namespace tarvick::cli
