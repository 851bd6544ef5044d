#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scanner.hpp"

namespace tarvick {

/// Receives the success report of GenerateUnit.
using ReportFn = std::function<void(const std::string& message)>;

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

/// Writes a unit's finished bytes to `target_path` in one step, as GenerateUnit does; throws
/// FileError "Cannot create file %s" or "Stream write error" (an existing target keeps its content).
void WriteUnitBytes(const std::string& target_path, std::string_view bytes);

/// Makes a unit that would pass the process's file-size limit a "Stream write error" instead
/// of the end of the process (SIGXFSZ); call once at start-up.
void IgnoreFileSizeSignal();

}  // namespace tarvick
