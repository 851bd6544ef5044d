#include "engine/template_file.hpp"

#include "engine/macro_error.hpp"
#include "engine/messages.hpp"

namespace tarvick {

std::vector<std::string> ParseTemplate(std::string_view bytes) {
  std::vector<std::string> lines;
  ForEachTemplateLine(bytes, [&lines](std::string_view line) { lines.emplace_back(line); });
  return lines;
}

platform::FileBytes ReadTemplateBytes(const std::string& path) {
  platform::FileBytes bytes;
  if (std::error_code error = platform::ReadWholeFile(path, bytes)) {
    throw FileError(messages::Format(messages::kCannotOpenFile, path), error);
  }
  return bytes;
}

std::vector<std::string> ReadTemplateFile(const std::string& path) { return ParseTemplate(ReadTemplateBytes(path).View()); }

}  // namespace tarvick
