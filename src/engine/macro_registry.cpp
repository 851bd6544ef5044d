/*
 * Turns a macro name into its value: the built-in routines are asked first, then the rows of the
 * macro table. The constructor pairs each built-in name with a lambda, and GetMacroValue runs the
 * matching one at every lookup, so a changed option shows at once. UtcDate stands apart from the
 * lookup and works out a calendar date by integer arithmetic, in the form that a DateSource
 * returns.
 */
#include "engine/macro_registry.hpp"

#include <array>
#include <cstdint>
#include <limits>
#include <utility>

#include "engine/macro_error.hpp"
#include "engine/messages.hpp"
#include "engine/name_compare.hpp"

namespace tarvick {

std::tm LocalToday() {
  const std::time_t now = std::time(nullptr);
  std::tm result{};
#ifdef _WIN32
  localtime_s(&result, &now);
#else
  localtime_r(&now, &result);
#endif
  return result;
}

// The proleptic Gregorian calendar computed here: gmtime_s on Windows knows no date before 1970
// or after 3000 and Wine's gives wrapped dates beyond.
std::tm UtcDate(std::time_t instant) {
  const auto seconds = static_cast<std::int64_t>(instant);
  std::int64_t days = seconds / 86400;
  std::int64_t rest = seconds % 86400;
  // Division rounds toward zero, so an instant before 1970 is moved to the day below: second -1
  // becomes day -1 with 86399 seconds, 23:59:59 on 31 December 1969.
  if (rest < 0) {
    rest += 86400;
    --days;
  }
  // Days from 1 March of year 0 in eras of 400 years (146097 days), so that the leap day ends a year.
  const std::int64_t from_march_0 = days + 719468;
  // Taking off 146096 first makes the division round down for negative days: day -1 falls in era
  // -1 as its day 146096, not in era 0.
  const std::int64_t era = (from_march_0 >= 0 ? from_march_0 : from_march_0 - 146096) / 146097;
  const std::int64_t day_of_era = from_march_0 - era * 146097;
  // Leap days are taken out before dividing by 365: the last day of an era, 146096, gives 145999 /
  // 365 = year 399, where the plain division would give 400.
  const std::int64_t year_of_era = (day_of_era - day_of_era / 1460 + day_of_era / 36524 - day_of_era / 146096) / 365;
  const std::int64_t day_of_year = day_of_era - (365 * year_of_era + year_of_era / 4 - year_of_era / 100);
  // Five months from March span 153 days. For 1 January 1970 day_of_year is 306, which gives
  // month_from_march 10, month 1 and, further down, day 306 - 306 + 1 = 1.
  const std::int64_t month_from_march = (5 * day_of_year + 2) / 153;
  const std::int64_t month = month_from_march < 10 ? month_from_march + 3 : month_from_march - 9;
  const std::int64_t year = year_of_era + era * 400 + (month <= 2 ? 1 : 0);
  // Tested in 64 bits, before the cast to int below could change the year.
  if (year - 1900 < std::numeric_limits<int>::min() || year - 1900 > std::numeric_limits<int>::max()) return {};
  const bool leap = year % 4 == 0 && (year % 100 != 0 || year % 400 == 0);
  // day_of_year counts from 1 March; January and February come first in tm_yday.
  const std::int64_t yday = month <= 2 ? day_of_year - 306 : day_of_year + 59 + (leap ? 1 : 0);
  std::tm result{};
  result.tm_year = static_cast<int>(year - 1900);
  result.tm_mon = static_cast<int>(month - 1);
  result.tm_mday = static_cast<int>(day_of_year - (153 * month_from_march + 2) / 5 + 1);
  result.tm_hour = static_cast<int>(rest / 3600);
  result.tm_min = static_cast<int>(rest / 60 % 60);
  result.tm_sec = static_cast<int>(rest % 60);
  result.tm_wday = static_cast<int>(((days + 4) % 7 + 7) % 7);  // 1 January 1970 was a Thursday
  result.tm_yday = static_cast<int>(yday);
  return result;
}

void DateMacro(std::string& value, const DateSource& today) {
  const std::tm date = today();
  std::array<char, 128> buffer{};
  // strftime returns 0 when the text does not fit the buffer, and the value then becomes empty.
  const std::size_t n = std::strftime(buffer.data(), buffer.size(), "%x", &date);
  value.assign(buffer.data(), n);
}

void VersionMacro(std::string& value) { value = "1.0"; }

void AppendDefineLine(std::string& text, std::string_view line) {
  if (!text.empty()) text.append("\r\n");
  text.append(line);
}

void DefinesMacro(std::string& value, const OptionSource& options) {
  value.clear();
  if (options.IsChecked(Option::OwnsObjects)) AppendDefineLine(value, "{$DEFINE TVK_OWNSOBJECTS}");
  if (options.IsChecked(Option::UsePointers)) AppendDefineLine(value, "{$DEFINE TVK_USEPOINTERS}");
  if (options.IsChecked(Option::CompareProc)) AppendDefineLine(value, "{$DEFINE TVK_USECOMPAREPROC}");
}

namespace {
// The constructor picks these names by position, so a new order here must be matched there.
constexpr std::array<std::string_view, 3> kBuiltinNames = {"DATE", "VERSION", "DEFINES"};
}  // namespace

bool IsBuiltinMacro(std::string_view name) {
  for (const std::string_view builtin : kBuiltinNames) {
    if (NameMatches(builtin, name)) return true;
  }
  return false;
}

MacroRegistry::MacroRegistry(const MacroTable& table, const OptionSource& options, DateSource today)
    : table_(table), options_(options), today_(std::move(today)) {
  FBuiltinMacros.push_back({std::string(kBuiltinNames[0]), [this](std::string& v) { DateMacro(v, today_); }});
  FBuiltinMacros.push_back({std::string(kBuiltinNames[1]), [](std::string& v) { VersionMacro(v); }});
  FBuiltinMacros.push_back({std::string(kBuiltinNames[2]), [this](std::string& v) { DefinesMacro(v, options_); }});
}

int MacroRegistry::BuiltinIndexOf(std::string_view name) const {
  for (std::size_t i = 0; i < FBuiltinMacros.size(); ++i) {
    if (NameMatches(FBuiltinMacros[i].name, name)) return static_cast<int>(i);
  }
  return -1;
}

std::string MacroRegistry::GetMacroValue(std::string_view name) const {
  // A built-in hides a table row of the same name.
  if (const int builtin = BuiltinIndexOf(name); builtin >= 0) {
    std::string value;
    FBuiltinMacros[static_cast<std::size_t>(builtin)].value(value);
    return value;
  }
  if (std::optional<std::string> value = TableValue(name)) return std::move(*value);
  throw EMacroError(messages::Format(messages::kUnknownMacro, name));
}

std::optional<std::string> MacroRegistry::TableValue(std::string_view name) const {
  const int row = table_.IndexOf(name);
  if (row < 0) return std::nullopt;
  // TrimControl returns a view, so the cell is kept in a variable until the trimmed part has been
  // copied.
  const std::string cell = table_.ValueCell(row);
  return std::string(TrimControl(cell));
}

}  // namespace tarvick
