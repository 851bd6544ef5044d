/*
 * Expands one macro reference at a time, putting each value back into the line before searching
 * again, so a value may hold a reference or complete one with the text around it.
 */
#include "literal_expander.hpp"

#include "engine/macro_error.hpp"
#include "engine/messages.hpp"

namespace tarvick::testing {

std::size_t FindCharFrom(char c, std::string_view text, std::size_t start) {
  if (start == 0 || start > text.size()) return 0;
  const std::size_t hit = text.find(c, start - 1);
  return hit == std::string_view::npos ? 0 : hit + 1;
}

void LiteralExpandMacros(std::string& line, const MacroRegistry& registry, const ExpansionLimits& limits) {
  // Both limits are taken from the line before any replacement, since its size changes below.
  const std::size_t max_replacements = limits.ReplacementsFor(line.size());
  const std::size_t max_length = limits.LengthFor(line.size());
  std::size_t replacements = 0;
  for (;;) {
    const std::size_t open = line.find("<!");
    if (open == std::string::npos) return;
    // Positions count from 1: the "!" stands at open + 2.
    const std::size_t close = FindCharFrom('>', line, open + 2);
    if (close == 0) throw EMacroError(messages::Format(messages::kDelimiterNotFound, line));
    // In "a<!X>b" open is 1 and close is 5: the name starts at 3 with length 5 - 1 - 3 = 1, and
    // the erase removes 4 characters.
    const std::string name = line.substr(open + 2, close - 1 - (open + 2));
    line.erase(open, close - open);
    const std::string value = registry.GetMacroValue(name);
    if (++replacements > max_replacements) {
      throw EMacroError(messages::Format(messages::kEndlessExpansion, name));
    }
    line.insert(open, value);
    if (line.size() > max_length) throw EMacroError(messages::Format(messages::kEndlessExpansion, name));
  }
}

}  // namespace tarvick::testing
