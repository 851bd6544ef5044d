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
/// one step, and reports "Unit %s has been created in directory %s". Throws EMacroError for a
/// line that cannot be expanded (nothing is written), FileError "Cannot create file %s" or
/// "Stream write error" (an existing target keeps its content in every case).
void GenerateUnit(const TemplateLines& lines, const TemplateScanner& scanner, const std::string& target_path,
                  const ReportFn& report);

/// Expands every template line and returns the unit's bytes, CR LF after every line.
std::string ExpandUnit(const TemplateLines& lines, const TemplateScanner& scanner);

/// Makes a unit that would pass the process's file-size limit a "Stream write error" instead
/// of the end of the process (SIGXFSZ); call once at start-up.
void IgnoreFileSizeSignal();

/// Puts standard output and standard error in binary mode where the system has a text mode
/// (Windows), so that a unit's CR LF line ends reach them unchanged; call once at start-up.
void BinaryStandardStreams();

}  // namespace tarvick
