#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scanner.hpp"

namespace tarvick {

/// Receives the success report of GenerateUnit.
using ReportFn = std::function<void(const std::string& message)>;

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
/// is kept in the directory when it starts the path or follows ":" or another separator.
PathParts SplitTargetPath(std::string_view path, PathStyle style = kNativePathStyle);

/// Expands every template line, then writes them, each followed by CR LF, to `target_path` in
/// one step, and reports "Unit %s has been created in directory %s". Throws TemplateLineError
/// (an EMacroError naming the line) for a line that cannot be expanded (nothing is written),
/// FileError "Cannot create file %s" or "Stream write error" (an existing target keeps its
/// content in every case).
void GenerateUnit(const TemplateLines& lines, const TemplateScanner& scanner, const std::string& target_path,
                  const ReportFn& report);

/// Receives a unit's bytes in order, in pieces that stay valid only during the call.
using PieceSink = std::function<void(std::string_view bytes)>;

/// Expands every template line and passes the unit's bytes, CR LF after every line, to `sink` in
/// pieces of about 1 MiB; throws TemplateLineError for a line that cannot be expanded, after the
/// pieces of the lines before it.
void ExpandUnitPieces(const TemplateLines& lines, const TemplateScanner& scanner, const PieceSink& sink);

/// Expands every template line and returns the unit's bytes, CR LF after every line; throws
/// TemplateLineError for a line that cannot be expanded.
std::string ExpandUnit(const TemplateLines& lines, const TemplateScanner& scanner);

}  // namespace tarvick
