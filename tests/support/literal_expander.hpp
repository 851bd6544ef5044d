#pragma once

#include <string>

#include "engine/macro_registry.hpp"
#include "engine/scanner.hpp"

namespace tarvick::testing {

/// Expansion done word for word as the line-rescanning algorithm describes it: after every
/// replacement the search for "<!" starts again at the beginning of the line. Quadratic, and
/// kept only as the reference that the fast expander must agree with, limits included.
void LiteralExpandMacros(std::string& line, const MacroRegistry& registry, const ExpansionLimits& limits);

}  // namespace tarvick::testing
