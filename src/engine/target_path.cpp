#include "engine/target_path.hpp"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "engine/detail/platform.hpp"

namespace tarvick {
namespace {

// True when `byte` starts a two-byte character of the Windows ANSI code page, whose second byte
// may be a "\" (0x5C) that is no separator: U+8868 is 0x95 0x5C in code page 932. POSIX paths
// are bytes, split at every "/".
bool IsLeadByte([[maybe_unused]] char byte) {
#ifdef _WIN32
  return platform::IsLeadByte(byte);
#else
  return false;
#endif
}

// The length of the character that starts at `text[i]`: 2 for a lead byte and the byte after it.
// No code page has a second byte below 0x40, so a NUL, "/" or ":" after a lead byte is a
// character of its own (and the text no valid one, which opening the file reports).
std::size_t CharacterLength(std::string_view text, std::size_t i) {
  const bool pair = i + 1 < text.size() && static_cast<unsigned char>(text[i + 1]) >= 0x40 && IsLeadByte(text[i]);
  return pair ? 2 : 1;
}

// Where a Windows path's last delimiter is, and where the character before it starts; a byte
// inside a two-byte character is never a delimiter.
struct LastDelimiter {
  std::size_t at = std::string_view::npos;
  std::size_t previous = std::string_view::npos;
};

LastDelimiter FindLastDelimiter(std::string_view path, std::string_view delimiters) {
  LastDelimiter found;
  std::size_t previous = std::string_view::npos;
  for (std::size_t i = 0; i < path.size();) {
    const std::size_t length = CharacterLength(path, i);
    if (length == 1 && delimiters.find(path[i]) != std::string_view::npos) found = {i, previous};
    previous = i;
    i += length;
  }
  return found;
}

}  // namespace

std::size_t FindUnitNameStop(std::string_view name) {
  for (std::size_t i = 0; i < name.size(); i += CharacterLength(name, i)) {
    if (kUnitNameStops.find(name[i]) != std::string_view::npos) return i;
  }
  return std::string_view::npos;
}

PathParts SplitTargetPath(std::string_view path, PathStyle style) {
  if (style == PathStyle::Posix) {
    const std::size_t last = path.find_last_of('/');
    if (last == std::string_view::npos) return {std::string(path), std::string()};
    PathParts parts{std::string(path.substr(last + 1)), std::string(path.substr(0, last))};
    if (last == 0 || path[last - 1] == '/') parts.directory.push_back('/');
    return parts;
  }
  const LastDelimiter last = FindLastDelimiter(path, "\\:");
  if (last.at == std::string_view::npos) return {std::string(path), std::string()};
  PathParts parts{std::string(path.substr(last.at + 1)), std::string(path.substr(0, last.at))};
  // The character before the delimiter is one byte when it is a "\" or ":".
  const bool after_delimiter = last.previous != std::string_view::npos && last.previous + 1 == last.at &&
                               (path[last.previous] == '\\' || path[last.previous] == ':');
  if (path[last.at] == ':' || last.at == 0 || after_delimiter) parts.directory.push_back(path[last.at]);
  return parts;
}

bool TargetFileExists(const std::string& path) {
  namespace fs = std::filesystem;
  std::error_code error;
  const fs::path native = platform::FsPath(path, error);
  if (error) return false;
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
  fs::path native = platform::FsPath(directory, error);
  if (error) return error;
  if (native.has_root_name() && !native.has_root_directory()) native = fs::absolute(native, error);
  if (!error) fs::create_directories(native, error);
  if (!error && !fs::is_directory(native, error) && !error) error = std::make_error_code(std::errc::not_a_directory);
  return error;
}

std::string FormTargetPath(std::string_view directory, std::string_view unit_name) {
  std::string path(directory);
#ifdef _WIN32
  // A directory that ends in a separator gets no second one ("\\?\" paths take none), and a
  // drive-relative "C:" means the drive's current directory, not its root "C:\".
  const LastDelimiter last = FindLastDelimiter(directory, "\\/:");
  if (directory.empty() || last.at + 1 != directory.size()) path.append(kPathSeparator);
#else
  path.append(kPathSeparator);
#endif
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
