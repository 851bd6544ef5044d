#include "engine/target_path.hpp"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "engine/detail/platform.hpp"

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
  const fs::path native = platform::FsPath(path);
  const fs::file_status own = fs::symlink_status(native, error);
  if (!fs::exists(own)) return false;
  if (!fs::is_symlink(own)) return !fs::is_directory(own);
  return !fs::is_directory(fs::status(native, error));
}

std::error_code CreateTargetDirectory(const std::string& directory) {
  namespace fs = std::filesystem;
  std::error_code error;
  // MinGW's create_directories fails on a drive-relative directory ("C:units", relative to the
  // drive's current directory), whose parents never end; its absolute form is the same directory.
  fs::path native = platform::FsPath(directory);
  if (native.has_root_name() && !native.has_root_directory()) native = fs::absolute(native, error);
  if (!error) fs::create_directories(native, error);
  if (!error && !fs::is_directory(native, error) && !error) error = std::make_error_code(std::errc::not_a_directory);
  return error;
}

std::string FormTargetPath(std::string_view directory, std::string_view unit_name) {
  std::string path(directory);
  path.append(kPathSeparator);
  path.append(unit_name);
  path.append(kUnitExtension);
  return path;
}

std::string DirectoryOfFile(const std::string& file_path) {
#ifdef _WIN32
  // The split is made on a copy with one separator; the directory is a prefix of the path, so
  // it is taken from the path as written.
  std::string unified = file_path;
  std::replace(unified.begin(), unified.end(), '/', '\\');
  return file_path.substr(0, SplitTargetPath(unified).directory.size());
#else
  return SplitTargetPath(file_path).directory;
#endif
}

std::string PathBesideFile(const std::string& file_path, const std::string& path) {
  const std::string directory = DirectoryOfFile(file_path);
#ifdef _WIN32
  const bool absolute = path.starts_with('\\') || path.starts_with('/') || (path.size() >= 2 && path[1] == ':');
#else
  const bool absolute = path.starts_with('/');
#endif
  if (absolute || directory.empty()) return path;
  std::string joined = directory;
  // After a drive ("C:", the drive's current directory) a separator would name its root instead.
  const bool ends_at_drive = kNativePathStyle == PathStyle::Windows && joined.ends_with(':');
  if (!joined.ends_with(kPathSeparator[0]) && !joined.ends_with('/') && !ends_at_drive) joined.append(kPathSeparator);
  joined.append(path);
  return joined;
}

}  // namespace tarvick
