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
  std::size_t pos = 0;
  const std::size_t size = bytes.size();
  while (pos < size && bytes[pos] != '\0') {
    std::size_t end = pos;
    while (end < size && bytes[end] != '\r' && bytes[end] != '\n' && bytes[end] != '\0') ++end;
    lines.emplace_back(bytes.substr(pos, end - pos));
    pos = end;
    if (pos < size && bytes[pos] == '\r') ++pos;
    if (pos < size && bytes[pos] == '\n') ++pos;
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
