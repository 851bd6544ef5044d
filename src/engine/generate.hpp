#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/macro_registry.hpp"
#include "engine/macro_table.hpp"
#include "engine/scanner.hpp"
#include "engine/template_lines.hpp"
#include "engine/unit_writer.hpp"

// What every front end (the window, a single tarvick-cli run, a manifest's unit) does to
// generate a unit.
namespace tarvick {

/// One unit's generation: the macro table with its values, the options and a date source go
/// in; the template's macros, the checks of the values, and the unit's bytes or an error naming
/// its template line come out. The table and the options are read at every call and must
/// outlive it; the template lines are passed to each call and must be the same each time.
class Generation {
 public:
  Generation(MacroTable& table, const OptionSource& options, DateSource today = LocalToday,
             ExpansionLimits limits = {});
  Generation(const Generation&) = delete;
  Generation& operator=(const Generation&) = delete;

  /// Finds the template's macros and writes their names into the table, one row each (at least
  /// one row); throws TemplateLineError for a malformed line, leaving the table untouched.
  void Discover(const TemplateLines& lines) { scanner_.BuildMacroLists(lines); }

  /// Discover, for a template that `other` has discovered already.
  void DiscoverLike(const Generation& other) { scanner_.TakeMacroLists(other.scanner_); }

  /// The template macros in order of first appearance; macro i has table row i.
  const std::vector<std::string>& Macros() const { return scanner_.TemplateMacros(); }

  /// The table row of the template macro that `name` matches (as macro names match), or -1.
  int MacroRow(std::string_view name) const;

  /// The name cells of the table rows whose value is blank (only bytes of code 32 or less), in
  /// row order; the single row of a template without macros counts too.
  std::vector<std::string> BlankMacros() const;

  /// The unit name, the value of UNITNAME, checked as CheckedUnitName does; throws EMacroError
  /// "Unknown macro UNITNAME encountered!" when the template has no UNITNAME.
  std::string UnitName() const;

  /// Passes the unit's bytes to `sink`; throws as ExpandUnitPieces.
  void Expand(const TemplateLines& lines, const PieceSink& sink) const { ExpandUnitPieces(lines, scanner_, sink); }

  /// Throws what Expand would throw, and passes nothing on; throws as CheckUnit.
  void Check(const TemplateLines& lines) const { CheckUnit(lines, scanner_); }

  /// The unit's bytes; throws as ExpandUnit.
  std::string ExpandToString(const TemplateLines& lines) const { return ExpandUnit(lines, scanner_); }

  /// Expands the unit into a file of `writer` that is to replace `target_path`; throws as StageUnit.
  void Stage(const TemplateLines& lines, StagedWriter& writer, const std::string& target_path) const {
    StageUnit(lines, scanner_, writer, target_path);
  }

  /// Writes the unit to `target_path` in one step and reports it; throws as GenerateUnit.
  void Write(const TemplateLines& lines, const std::string& target_path, const ReportFn& report) const {
    GenerateUnit(lines, scanner_, target_path, report);
  }

  /// The registry that values come from.
  const MacroRegistry& Registry() const { return registry_; }

 private:
  MacroTable& table_;
  MacroRegistry registry_;
  TemplateScanner scanner_;
};

/// The names joined by ", ", in their order.
std::string JoinMacroNames(const std::vector<std::string>& names);

/// The question about blank values: singular for one name, plural with the names joined by ", ".
std::string UndefinedMacrosQuestion(const std::vector<std::string>& names);

/// `value` trimmed as macro values are, when it may name a unit: throws EMacroError "The
/// UNITNAME cannot be empty." for a blank value and "The UNITNAME %s must not contain a path
/// separator or a NUL character." when it holds "/", "\" or NUL (on Windows ":" too).
std::string CheckedUnitName(std::string_view value);

}  // namespace tarvick
