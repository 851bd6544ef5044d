#include "cli/depfile.hpp"

#include <algorithm>
#include <stdexcept>

#include "cli/cli_messages.hpp"
#include "engine/messages.hpp"
#include "engine/target_path.hpp"
#include "engine/unit_writer.hpp"

namespace tarvick::cli {
namespace {

// `path` as make reads it in a rule, in the target list or among the prerequisites.
std::string Escaped(std::string_view path, bool target) {
  if (path.find_first_of("\r\n") != std::string_view::npos) {
    throw std::runtime_error(tarvick::messages::Format(messages::kDepfileLineBreak, path));
  }
  // Make reads ";" as the start of a recipe and "=" as a variable however they are quoted.
  if (const std::size_t at = path.find_first_of(";="); at != std::string_view::npos) {
    throw std::runtime_error(tarvick::messages::Format(messages::kDepfileUnreadable, {path, path.substr(at, 1)}));
  }
  // Backslashes before the blank or the line end that follows the path would quote it for make
  // and stay as they are for ninja: no escape is read alike by both.
  if (path.ends_with('\\'))
    throw std::runtime_error(tarvick::messages::Format(messages::kDepfileEndsInBackslash, path));
  std::string escaped;
  std::size_t backslashes = 0;
  for (const char c : path) {
#ifdef _WIN32
    // A Windows path holds ":" only after its drive, where make and ninja read it as such.
    const bool colon = false;
#else
    const bool colon = c == ':';
#endif
    // In the target list an unquoted "%" makes a pattern rule; among the prerequisites "\%"
    // would keep its backslash.
    if (c == ' ' || c == '\t' || c == '#' || colon || (target && c == '%')) {
      // Backslashes that come before an escaped character are escaped themselves, so that they
      // are read back as written.
      escaped.append(backslashes, '\\').push_back('\\');
    } else if (c == '$') {
      escaped.push_back('$');
    }
    backslashes = c == '\\' ? backslashes + 1 : 0;
    escaped.push_back(c);
  }
  return escaped;
}

void AppendRule(std::string& text, std::string_view target, const std::vector<std::string>& inputs) {
  text.append(DepfileTarget(target)).append(":");
  for (const std::string& input : inputs) text.append(" ").append(DepfilePath(input));
  text.append("\n");
}

void AddOnce(std::vector<std::string>& list, const std::string& path) {
  if (std::find(list.begin(), list.end(), path) == list.end()) list.push_back(path);
}

}  // namespace

DependencyRule SingleRunDependencies(const CliOptions& options, const std::string& target) {
  DependencyRule rule{target, {}};
  if (options.template_path) rule.inputs.push_back(*options.template_path);
  return rule;
}

std::string DepfilePath(std::string_view path) { return Escaped(path, false); }

std::string DepfileTarget(std::string_view path) { return Escaped(path, true); }

std::string DepfileText(std::string_view depfile_path, const std::vector<DependencyRule>& rules) {
  std::string text;
  std::vector<std::string> inputs;
  std::vector<std::string> main_inputs;
  for (const DependencyRule& rule : rules) {
    AppendRule(text, rule.target, rule.inputs);
    for (const std::string& input : rule.inputs) AddOnce(inputs, input);
    if (!rule.inputs.empty()) AddOnce(main_inputs, rule.inputs.front());
  }
  AppendRule(text, depfile_path, inputs);
  for (const std::string& input : inputs) {
    if (std::find(main_inputs.begin(), main_inputs.end(), input) == main_inputs.end()) {
      text.append(DepfileTarget(input)).append(":\n");
    }
  }
  return text;
}

void WriteDepfile(const std::string& depfile_path, std::string_view text) {
  StagedWriter writer;
  writer.Write(writer.Add(NativeSeparators(depfile_path)), text);
  writer.Commit();
}

}  // namespace tarvick::cli
