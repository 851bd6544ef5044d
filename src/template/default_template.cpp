/*
 * Wraps the externally defined template bytes in a view of explicit length, without copying them,
 * and parses that view into lines on each call.
 */
#include "template/default_template.hpp"

#include <cstddef>

#include "engine/template_lines.hpp"

namespace tarvick {
namespace detail {
extern const char kDefaultTemplateBytes[];
extern const std::size_t kDefaultTemplateSize;
}  // namespace detail

std::string_view DefaultTemplateText() { return {detail::kDefaultTemplateBytes, detail::kDefaultTemplateSize}; }

std::vector<std::string> DefaultTemplateLines() { return ParseTemplate(DefaultTemplateText()); }

}  // namespace tarvick
