#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/template_lines.hpp"

namespace tarvick {

/// The default unit template's bytes, exactly as the template file holds them.
std::string_view DefaultTemplateText();

/// The default unit template split into lines by the template-file rules.
std::vector<std::string> DefaultTemplateLines();

/// True when the template's lines are the default template's lines, so that it generates the
/// default template's unit byte for byte: the built-in template itself, or a file that holds it
/// (templates/typed_list.tpl) with line ends of any kind. Any other change makes it another
/// template, of which the program knows nothing.
bool IsDefaultTemplate(const TemplateLines& lines);

/// What each of `macros`, a template's macros, means, in their order: the entry of the
/// template's "Macros:" block (ReadMacroDescriptions), and for the default template, whose
/// header has none, the program's own texts; "" for a macro without either.
std::vector<std::string> DescribeMacros(const TemplateLines& lines, const std::vector<std::string>& macros);

}  // namespace tarvick
