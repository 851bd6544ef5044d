#pragma once

#include <ctime>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/macro_table.hpp"

namespace tarvick {

/// A built-in macro's value routine: sets its argument to the macro's current value; never throws.
using TMacroValueProc = std::function<void(std::string& value)>;

/// Gives the calendar date that DATE writes; called once for every DATE reference.
using DateSource = std::function<std::tm()>;

/// Today's date in local time, from the system clock.
std::tm LocalToday();

/// The date of a Unix time, taken in UTC (for reproducible builds); all fields 0 (day 0 of
/// the month) when the instant's year does not fit the C library's calendar.
std::tm UtcDate(std::time_t instant);

/// Sets `value` to `today` in the C library's short date format of the current LC_TIME locale ("%x").
void DateMacro(std::string& value, const DateSource& today);

/// Sets `value` to the generator's version, "1.0".
void VersionMacro(std::string& value);

/// Sets `value` to one conditional-define line per checked option, in option order, joined by CR LF.
void DefinesMacro(std::string& value, const OptionSource& options);

/// Appends CR LF to `text` unless it is empty, then appends `line`.
void AppendDefineLine(std::string& text, std::string_view line);

/// A built-in macro: its name and its value routine.
struct BuiltinMacro {
  std::string name;
  TMacroValueProc value;
};

/// True when `name` matches the name of a built-in macro (DATE, VERSION, DEFINES).
bool IsBuiltinMacro(std::string_view name);

/// Resolves macro names: the built-in macros first, then the name cells of the macro table.
class MacroRegistry {
 public:
  /// A registry with DATE, VERSION and DEFINES registered, in this order, reading `table` and
  /// `options` at every call; both must outlive it.
  MacroRegistry(const MacroTable& table, const OptionSource& options, DateSource today = LocalToday);
  // The built-in routines refer to this registry's own date source and options.
  MacroRegistry(const MacroRegistry&) = delete;
  MacroRegistry& operator=(const MacroRegistry&) = delete;

  /// Index of the first built-in macro whose name matches `name`, or -1.
  int BuiltinIndexOf(std::string_view name) const;

  /// The value of a macro: a built-in routine's result, else the trimmed value cell of the first
  /// matching row; throws EMacroError "Unknown macro %s encountered!" when nothing matches.
  std::string GetMacroValue(std::string_view name) const;

  /// The trimmed value cell of the first table row matching `name`, or nothing; built-ins aside.
  std::optional<std::string> TableValue(std::string_view name) const;

  /// The built-in macros in registration order.
  const std::vector<BuiltinMacro>& BuiltinMacros() const { return FBuiltinMacros; }

  /// The macro table that values are read from.
  const MacroTable& Table() const { return table_; }

 private:
  const MacroTable& table_;
  const OptionSource& options_;
  DateSource today_;
  std::vector<BuiltinMacro> FBuiltinMacros;
};

}  // namespace tarvick
