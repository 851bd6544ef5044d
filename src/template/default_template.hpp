#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tarvick {

/// The default unit template's bytes, exactly as the template file holds them.
std::string_view DefaultTemplateText();

/// The default unit template split into lines by the template-file rules.
std::vector<std::string> DefaultTemplateLines();

}  // namespace tarvick
