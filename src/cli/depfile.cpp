#include "cli/depfile.hpp"

#include <algorithm>
#include <stdexcept>

#include "cli/cli_messages.hpp"
#include "engine/messages.hpp"
#include "engine/target_path.hpp"
#include "engine/unit_writer.hpp"

namespace tarvick::cli {
namespace {

void AppendRule(std::string& text, std::string_view target, const std::vector<std::string>& inputs) {
  text.append(DepfilePath(target)).append(":");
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

std::string DepfilePath(std::string_view path) {
  if (path.find_first_of("\r\n") != std::string_view::npos) {
    throw std::runtime_error(tarvick::messages::Format(messages::kDepfileLineBreak, path));
  }
  std::string escaped;
  std::size_t backslashes = 0;
  for (const char c : path) {
    if (c == ' ' || c == '\t' || c == '#') {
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
      text.append(DepfilePath(input)).append(":\n");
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
