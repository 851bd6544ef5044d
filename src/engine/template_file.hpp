#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tarvick {

/// Splits template bytes into lines: CR LF, a lone CR and a lone LF each end a line, a break at
/// the very end adds no empty line, and the first NUL byte ends the template.
std::vector<std::string> ParseTemplate(std::string_view bytes);

/// Reads a whole template file and splits it as ParseTemplate does; throws FileError
/// "Cannot open file %s" when it cannot be opened or read.
std::vector<std::string> ReadTemplateFile(const std::string& path);

}  // namespace tarvick
