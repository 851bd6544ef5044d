#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "engine/macro_registry.hpp"
#include "engine/scanner.hpp"

namespace tarvick::testing {

/// First 1-based position at or after `start` (1 or more) where `text` holds `c`; 0 when there is none.
std::size_t FindCharFrom(char c, std::string_view text, std::size_t start);

/// Expansion done word for word as the line-rescanning algorithm describes it: after every
/// replacement the search for "<!" starts again at the beginning of the line. Quadratic, and
/// kept only as the reference that the fast expander must agree with, limits included.
void LiteralExpandMacros(std::string& line, const MacroRegistry& registry, const ExpansionLimits& limits);

}  // namespace tarvick::testing
