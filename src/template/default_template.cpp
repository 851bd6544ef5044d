#include "template/default_template.hpp"

#include <cstddef>

#include "engine/macro_descriptions.hpp"
#include "engine/messages.hpp"
#include "engine/template_lines.hpp"

namespace tarvick {
namespace detail {
extern const char kDefaultTemplateBytes[];
extern const std::size_t kDefaultTemplateSize;
}  // namespace detail

std::string_view DefaultTemplateText() { return {detail::kDefaultTemplateBytes, detail::kDefaultTemplateSize}; }

std::vector<std::string> DefaultTemplateLines() { return ParseTemplate(DefaultTemplateText()); }

bool IsDefaultTemplate(const TemplateLines& lines) {
  static const std::vector<std::string> kLines = DefaultTemplateLines();
  if (lines.HoldsBytes()) {
    const std::string_view bytes = lines.Bytes();
    if (bytes == DefaultTemplateText()) return true;
    // Other line ends change the size by at most a byte a line, and a missing last one by two
    // (CR LF); a file far longer is another template and is not gone over (bytes after a NUL,
    // which ends the template, make a long file of the default's lines: no one writes that).
    const std::size_t size = DefaultTemplateText().size();
    if (bytes.size() + 2 < size || bytes.size() > size + kLines.size() + 2) return false;
  }
  std::size_t count = 0;
  bool same = true;
  lines.ForEach([&](std::string_view line) {
    if (!same) return;
    same = count < kLines.size() && line == kLines[count];
    ++count;
  });
  return same && count == kLines.size();
}

std::vector<std::string> DescribeMacros(const TemplateLines& lines, const std::vector<std::string>& macros) {
  const std::vector<MacroDescription> entries = ReadMacroDescriptions(lines);
  std::vector<MacroDescription> own;
  if (IsDefaultTemplate(lines)) {
    own = {{"UNITNAME", std::string(messages::kDefaultUnitNameDescription)},
           {"USESCLAUSE", std::string(messages::kDefaultUsesClauseDescription)},
           {"DATATYPE", std::string(messages::kDefaultDataTypeDescription)},
           {"LISTCLASSNAME", std::string(messages::kDefaultListClassNameDescription)}};
  }
  std::vector<std::string> texts;
  texts.reserve(macros.size());
  for (const std::string& name : macros) {
    std::string text = DescriptionOf(entries, name);
    // Should the template's header come to describe a macro itself, its text wins.
    if (text.empty()) text = DescriptionOf(own, name);
    texts.push_back(std::move(text));
  }
  return texts;
}

}  // namespace tarvick
