// Writes a dependency file for arbitrary file names and reads it back by GNU make's rules for a
// rule's target and prerequisite lists: every name must come back as it was, in its rule, or the
// writer must refuse a name that no rule can hold, with a message that says so.
//
// The input is the dependency file's name (up to a NUL byte), then rules separated by 0x01
// bytes; within a rule, the target and then its inputs, separated by NUL bytes.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "cli/depfile.hpp"

namespace {

using tarvick::cli::DependencyRule;

[[noreturn]] void Fail(const char* what, std::string_view detail = {}) {
  std::fprintf(stderr, "%s: \"%.*s\"\n", what, static_cast<int>(detail.size()), detail.data());
  std::abort();
}

std::vector<std::string> Split(std::string_view text, char separator) {
  std::vector<std::string> fields;
  for (;;) {
    const std::size_t stop = text.find(separator);
    fields.emplace_back(text.substr(0, stop));
    if (stop == std::string_view::npos) return fields;
    text.remove_prefix(stop + 1);
  }
}

/// One rule as make reads it.
struct MakeRule {
  std::vector<std::string> targets;
  std::vector<std::string> prerequisites;

  bool operator==(const MakeRule&) const = default;
};

// Make's reading of a makefile made of plain rules without recipes. A backslash-newline joins
// two lines with a blank. A run of N backslashes before a blank, a tab, "#" or ":" (and, in the
// target list, "%") stands for N/2 backslashes, and the character is quoted when N is odd;
// backslashes before anything else are plain. "$$" is "$". An unquoted "#" starts a comment, an
// unquoted ":" ends the target list. Make reads anything else as more than a plain rule: a second
// ":" (a static pattern rule or "::"), ";" (a recipe), "=" (a variable), a "%" in a target (a
// pattern rule), another "$" (a variable reference), a line without ":" or a line starting with a
// tab. Wildcards, "~" and "archive(member)" are expanded only against existing files and are
// read here as written.
class MakeReader {
 public:
  std::optional<std::vector<MakeRule>> Read(std::string_view text) {
    std::vector<MakeRule> rules;
    std::string logical;
    for (const std::string& physical : Split(text, '\n')) {
      std::size_t backslashes = 0;
      while (backslashes < physical.size() && physical[physical.size() - 1 - backslashes] == '\\') ++backslashes;
      if (backslashes % 2 == 1) {
        logical.append(physical, 0, physical.size() - 1).push_back(' ');
        continue;
      }
      logical.append(physical);
      if (!Line(logical, rules)) return std::nullopt;
      logical.clear();
    }
    return rules;
  }

  /// Why the last Read gave nothing.
  const std::string& why() const { return why_; }

 private:
  bool Refuse(std::string why) {
    why_ = std::move(why);
    return false;
  }

  bool Line(std::string_view line, std::vector<MakeRule>& rules) {
    if (line.find_first_not_of(" \t") == std::string_view::npos) return true;
    if (line.front() == '\t') return Refuse("a recipe line");
    MakeRule rule;
    bool in_targets = true;
    std::string word;
    bool has_word = false;
    const auto end_word = [&] {
      if (has_word) (in_targets ? rule.targets : rule.prerequisites).push_back(word);
      word.clear();
      has_word = false;
    };
    std::size_t i = 0;
    while (i < line.size()) {
      char c = line[i];
      if (c == '\\') {
        std::size_t run = 0;
        while (i + run < line.size() && line[i + run] == '\\') ++run;
        const char next = i + run < line.size() ? line[i + run] : '\0';
        const bool special = next == ' ' || next == '\t' || next == '#' || next == ':' || (in_targets && next == '%');
        if (!special) {
          word.append(run, '\\');
          has_word = true;
          i += run;
          continue;
        }
        word.append(run / 2, '\\');
        has_word = has_word || run >= 2;
        i += run;
        if (run % 2 == 1) {
          word.push_back(next);
          has_word = true;
          ++i;
          continue;
        }
        c = next;
      }
      if (c == '#') break;
      if (c == ' ' || c == '\t') {
        end_word();
      } else if (c == ':') {
        if (!in_targets) return Refuse("a second ':'");
        end_word();
        in_targets = false;
        if (i + 1 < line.size() && line[i + 1] == ':') return Refuse("'::'");
      } else if (c == ';') {
        return Refuse("a recipe after ';'");
      } else if (c == '=') {
        return Refuse("a variable assignment");
      } else if (c == '$') {
        if (i + 1 >= line.size() || line[i + 1] != '$') return Refuse("a variable reference");
        word.push_back('$');
        has_word = true;
        ++i;
      } else if (c == '%' && in_targets) {
        return Refuse("a pattern rule");
      } else {
        word.push_back(c);
        has_word = true;
      }
      ++i;
    }
    end_word();
    if (in_targets) return Refuse("a line without ':'");
    if (rule.targets.empty()) return Refuse("a rule without a target");
    rules.push_back(std::move(rule));
    return true;
  }

