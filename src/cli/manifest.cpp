#include "cli/manifest.hpp"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "cli/cli_messages.hpp"
#include "engine/code_page.hpp"
#include "engine/generate.hpp"
#include "engine/macro_error.hpp"
#include "engine/messages.hpp"
#include "engine/name_compare.hpp"
#include "engine/name_index.hpp"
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

// True when `text` (what follows a section's "]" or a value's closing quote) holds only blanks
// and a comment.
bool OnlyComment(std::string_view text) {
  const std::string_view rest = TrimBlanks(text);
  return rest.empty() || rest.front() == ';' || rest.front() == '#';
}

// `text` up to the first ";" or "#" that follows a blank or tab, which starts a comment that
// runs to the end of the line.
std::string_view WithoutComment(std::string_view text) {
  for (std::size_t i = 1; i < text.size(); ++i) {
    if ((text[i] == ';' || text[i] == '#') && (text[i - 1] == ' ' || text[i - 1] == '\t')) return text.substr(0, i);
  }
  return text;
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

// Names with the lines they were given on, found as macro names match.
class NamedLines {
 public:
  void Clear() {
    names_.clear();
    lines_.clear();
    index_.Clear();
  }

  void Add(std::string_view name, int line) {
    names_.emplace_back(name);
    lines_.push_back(line);
    index_.Add(name);
  }

  /// The line of the first name added that `name` matches, or 0.
  int Find(std::string_view name) const {
    const int i =
        index_.Find(name, [this](int at) -> const std::string& { return names_[static_cast<std::size_t>(at)]; });
    return i < 0 ? 0 : lines_[static_cast<std::size_t>(i)];
  }

 private:
  std::vector<std::string> names_;
  std::vector<int> lines_;
  NameIndex index_;
};

class Parser {
 public:
  Parser(const std::string& path, Manifest& manifest) : path_(path), manifest_(manifest) {}

  void Line(std::string_view raw, int line) {
    line_ = line;
    const std::string_view text = TrimBlanks(raw);
    if (text.empty() || text.front() == ';' || text.front() == '#') return;
    if (text.front() == '[') {
      // On Windows the second byte of a double-byte character can be "]" (0x5D).
      const std::size_t close = FindCharacter(text, ']');
      if (close == std::string_view::npos || !OnlyComment(text.substr(close + 1))) {
        Fail(messages::kManifestMalformedLine, raw);
      }
      Section(TrimBlanks(text.substr(1, close - 1)), raw);
      return;
    }
    const std::size_t equals = text.find('=');
    if (equals == std::string_view::npos) Fail(messages::kManifestMalformedLine, raw);
    if (section_ == nullptr) Fail(messages::kManifestOutsideSection, raw);
    const std::string_view key = TrimBlanks(text.substr(0, equals));
    if (key.empty()) Fail(messages::kManifestEmptyKey, raw);
    Entry(key, Value(text.substr(equals + 1), raw));
  }

 private:
  [[noreturn]] void Fail(std::string_view pattern, std::string_view arg) const {
    throw ManifestError(ManifestMessage(path_, line_, tarvick::messages::Format(pattern, arg)));
  }
  [[noreturn]] void Fail(const std::string& message) const {
    throw ManifestError(ManifestMessage(path_, line_, message));
  }

  void Section(std::string_view written, std::string_view raw) {
    if (written.empty()) Fail(messages::kManifestMalformedLine, raw);
    keys_.Clear();
    // The section names the unit, and with it the unit's file: the rule of every unit name. It
    // also decides which section is [defaults], so that no unit is called "defaults".
    std::string name;
    try {
      name = CheckedUnitName(written);
    } catch (const EMacroError& error) {
      Fail(error.what());
    }
    if (SameAscii(name, "defaults")) {
      if (defaults_line_ > 0) {
        Fail(tarvick::messages::Format(messages::kManifestSectionTwice, {name, std::to_string(defaults_line_)}));
      }
      defaults_line_ = line_;
      section_ = &manifest_.defaults;
      section_->name = name;
      section_->line = line_;
      return;
    }
    if (const int first = units_.Find(name); first > 0) {
      Fail(tarvick::messages::Format(messages::kManifestSectionTwice, {name, std::to_string(first)}));
    }
    units_.Add(name, line_);
    section_ = &manifest_.units.emplace_back();
    section_->name = std::string(name);
    section_->line = line_;
  }

  // The value after the "=": a comment removed, blanks trimmed, and double quotes around it removed.
  std::string_view Value(std::string_view text, std::string_view raw) const {
    const std::string_view value = TrimBlanks(text);
    if (!value.starts_with('"')) return TrimBlanks(WithoutComment(text));
    const std::size_t close = value.find('"', 1);
    if (close == std::string_view::npos) Fail(messages::kManifestUnclosedQuote, raw);
    if (!OnlyComment(value.substr(close + 1))) Fail(messages::kManifestAfterQuote, raw);
    return value.substr(1, close - 1);
  }

  void Entry(std::string_view key, std::string_view value) {
    if (const int first = keys_.Find(key); first > 0) {
      Fail(tarvick::messages::Format(messages::kManifestKeyTwice, {key, section_->name, std::to_string(first)}));
    }
    keys_.Add(key, line_);
    ManifestSettings& settings = section_->settings;
    const std::string_view setting = value;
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
  NamedLines units_;
  // The keys of the current section so far.
  NamedLines keys_;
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
  // The byte-order mark that Windows editors put before UTF-8 text. Such text is read in the
  // system's narrow encoding, as every other manifest is (on POSIX that changes no byte).
  const bool utf8 = bytes.starts_with("\xEF\xBB\xBF");
  std::size_t pos = utf8 ? 3 : 0;
  std::string converted;
  while (pos < bytes.size()) {
    // CR LF, a lone CR and a lone LF each end a line, as in templates.
    const std::size_t stop = std::min(bytes.find_first_of("\r\n", pos), bytes.size());
    std::string_view text = bytes.substr(pos, stop - pos);
    ++line;
    if (text.find('\0') != std::string_view::npos) {
      throw ManifestError(ManifestMessage(path, line, messages::kManifestNul));
    }
    if (utf8) {
      std::optional<std::string> narrow = NarrowFromUtf8(text);
      if (!narrow) throw ManifestError(ManifestMessage(path, line, messages::kManifestNotInCodePage));
      converted = std::move(*narrow);
      text = converted;
    }
    parser.Line(text, line);
    pos = stop;
    if (pos < bytes.size() && bytes[pos] == '\r') ++pos;
    if (pos < bytes.size() && bytes[pos] == '\n') ++pos;
  }
  return manifest;
}

}  // namespace tarvick::cli
