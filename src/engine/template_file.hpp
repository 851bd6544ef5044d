#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/platform.hpp"

namespace tarvick {

/// Calls `visit` with each line of template bytes: CR LF, a lone CR and a lone LF each end a
/// line, a break at the very end adds no empty line, and the first NUL byte ends the template.
template <typename Visit>
void ForEachTemplateLine(std::string_view bytes, Visit&& visit) {
  const char* pos = bytes.data();
  const char* const end = pos + bytes.size();
  while (pos < end && *pos != '\0') {
    const char* stop = pos;
    while (stop < end && *stop != '\r' && *stop != '\n' && *stop != '\0') ++stop;
    visit(std::string_view(pos, static_cast<std::size_t>(stop - pos)));
    pos = stop;
    if (pos < end && *pos == '\r') ++pos;
    if (pos < end && *pos == '\n') ++pos;
  }
}

/// The lines of a template, either held one string a line or split from a file's bytes as
/// they are read; refers to them without copying, so they must outlive it.
class TemplateLines {
 public:
  TemplateLines(const std::vector<std::string>& lines) : held_(&lines) {}  // NOLINT: lines are lines
  explicit TemplateLines(std::string_view bytes) : bytes_(bytes) {}

  /// Calls `visit` with every line, first to last.
  template <typename Visit>
  void ForEach(Visit&& visit) const {
    if (held_ != nullptr) {
      for (const std::string& line : *held_) visit(std::string_view(line));
    } else {
      ForEachTemplateLine(bytes_, visit);
    }
  }

 private:
  const std::vector<std::string>* held_ = nullptr;
  std::string_view bytes_;
};

/// Splits template bytes into lines by the rules of ForEachTemplateLine.
std::vector<std::string> ParseTemplate(std::string_view bytes);

/// Reads a whole template file; throws FileError "Cannot open file %s" when it cannot be opened or read.
platform::FileBytes ReadTemplateBytes(const std::string& path);

/// Reads a whole template file and splits it into lines; throws as ReadTemplateBytes.
std::vector<std::string> ReadTemplateFile(const std::string& path);

}  // namespace tarvick
