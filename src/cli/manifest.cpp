#include "cli/manifest.hpp"

#include <algorithm>
#include <string>

#include "cli/cli_messages.hpp"
#include "engine/generate.hpp"
#include "engine/messages.hpp"
#include "engine/name_compare.hpp"
#include "engine/target_path.hpp"
#include "engine/unit_writer.hpp"

namespace tarvick::cli {
namespace {

// Blanks around keys, section names and setting values are not part of them.
std::string_view TrimBlanks(std::string_view text) {
  const std::size_t first = text.find_first_not_of(" \t");
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// Setting names are fixed and ASCII, so they compare without regard to ASCII letter case.
bool SameAscii(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    if (lower(a[i]) != lower(b[i])) return false;
  }
  return true;
}

class Parser {
 public:
  Parser(const std::string& path, Manifest& manifest) : path_(path), manifest_(manifest) {}

  void Line(std::string_view raw, int line) {
    line_ = line;
    const std::string_view text = TrimBlanks(raw);
    if (text.empty() || text.front() == ';' || text.front() == '#') return;
    if (text.front() == '[') {
      if (text.back() != ']') Fail(messages::kManifestMalformedLine, raw);
      Section(TrimBlanks(text.substr(1, text.size() - 2)), raw);
      return;
    }
    const std::size_t equals = text.find('=');
    if (equals == std::string_view::npos) Fail(messages::kManifestMalformedLine, raw);
    if (section_ == nullptr) Fail(messages::kManifestOutsideSection, raw);
    Entry(TrimBlanks(text.substr(0, equals)), raw.substr(raw.find('=') + 1));
  }

 private:
  [[noreturn]] void Fail(std::string_view pattern, std::string_view arg) const {
    throw ManifestError(ManifestMessage(path_, line_, tarvick::messages::Format(pattern, arg)));
  }
  [[noreturn]] void Fail(const std::string& message) const {
    throw ManifestError(ManifestMessage(path_, line_, message));
  }

  void Section(std::string_view name, std::string_view raw) {
    if (name.empty()) Fail(messages::kManifestMalformedLine, raw);
    if (SameAscii(name, "defaults")) {
      if (defaults_line_ > 0) {
        Fail(tarvick::messages::Format(messages::kManifestSectionTwice, {name, std::to_string(defaults_line_)}));
      }
      defaults_line_ = line_;
      section_ = &manifest_.defaults;
      section_->name = std::string(name);
      section_->line = line_;
      return;
    }
    for (const ManifestSection& unit : manifest_.units) {
      if (NameMatches(unit.name, name)) {
        Fail(tarvick::messages::Format(messages::kManifestSectionTwice, {name, std::to_string(unit.line)}));
      }
    }
    // The section names the unit file inside the output directory and nothing else.
    if (name.find_first_of(std::string_view("/\\\0", 3)) != std::string_view::npos) {
      Fail(tarvick::messages::kUnitNameUnsafe, name);
    }
    section_ = &manifest_.units.emplace_back();
    section_->name = std::string(name);
    section_->line = line_;
  }

  void Entry(std::string_view key, std::string_view value) {
    ManifestSettings& settings = section_->settings;
    const std::string_view setting = TrimBlanks(value);
    if (SameAscii(key, "template") || SameAscii(key, "output")) {
      if (setting.empty()) Fail(messages::kManifestEmptySetting, key);
      (SameAscii(key, "template") ? settings.template_path : settings.output) = std::string(setting);
    } else if (SameAscii(key, "options")) {
      settings.options = Options(setting);
    } else if (SameAscii(key, "allow-undefined")) {
      settings.allow_undefined = Boolean(key, setting);
    } else if (NameMatches(key, "UNITNAME")) {
      Fail(std::string(messages::kManifestUnitNameKey));
    } else {
      section_->values.push_back({std::string(key), std::string(value), line_});
    }
  }

  ManifestOptions Options(std::string_view list) const {
    ManifestOptions options;
    while (!list.empty()) {
      const std::size_t comma = list.find(',');
      const std::string_view name = TrimBlanks(list.substr(0, comma));
      list = comma == std::string_view::npos ? std::string_view() : list.substr(comma + 1);
      if (name.empty()) continue;
      if (SameAscii(name, "owns-objects")) {
        options.owns_objects = true;
      } else if (SameAscii(name, "use-pointers")) {
        options.use_pointers = true;
      } else if (SameAscii(name, "compare-proc")) {
        options.compare_proc = true;
      } else {
        Fail(messages::kManifestUnknownOption, name);
      }
    }
    if (options.owns_objects && options.use_pointers) Fail(std::string(messages::kManifestOwnsWithPointers));
    return options;
  }

  bool Boolean(std::string_view key, std::string_view text) const {
    for (const char* yes : {"true", "yes", "1"}) {
      if (SameAscii(text, yes)) return true;
    }
    for (const char* no : {"false", "no", "0"}) {
      if (SameAscii(text, no)) return false;
    }
    Fail(tarvick::messages::Format(messages::kManifestBadBoolean, {key, text}));
  }

  const std::string& path_;
  Manifest& manifest_;
  ManifestSection* section_ = nullptr;
  int defaults_line_ = 0;
  int line_ = 0;
};

}  // namespace

std::string ManifestMessage(std::string_view file, int line, std::string_view message) {
  return tarvick::messages::Format(messages::kManifestAt, {file, std::to_string(line), message});
}

Manifest ParseManifest(const std::string& path, std::string_view bytes) {
  Manifest manifest;
  manifest.path = path;
  Parser parser(path, manifest);
  int line = 0;
  std::size_t pos = 0;
  while (pos < bytes.size()) {
    // CR LF, a lone CR and a lone LF each end a line, as in templates.
    const std::size_t stop = std::min(bytes.find_first_of("\r\n", pos), bytes.size());
    parser.Line(bytes.substr(pos, stop - pos), ++line);
    pos = stop;
    if (pos < bytes.size() && bytes[pos] == '\r') ++pos;
    if (pos < bytes.size() && bytes[pos] == '\n') ++pos;
  }
  return manifest;
}

std::string ManifestDirectoryPart(const std::string& manifest_path) {
#ifdef _WIN32
  // "/" separates directories on Windows too. The split is made on a copy with one separator;
  // the directory is a prefix of the path, so it is taken from the path as written.
  std::string unified = manifest_path;
  std::replace(unified.begin(), unified.end(), '/', '\\');
  return manifest_path.substr(0, SplitTargetPath(unified).directory.size());
#else
  return SplitTargetPath(manifest_path).directory;
#endif
}

std::string ManifestRelativePath(const std::string& manifest_path, const std::string& path) {
  const std::string directory = ManifestDirectoryPart(manifest_path);
#ifdef _WIN32
  const bool absolute = path.starts_with('\\') || path.starts_with('/') || (path.size() >= 2 && path[1] == ':');
#else
  const bool absolute = path.starts_with('/');
#endif
  if (absolute || directory.empty()) return path;
  std::string joined = directory;
  if (!joined.ends_with(kPathSeparator[0]) && !joined.ends_with('/')) joined.append(kPathSeparator);
  joined.append(path);
  return joined;
}

}  // namespace tarvick::cli
