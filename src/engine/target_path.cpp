#include "engine/target_path.hpp"

#ifndef _WIN32
#include <unistd.h>
#endif

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "engine/detail/platform.hpp"
#include "engine/macro_error.hpp"
#include "engine/messages.hpp"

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

std::size_t FindCharacter(std::string_view text, char c) {
  for (std::size_t i = 0; i < text.size(); i += CharacterLength(text, i)) {
    if (text[i] == c) return i;
  }
  return std::string_view::npos;
}

std::string NativeSeparators(std::string_view path) {
  std::string native(path);
#ifdef _WIN32
  // "/" (0x2F) is never the second byte of a double-byte character, so bytes can be replaced.
  std::replace(native.begin(), native.end(), '/', '\\');
#endif
  return native;
}

std::string JoinPath(std::string_view directory, std::string_view name) {
  if (directory.empty()) return NativeSeparators(name);
  std::string path = NativeSeparators(directory);
  // A directory that ends in a separator gets no second one ("\\?\" paths take none), and a
  // drive-relative "C:" means the drive's current directory, not its root "C:\".
  const LastDelimiter last = FindLastDelimiter(path, kNativePathStyle == PathStyle::Windows ? "\\:" : "/");
  if (last.at == std::string::npos || last.at + 1 != path.size()) path.append(kPathSeparator);
  path.append(NativeSeparators(name));
  return path;
}

std::string FormTargetPath(std::string_view directory, std::string_view unit_name) {
  std::string file(unit_name);
  file.append(kUnitExtension);
#ifdef _WIN32
  if (directory.empty()) return std::string(kPathSeparator) + file;
  return JoinPath(directory, file);
#else
  // POSIX takes any number of "/" in a row as one: the directory's text is kept as written.
  return std::string(directory) + std::string(kPathSeparator) + file;
#endif
}

std::string DirectoryOfFile(const std::string& file_path) {
  return SplitTargetPath(NativeSeparators(file_path)).directory;
}

std::string PathBesideFile(const std::string& file_path, const std::string& path) {
#ifdef _WIN32
  // A second byte is never below 0x40, so path[1] is ":" only after a one-byte character.
  const bool absolute = path.starts_with('\\') || path.starts_with('/') || (path.size() >= 2 && path[1] == ':');
#else
  const bool absolute = path.starts_with('/');
#endif
  if (absolute) return NativeSeparators(path);
  return JoinPath(DirectoryOfFile(file_path), path);
}

namespace {

#ifdef _WIN32
// Windows opens these as devices, in every directory and with any extension.
bool IsDeviceName(std::string_view file_name) {
  std::string stem(file_name.substr(0, file_name.find('.')));
  // "CON .PAS" names the console too.
  while (!stem.empty() && (stem.back() == ' ' || stem.back() == '.')) stem.pop_back();
  for (char& c : stem) c = c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
  if (stem == "CON" || stem == "PRN" || stem == "AUX" || stem == "NUL") return true;
  return stem.size() == 4 && (stem.starts_with("COM") || stem.starts_with("LPT")) && stem[3] >= '1' && stem[3] <= '9';
}

// The first character that Windows refuses in a file name, as the message names it; empty for none.
std::string RefusedCharacter(std::string_view file_name) {
  for (std::size_t i = 0; i < file_name.size(); i += CharacterLength(file_name, i)) {
    const auto byte = static_cast<unsigned char>(file_name[i]);
    if (byte < 0x20) return messages::Format(messages::kControlCharacter, std::to_string(byte));
    if (std::string_view("<>:\"|?*").find(file_name[i]) != std::string_view::npos) {
      return {'"', file_name[i], '"'};
    }
  }
  return {};
}
#else
// The directory that decides the limits of a file in `directory`: itself, or its nearest
// existing ancestor when it is still to be made.
std::filesystem::path ExistingAncestor(std::string_view directory) {
  namespace fs = std::filesystem;
  fs::path path = directory.empty() ? fs::path(".") : fs::path(directory);
  std::error_code error;
  while (!fs::is_directory(path, error)) {
    fs::path parent = path.parent_path();
    if (parent.empty()) return ".";
    if (parent == path) return path;
    path = std::move(parent);
  }
  return path;
}
#endif

}  // namespace

std::string FileNameProblem(std::string_view directory, std::string_view file_name, std::string_view unit_name) {
#ifdef _WIN32
  std::error_code error;
  const std::filesystem::path wide = platform::FsPath(std::string(file_name), error);
  // NTFS, FAT32 and exFAT take names of up to 255 UTF-16 characters.
  constexpr std::size_t kLongestName = 255;
  if (!error && wide.native().size() > kLongestName) {
    return messages::Format(messages::kUnitFileTooLong, {unit_name, file_name, std::to_string(wide.native().size()),
                                                         std::to_string(kLongestName), directory});
  }
  if (const std::string refused = RefusedCharacter(file_name); !refused.empty()) {
    return messages::Format(messages::kUnitFileRefusedCharacter, {unit_name, file_name, refused});
  }
  if (file_name.ends_with(' ') || file_name.ends_with('.')) {
    return messages::Format(messages::kUnitFileTrailingDot, {unit_name, file_name});
  }
  if (IsDeviceName(file_name)) return messages::Format(messages::kUnitFileDeviceName, {unit_name, file_name});
#else
  // -1 means no limit, or a directory that cannot be asked: the write itself names its reason then.
  const long longest = ::pathconf(ExistingAncestor(directory).c_str(), _PC_NAME_MAX);
  if (longest > 0 && file_name.size() > static_cast<std::size_t>(longest)) {
    return messages::Format(messages::kUnitFileTooLong, {unit_name, file_name, std::to_string(file_name.size()),
                                                         std::to_string(longest), directory.empty() ? "." : directory});
  }
#endif
  return {};
}

std::string CheckedTargetPath(std::string_view directory, std::string_view unit_name) {
  const std::string target = FormTargetPath(directory, unit_name);
  const std::string problem = FileNameProblem(directory, SplitTargetPath(target).file, unit_name);
  if (!problem.empty()) throw EMacroError(problem);
  return target;
}

}  // namespace tarvick
