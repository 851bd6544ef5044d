#include "engine/template_file.hpp"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <system_error>

#include "engine/macro_error.hpp"
#include "engine/messages.hpp"
#include "engine/platform.hpp"

namespace tarvick {

std::vector<std::string> ParseTemplate(std::string_view bytes) {
  std::vector<std::string> lines;
  const char* pos = bytes.data();
  const char* const end = pos + bytes.size();
  while (pos < end && *pos != '\0') {
    const char* stop = pos;
    while (stop < end && *stop != '\r' && *stop != '\n' && *stop != '\0') ++stop;
    lines.emplace_back(pos, stop);
    pos = stop;
    if (pos < end && *pos == '\r') ++pos;
    if (pos < end && *pos == '\n') ++pos;
  }
  return lines;
}

std::vector<std::string> ReadTemplateFile(const std::string& path) {
  std::string bytes;
  if (std::error_code error = platform::ReadWholeFile(path, bytes)) {
    throw FileError(messages::Format(messages::kCannotOpenFile, path), error);
  }
  return ParseTemplate(bytes);
}

}  // namespace tarvick
