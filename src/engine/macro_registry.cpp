#include "engine/macro_registry.hpp"

#include <array>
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

std::tm UtcDate(std::time_t instant) {
  std::tm result{};
#ifdef _WIN32
  gmtime_s(&result, &instant);
#else
  gmtime_r(&instant, &result);
#endif
  return result;
}

void DateMacro(std::string& value, const DateSource& today) {
  const std::tm date = today();
  std::array<char, 128> buffer{};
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

MacroRegistry::MacroRegistry(const MacroTable& table, const OptionSource& options, DateSource today)
    : table_(table), options_(options), today_(std::move(today)) {}

void MacroRegistry::RegisterBuiltinMacros() {
  if (!FBuiltinMacros.empty()) return;
  FBuiltinMacros.push_back({"DATE", [this](std::string& v) { DateMacro(v, today_); }});
  FBuiltinMacros.push_back({"VERSION", [](std::string& v) { VersionMacro(v); }});
  FBuiltinMacros.push_back({"DEFINES", [this](std::string& v) { DefinesMacro(v, options_); }});
}

int MacroRegistry::BuiltinIndexOf(std::string_view name) const {
  for (std::size_t i = 0; i < FBuiltinMacros.size(); ++i) {
    if (NameMatches(FBuiltinMacros[i].name, name)) return static_cast<int>(i);
  }
  return -1;
}

std::string MacroRegistry::GetMacroValue(std::string_view name) const {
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
  const std::string cell = table_.ValueCell(row);
  return std::string(TrimControl(cell));
}

}  // namespace tarvick
