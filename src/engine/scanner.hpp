#pragma once

// The engine has two expanders, which give the same bytes and the same errors, and the tests a
// third that they are measured against:
// - The line expander (TemplateScanner::ExpandMacros and ExpandLineInto, scanner.cpp) expands
//   one line in linear time. The whole-buffer expander hands it every line that it does not
//   replace in place, and ExpandUnitPieces uses it for held lines that hold a CR, LF or NUL.
// - The whole-buffer expander (ExpandTemplateBytes, detail/bulk_expander.cpp) expands a template
//   file's bytes in one pass without splitting them into lines. ExpandUnitPieces, and with it
//   every front end's Generation, uses it for a template's bytes as read (the command line and
//   the manifest) and for lines held one string a line (the window's), joined by LF.
// - The literal expander (tests/support/literal_expander.cpp) rescans the line from its start
//   after every replacement, word for word as the rules are written: quadratic, used only by the
//   tests and the expand fuzzer as the reference for the line expander.
// Discovery has the same two ways: CollectMacros for one line, and one pass over a file's bytes
// inside BuildMacroLists. Over a file's bytes, discovery and the whole-buffer expander cut files
// of ParallelFrom bytes or more in two and run the parts on two threads (detail/parallel.hpp).

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/macro_registry.hpp"
#include "engine/macro_table.hpp"
#include "engine/name_index.hpp"
#include "engine/template_lines.hpp"

namespace tarvick {

namespace detail {
struct ExpansionScratch;
}  // namespace detail

/// Bounds that stop a line whose expansion would never end (a value that refers to itself,
/// directly or through other values) or would grow without bound (values that double).
/// A line may take `max_replacements` replacements plus one for every 3 bytes of the template
/// line (a reference takes at least 3), and its text may never grow beyond `max_line_length`
/// bytes or the template line's own length, whichever is larger.
struct ExpansionLimits {
  std::size_t max_replacements = 100'000;
  std::size_t max_line_length = std::size_t{64} << 20;

  /// Replacements allowed while expanding a template line of `line_length` bytes.
  std::size_t ReplacementsFor(std::size_t line_length) const { return max_replacements + line_length / 3; }
  /// Longest text allowed while expanding a template line of `line_length` bytes.
  std::size_t LengthFor(std::size_t line_length) const {
    return line_length > max_line_length ? line_length : max_line_length;
  }
};

/// Discovers the macros of a template and expands template lines.
class TemplateScanner {
 public:
  /// A scanner resolving through `registry` and writing names into `table`; both must outlive it.
  TemplateScanner(MacroRegistry& registry, MacroTable& table, ExpansionLimits limits = {});
  TemplateScanner(const TemplateScanner&) = delete;
  TemplateScanner& operator=(const TemplateScanner&) = delete;
  ~TemplateScanner();

  /// Registers the built-in macros, collects the macros of every line, then sizes the table to
  /// one row per macro (at least 1) and writes the names into column 0. Throws TemplateLineError
  /// (an EMacroError naming the line) on a malformed line, leaving the table untouched.
  void BuildMacroLists(const TemplateLines& lines);

  /// What BuildMacroLists does, for a template that `other` has built the lists of already: takes
  /// its template macros and writes them into the table.
  void TakeMacroLists(const TemplateScanner& other);

  /// Appends to the template macros every new, non-built-in name referenced in `line`;
  /// throws EMacroError when a "<!" has no ">" after it.
  void CollectMacros(std::string_view line);

  /// Replaces every macro reference in `line`, leftmost first, rescanning text that values
  /// bring in. Throws EMacroError (delimiter, unknown macro, endless expansion); `line` then
  /// holds the partly expanded text.
  void ExpandMacros(std::string& line) const;

  /// Appends the expansion of `line` to `out`; throws as ExpandMacros, leaving `out` undefined
  /// beyond its previous size.
  void ExpandLineInto(std::string_view line, std::string& out) const;

  /// The template macros in order of first appearance, spelled as first written.
  const std::vector<std::string>& TemplateMacros() const { return FTemplateMacros; }
  /// The position of the first template macro that matches `name` (NameMatches), or -1.
  int TemplateMacroIndexOf(std::string_view name) const;

  /// Template files from this size on are scanned and expanded by two threads: 8 MiB where the
  /// machine has two cores or more, else never.
  std::size_t ParallelFrom() const { return parallel_from_; }
  /// Sets the size from which two threads share the work, whatever the machine: 0 splits every
  /// file (tests), the largest size none.
  void SetParallelFrom(std::size_t size) { parallel_from_ = size; }

  /// The bounds on expanding one line.
  const ExpansionLimits& Limits() const { return limits_; }

  /// The registry that values come from.
  const MacroRegistry& Registry() const { return registry_; }

 private:
  void CollectTemplateMacros(std::string_view bytes);
  void WriteMacroNames();
  void AddTemplateMacro(std::string_view name);

  MacroRegistry& registry_;
  MacroTable& table_;
  ExpansionLimits limits_;
  std::vector<std::string> FTemplateMacros;
  NameIndex template_index_;  // of FTemplateMacros
  // Working memory of the line expander, reused from line to line; a scanner expands one line at a time.
  std::unique_ptr<detail::ExpansionScratch> scratch_;
  std::size_t parallel_from_;
};

}  // namespace tarvick
