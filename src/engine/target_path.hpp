#pragma once

#include <string>
#include <string_view>
#include <system_error>

// Where a unit is written: the directory, the platform's separator, the unit name and the
// extension; and the parts of such a path again.
namespace tarvick {

#ifdef _WIN32
inline constexpr std::string_view kPathSeparator = "\\";
inline constexpr std::string_view kUnitExtension = ".PAS";
// Besides the separators, ":" makes a drive-relative path ("C:evil") or, on NTFS, names an
// alternate data stream of a file.
inline constexpr std::string_view kUnitNameStops{"/\\:\0", 4};
#else
// The bytes a unit name may not hold: it names a file inside the chosen directory and nothing else.
inline constexpr std::string_view kUnitNameStops{"/\\\0", 3};
inline constexpr std::string_view kPathSeparator = "/";
// Free Pascal's unit search on a case-sensitive file system finds "name.pas", never "name.PAS".
inline constexpr std::string_view kUnitExtension = ".pas";
#endif

/// The position of the first byte of `name` that is one of kUnitNameStops, or npos. On Windows
/// the name is read in the ANSI code page: the second byte of a double-byte character is never a
/// stop, even when it is a "\" (0x5C).
std::size_t FindUnitNameStop(std::string_view name);

/// How a target path is split into directory and file name.
enum class PathStyle { Windows, Posix };

#ifdef _WIN32
inline constexpr PathStyle kNativePathStyle = PathStyle::Windows;
#else
inline constexpr PathStyle kNativePathStyle = PathStyle::Posix;
#endif

/// A target path's file name part and directory part.
struct PathParts {
  std::string file;
  std::string directory;
};

/// Splits a path at its last delimiter ("\" and ":" on Windows, "/" on POSIX); a last separator
/// is kept in the directory when it starts the path or follows ":" or another separator. On
/// Windows the path is read in the ANSI code page: the second byte of a double-byte character is
/// never a delimiter.
PathParts SplitTargetPath(std::string_view path, PathStyle style = kNativePathStyle);

/// True when something that is not a directory stands at `path`; a symbolic link counts by what
/// it leads to, and one that leads nowhere counts as a file (writing would create its target).
bool TargetFileExists(const std::string& path);

/// Creates `directory` and its missing parents; an error when that fails or when what stands
/// there is not a directory.
std::error_code CreateTargetDirectory(const std::string& directory);

/// The position of the first `c` in `text`; on Windows the text is read in the ANSI code page, so
/// that the second byte of a double-byte character ("]" 0x5D, "\\" 0x5C, "|" 0x7C) is never found.
std::size_t FindCharacter(std::string_view text, char c);

/// `path` with every "/" turned into "\" on Windows, where both separate directories but
/// ReplaceFileW refuses a path that mixes them; unchanged on POSIX.
std::string NativeSeparators(std::string_view path);

/// `directory`, the platform's separator and `name`: the one way paths are joined. No separator
/// is put after a directory that ends in one, or on Windows after a drive ("C:", whose current
/// directory it means); on Windows the result has native separators only. An empty directory
/// gives `name` alone.
std::string JoinPath(std::string_view directory, std::string_view name);

/// The directory, a separator, the unit name and the platform's extension. On Windows the
/// directory and the file are joined by JoinPath (native separators, none doubled); on POSIX the
/// directory's text is kept exactly, a "/" at its end too.
std::string FormTargetPath(std::string_view directory, std::string_view unit_name);

/// Why the platform cannot create a file named `file_name` in `directory` (a directory that does
/// not exist yet is judged by its nearest existing ancestor), in a text that names `unit_name`;
/// empty when it can. POSIX: the name's length against the directory's NAME_MAX. Windows: the
/// length in UTF-16 characters against 255, the characters < > : " | ? * and control
/// characters, a trailing blank or full stop, and the device names CON, PRN, AUX, NUL, COM1-COM9
/// and LPT1-LPT9 with any extension, in any letter case.
std::string FileNameProblem(std::string_view directory, std::string_view file_name, std::string_view unit_name);

/// FormTargetPath of the directory and the unit name, once the platform can create that file;
/// throws EMacroError with FileNameProblem's text otherwise. Every front end names its units'
/// files through this, before it writes anything.
std::string CheckedTargetPath(std::string_view directory, std::string_view unit_name);

/// The directory part of a file's path (empty for a bare file name), with native separators; "/"
/// separates directories on Windows too, as do "\\" and ":".
std::string DirectoryOfFile(const std::string& file_path);

/// `path` taken relative to the directory of the file at `file_path` (a manifest naming its
/// templates and output directories), joined by JoinPath; an absolute path stays as it is, but
/// for native separators.
std::string PathBesideFile(const std::string& file_path, const std::string& path);

}  // namespace tarvick
