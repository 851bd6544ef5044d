#pragma once

#ifndef TARVICK_ENGINE_INTERNAL
#error "engine/detail/ is internal to the engine; include the engine's public headers instead"
#endif

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tarvick::detail {

/// The macro names that a template file's bytes refer to, up to the first malformed reference.
struct CollectedMacros {
  std::vector<std::string_view> spellings;  // each spelling once, in order of first appearance; views into the bytes
  std::optional<std::string> error;         // the delimiter message of the first malformed reference
};

/// What TemplateScanner::CollectMacros finds on every line of `bytes` (up to the first NUL),
/// in one pass over the whole buffer; from `parallel_from` bytes on, two threads share it.
CollectedMacros CollectFromBytes(std::string_view bytes, std::size_t parallel_from);

/// True when every "<!" of `line` has a ">" after it: the line that discovery does not refuse.
bool ReferencesAreClosed(std::string_view line);

}  // namespace tarvick::detail
