#include "engine/target_path.hpp"

#include <filesystem>
#include <system_error>

namespace tarvick {

PathParts SplitTargetPath(std::string_view path, PathStyle style) {
  const bool windows = style == PathStyle::Windows;
  const char separator = windows ? '\\' : '/';
  const std::size_t last = windows ? path.find_last_of("\\:") : path.find_last_of('/');
  if (last == std::string_view::npos) return {std::string(path), std::string()};
  PathParts parts{std::string(path.substr(last + 1)), std::string(path.substr(0, last))};
  const bool keep =
      path[last] != separator || last == 0 || path[last - 1] == separator || (windows && path[last - 1] == ':');
  if (keep) parts.directory.push_back(path[last]);
  return parts;
}

bool TargetFileExists(const std::string& path) {
  namespace fs = std::filesystem;
  std::error_code error;
  const fs::file_status own = fs::symlink_status(path, error);
  if (!fs::exists(own)) return false;
  if (!fs::is_symlink(own)) return !fs::is_directory(own);
  return !fs::is_directory(fs::status(path, error));
}

std::string FormTargetPath(std::string_view directory, std::string_view unit_name) {
  std::string path(directory);
  path.append(kPathSeparator);
  path.append(unit_name);
  path.append(kUnitExtension);
  return path;
}

}  // namespace tarvick
