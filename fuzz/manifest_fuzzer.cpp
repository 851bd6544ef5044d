// Reads the input as a manifest. The reader either throws ManifestError naming a line of the
// input, or returns sections whose lines are where the input has them; the same lines with
// other line ends (or a byte-order mark added) read the same; and what was read, written back
// in a canonical form, reads back as the same sections, settings and values.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cli/manifest.hpp"

namespace {

using tarvick::cli::Manifest;
using tarvick::cli::ManifestError;
using tarvick::cli::ManifestOptions;
using tarvick::cli::ManifestSection;
using tarvick::cli::ManifestSettings;

constexpr std::string_view kPath = "fuzz.ini";
constexpr std::string_view kBom = "\xEF\xBB\xBF";

[[noreturn]] void Fail(const char* what, std::string_view detail = {}) {
  std::fprintf(stderr, "%s: \"%.*s\"\n", what, static_cast<int>(detail.size()), detail.data());
  std::abort();
}

void Check(bool ok, const char* what, std::string_view detail = {}) {
  if (!ok) Fail(what, detail);
}

// The lines of `bytes` (after a byte-order mark), one byte at a time: CR LF, a lone CR and a
// lone LF each end a line, and a break at the very end adds no line.
struct Lines {
  std::vector<std::string> lines;
  bool final_break = false;
};

Lines SplitLines(std::string_view bytes) {
  Lines result;
  std::string current;
  bool in_line = false;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    const char c = bytes[i];
    if (c == '\r' || c == '\n') {
      result.lines.push_back(current);
      current.clear();
      in_line = false;
      if (c == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') ++i;
      continue;
    }
    current.push_back(c);
    in_line = true;
  }
  if (in_line) result.lines.push_back(current);
  result.final_break = !bytes.empty() && !in_line;
  return result;
}

std::string JoinLines(const Lines& lines, std::string_view separator) {
  std::string text;
  for (std::size_t i = 0; i < lines.lines.size(); ++i) {
    if (i > 0) text.append(separator);
    text.append(lines.lines[i]);
  }
  if (lines.final_break) text.append(separator);
  return text;
}

std::string_view Trimmed(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  return text;
}

// What a read gave: the manifest, or the error's message.
struct Outcome {
  std::optional<Manifest> manifest;
  std::string error;
};

Outcome Read(std::string_view bytes) {
  Outcome outcome;
  try {
    outcome.manifest = tarvick::cli::ParseManifest(std::string(kPath), bytes);
  } catch (const ManifestError& e) {
    outcome.error = e.what();
  }
  return outcome;
}

bool SameOptions(const std::optional<ManifestOptions>& a, const std::optional<ManifestOptions>& b) {
  if (a.has_value() != b.has_value()) return false;
  return !a || (a->owns_objects == b->owns_objects && a->use_pointers == b->use_pointers &&
                a->compare_proc == b->compare_proc);
}

bool SameSettings(const ManifestSettings& a, const ManifestSettings& b) {
  return a.template_path == b.template_path && a.output == b.output && SameOptions(a.options, b.options) &&
         a.allow_undefined == b.allow_undefined;
}

bool SameSection(const ManifestSection& a, const ManifestSection& b, bool with_lines) {
  if (a.name != b.name || !SameSettings(a.settings, b.settings) || a.values.size() != b.values.size()) return false;
  if (with_lines && a.line != b.line) return false;
  for (std::size_t i = 0; i < a.values.size(); ++i) {
    if (a.values[i].name != b.values[i].name || a.values[i].value != b.values[i].value) return false;
    if (with_lines && a.values[i].line != b.values[i].line) return false;
  }
  return true;
}

bool SameManifest(const Manifest& a, const Manifest& b, bool with_lines) {
  if ((a.defaults.line > 0) != (b.defaults.line > 0) || !SameSection(a.defaults, b.defaults, with_lines) ||
      a.units.size() != b.units.size()) {
    return false;
  }
  for (std::size_t i = 0; i < a.units.size(); ++i) {
    if (!SameSection(a.units[i], b.units[i], with_lines)) return false;
  }
  return true;
}

bool SameOutcome(const Outcome& a, const Outcome& b) {
  if (a.manifest.has_value() != b.manifest.has_value()) return false;
  return a.manifest ? SameManifest(*a.manifest, *b.manifest, true) : a.error == b.error;
}

// "KEY = VALUE" that reads back as `value`: quoted when the value holds no quote (so that
// blanks, ";" and "#" stay), else as it was read, which then has no blank at its ends and no
// comment in it.
std::string Entry(std::string_view key, std::string_view value) {
  std::string line(key);
  if (value.find('"') == std::string_view::npos) return line.append(" = \"").append(value).append("\"\n");
  return line.append(" =").append(value).append("\n");
}

void AppendSection(std::string& text, const ManifestSection& section) {
  text.append("[").append(section.name).append("]\n");
  const ManifestSettings& settings = section.settings;
  if (settings.template_path) text.append(Entry("template", *settings.template_path));
  if (settings.output) text.append(Entry("output", *settings.output));
  if (settings.options) {
    std::string list;
    const auto add = [&list](bool on, std::string_view name) {
      if (!on) return;
      if (!list.empty()) list.append(", ");
      list.append(name);
    };
    add(settings.options->owns_objects, "owns-objects");
    add(settings.options->use_pointers, "use-pointers");
    add(settings.options->compare_proc, "compare-proc");
    text.append("options = ").append(list).append("\n");
  }
  if (settings.allow_undefined)
    text.append("allow-undefined = ").append(*settings.allow_undefined ? "true\n" : "false\n");
  for (const tarvick::cli::ManifestValue& value : section.values) text.append(Entry(value.name, value.value));
}

std::string Canonical(const Manifest& manifest) {
  std::string text;
  if (manifest.defaults.line > 0) AppendSection(text, manifest.defaults);
  for (const ManifestSection& unit : manifest.units) AppendSection(text, unit);
  return text;
}

// The error names a line of the input: "fuzz.ini:N: ..." with N from 1 to the number of lines.
void CheckError(const std::string& error, const Lines& lines) {
  const std::string prefix = std::string(kPath) + ":";
  Check(error.starts_with(prefix), "the error does not name the manifest", error);
  std::size_t pos = prefix.size();
  std::size_t line = 0;
  while (pos < error.size() && error[pos] >= '0' && error[pos] <= '9' && line <= lines.lines.size()) {
    line = line * 10 + static_cast<std::size_t>(error[pos++] - '0');
  }
  Check(pos > prefix.size() && error.compare(pos, 2, ": ") == 0, "the error names no line", error);
  Check(line >= 1 && line <= lines.lines.size(), "the error names a line the input does not have", error);
  const std::string& text = lines.lines[line - 1];
  if (error.ends_with(": the line holds a NUL byte (a manifest is text)")) {
    Check(text.find('\0') != std::string::npos, "a NUL byte is reported on a line without one", error);
  }
}

// Each section and value was read from the line it names, and the lines go forward.
void CheckLines(const Manifest& manifest, const Lines& lines) {
  int last_unit = 0;
  const auto line_text = [&lines](int line) -> std::string_view {
    Check(line >= 1 && static_cast<std::size_t>(line) <= lines.lines.size(), "a line the input does not have");
    return Trimmed(lines.lines[static_cast<std::size_t>(line) - 1]);
  };
  const auto check_section = [&](const ManifestSection& section) {
    Check(line_text(section.line).starts_with('['), "a section on a line without '['", section.name);
    int last = section.line;
    for (const tarvick::cli::ManifestValue& value : section.values) {
      Check(value.line > last, "values out of line order", value.name);
      Check(line_text(value.line).starts_with(value.name), "a value on a line without its key", value.name);
      last = value.line;
    }
  };
  if (manifest.defaults.line > 0) check_section(manifest.defaults);
  for (const ManifestSection& unit : manifest.units) {
    Check(unit.line > last_unit, "units out of line order", unit.name);
    last_unit = unit.line;
    check_section(unit);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const bool has_bom = bytes.starts_with(kBom);
  const Lines lines = SplitLines(has_bom ? bytes.substr(kBom.size()) : bytes);

  const Outcome outcome = Read(bytes);
  if (outcome.manifest) {
    CheckLines(*outcome.manifest, lines);
  } else {
    CheckError(outcome.error, lines);
  }

  // Line ends are only separators, and the byte-order mark is only skipped.
  for (const std::string_view separator : {"\n", "\r\n", "\r"}) {
    const std::string text = std::string(has_bom ? kBom : "") + JoinLines(lines, separator);
    Check(SameOutcome(Read(text), outcome), "other line ends read differently", text);
  }
  if (!has_bom)
    Check(SameOutcome(Read(std::string(kBom).append(bytes)), outcome), "a byte-order mark changes the read");

  if (!outcome.manifest) return 0;
  const std::string canonical = Canonical(*outcome.manifest);
  const Outcome again = Read(canonical);
  if (!again.manifest) Fail("the canonical form does not read", again.error);
  Check(SameManifest(*again.manifest, *outcome.manifest, false), "the canonical form reads differently", canonical);
  Check(Canonical(*again.manifest) == canonical, "the canonical form is not stable", canonical);
  return 0;
}
