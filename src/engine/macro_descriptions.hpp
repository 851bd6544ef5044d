#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/template_lines.hpp"

// A template says what its macros mean in a "Macros:" block of its first comment, the header:
//
//   {+------------------------------------------------------------
//    | Macros:
//    |   UNITNAME      the unit's name and file name
//    |   COMPARE       an Integer expression that compares item A
//    |                 with item B: below 0 when ...
//    |
//    | Options:
//
// Each line of the comment loses its decoration: the blanks before a "|" and the "|" itself
// (a line without one keeps all of its text). The heading is the line "Macros:" (or "Macros
// (...):"); the block is the lines after it that are more indented than the heading, up to the
// next line that is not (the next heading) or the end of the comment. The block's first line
// sets its indentation: each line indented as much starts with a macro's name, and its text
// after the name is the first line of that macro's description; the more indented lines after
// it continue the description, and a less indented one ends it.
namespace tarvick {

/// One entry of a header's "Macros:" block.
struct MacroDescription {
  /// The name as the entry writes it.
  std::string name;
  /// The first line of the text, then each continuation line on a line of its own ("\n"
  /// between them) with the indentation that the continuation lines share taken away, so that
  /// only their indentation relative to each other remains; blank lines inside are kept, and
  /// trailing blanks and blank lines are not. Tabs count as moving to the next multiple of 8.
  std::string text;
};

/// The entries of the "Macros:" block of the template's first comment, in their order; none
/// when the template does not start with a comment (a UTF-8 byte-order mark, blank lines and
/// compiler directives such as "{$H+}" before it aside) or the comment has no such block. A line's bytes are taken as
/// they are; never throws but for lack of memory.
std::vector<MacroDescription> ReadMacroDescriptions(const TemplateLines& lines);

/// The text of the first entry whose name matches `name` as macro names match (NameMatches),
/// or "" when none does.
std::string DescriptionOf(const std::vector<MacroDescription>& entries, std::string_view name);

}  // namespace tarvick