  std::string why_;
};

// The rules that the dependency file must give: each rule as it is, the dependency file with
// every input once, and an empty rule for each input that is no rule's first input.
std::vector<MakeRule> ExpectedRules(const std::string& depfile, const std::vector<DependencyRule>& rules) {
  std::vector<MakeRule> expected;
  std::vector<std::string> inputs;
  std::vector<std::string> first_inputs;
  const auto contains = [](const std::vector<std::string>& list, const std::string& name) {
    for (const std::string& entry : list) {
      if (entry == name) return true;
    }
    return false;
  };
  for (const DependencyRule& rule : rules) {
    expected.push_back({{rule.target}, rule.inputs});
    for (const std::string& input : rule.inputs) {
      if (!contains(inputs, input)) inputs.push_back(input);
    }
    if (!rule.inputs.empty() && !contains(first_inputs, rule.inputs.front()))
      first_inputs.push_back(rule.inputs.front());
  }
  expected.push_back({{depfile}, inputs});
  for (const std::string& input : inputs) {
    if (!contains(first_inputs, input)) expected.push_back({{input}, {}});
  }
  return expected;
}

// A name that no rule can hold, and so the writer must refuse: a line break, ";" or "=", which
// make reads as a recipe or a variable however they are quoted, or backslashes at its end, which
// make and ninja read differently before the blank or the line end that follows them.
bool Unnameable(std::string_view name) {
  return name.find_first_of("\r\n;=") != std::string_view::npos || name.ends_with('\\');
}

std::string Show(const std::vector<MakeRule>& rules) {
  std::string text;
  for (const MakeRule& rule : rules) {
    for (const std::string& target : rule.targets) text.append("[").append(target).append("]");
    text.append(" <-");
    for (const std::string& prerequisite : rule.prerequisites) text.append(" [").append(prerequisite).append("]");
    text.append("\n");
  }
  return text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::vector<std::string> groups = Split(std::string_view(reinterpret_cast<const char*>(data), size), '\x01');
  // No path holds a NUL byte.
  const std::string depfile = Split(groups.front(), '\0').front();
  if (depfile.empty()) return 0;
  std::vector<DependencyRule> rules;
  std::vector<std::string> names = {depfile};
  for (std::size_t g = 1; g < groups.size(); ++g) {
    std::vector<std::string> fields = Split(groups[g], '\0');
    if (fields.front().empty()) return 0;
    DependencyRule rule{fields.front(), {}};
    for (std::size_t f = 1; f < fields.size(); ++f) {
      if (!fields[f].empty()) rule.inputs.push_back(fields[f]);
    }
    names.push_back(rule.target);
    names.insert(names.end(), rule.inputs.begin(), rule.inputs.end());
    rules.push_back(std::move(rule));
  }

  bool any_unnameable = false;
  for (const std::string& name : names) any_unnameable = any_unnameable || Unnameable(name);

  std::string text;
  try {
    text = tarvick::cli::DepfileText(depfile, rules);
  } catch (const std::runtime_error& e) {
    // The message names the path it refuses.
    const std::string message = e.what();
    bool named = false;
    for (const std::string& name : names) {
      named = named || (Unnameable(name) && message.starts_with("Cannot name " + name + " in a dependency file: "));
    }
    if (!named) Fail("the writer refuses a name that a rule can hold", message);
    return 0;
  }
  if (any_unnameable) Fail("the writer wrote a name that no rule can hold", text);

  MakeReader reader;
  const std::optional<std::vector<MakeRule>> read = reader.Read(text);
  if (!read) Fail(("make reads more than plain rules: " + reader.why()).c_str(), text);
  const std::vector<MakeRule> expected = ExpectedRules(depfile, rules);
  if (*read != expected)
    Fail("make reads other names", text + "read:\n" + Show(*read) + "expected:\n" + Show(expected));
  return 0;
}
