#include <filesystem>
#include <system_error>

#include "engine/generate.hpp"
#include "engine/macro_error.hpp"
#include "engine/messages.hpp"
#include "engine/target_path.hpp"
#include "ui/mainform.hpp"
#include "ui/qt_text.hpp"

namespace tarvick {
namespace {

// Where the directory choice starts when a directory of this name exists.
constexpr std::string_view kPreferredStartDirectory = "D:\\Daten\\Projects\\D32";

}  // namespace

// The order is fixed: blank values, directory, unit name, overwrite question, writing. What
// a step has done stays when a later one stops the command (a directory the chooser made).
void TTarvickMainform::Generate() {
  CheckUndefinedMacros();

  std::error_code error;
  const std::string preferred(kPreferredStartDirectory);
  const std::string start = std::filesystem::is_directory(preferred, error) ? preferred : std::string();
  const std::optional<std::string> directory = environment_.choose_directory(start);
  if (!directory) return;

  const std::string unit_name = generation_->UnitName();
  const std::string target = CheckedTargetPath(*directory, unit_name);
  if (TargetFileExists(target) && !Confirm(ToQString(messages::Format(messages::kFileExists, target)))) return;
  GenerateUnit(target);
}

void TTarvickMainform::CheckUndefinedMacros() {
  const std::vector<std::string> blanks = generation_->BlankMacros();
  if (blanks.empty()) return;
  if (!Confirm(ToQString(UndefinedMacrosQuestion(blanks)))) throw EAbort();
}

void TTarvickMainform::GenerateUnit(const std::string& target_path) {
  generation_->Write(UnitTemplate->Lines(), target_path,
                     [this](const std::string& report) { Inform(ToQString(report)); });
}

}  // namespace tarvick
