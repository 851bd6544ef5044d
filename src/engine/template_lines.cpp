/*
 * Copies each line view into its own string, so the result outlives `bytes`.
 */
#include "engine/template_lines.hpp"

namespace tarvick {

std::vector<std::string> ParseTemplate(std::string_view bytes) {
  std::vector<std::string> lines;
  ForEachTemplateLine(bytes, [&lines](std::string_view line) { lines.emplace_back(line); });
  return lines;
}

}  // namespace tarvick
