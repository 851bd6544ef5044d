// Reads the input as a template file and checks the lines and the macro discovery against a
// plain re-reading of the file rules, independent of the engine's code.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "engine/detail/bulk_expander.hpp"
#include "engine/macro_descriptions.hpp"
#include "engine/macro_error.hpp"
#include "engine/macro_registry.hpp"
#include "engine/macro_table.hpp"
#include "engine/name_compare.hpp"
#include "engine/scanner.hpp"
#include "engine/template_file.hpp"

namespace {

[[noreturn]] void Fail(const char* what, std::string_view detail = {}) {
  std::fprintf(stderr, "%s: \"%.*s\"\n", what, static_cast<int>(detail.size()), detail.data());
  std::abort();
}

void Check(bool ok, const char* what, std::string_view detail = {}) {
  if (!ok) Fail(what, detail);
}

// The file rules as a state machine fed one byte at a time: CR LF, a lone CR and a lone LF end a
// line, a break at the end adds no line, and NUL ends the template.
std::vector<std::string> ReadLines(std::string_view bytes) {
  enum class State { LineStart, InLine, AfterCr };
  std::vector<std::string> lines;
  std::string current;
  State state = State::LineStart;
  for (const char c : bytes) {
    if (c == '\0') break;
    if (state == State::AfterCr && c == '\n') {
      state = State::LineStart;
      continue;
    }
    if (c == '\r' || c == '\n') {
      lines.push_back(current);
      current.clear();
      state = c == '\r' ? State::AfterCr : State::LineStart;
      continue;
    }
    current.push_back(c);
    state = State::InLine;
  }
  if (state == State::InLine) lines.push_back(current);
  return lines;
}

// The bytes before the first NUL with every break written as LF and a final break dropped.
std::string NormalizedText(std::string_view bytes) {
  std::string text;
  for (std::size_t i = 0; i < bytes.size() && bytes[i] != '\0'; ++i) {
    if (bytes[i] == '\r') {
      text.push_back('\n');
      if (i + 1 < bytes.size() && bytes[i + 1] == '\n') ++i;
    } else {
      text.push_back(bytes[i]);
    }
  }
  if (!text.empty() && text.back() == '\n') text.pop_back();
  return text;
}

// The names of a line read left to right, or the text after the first "<!" without a ">".
struct LineMacros {
  std::vector<std::string> names;
  bool unclosed = false;
  std::string rest;
};

LineMacros ScanLine(const std::string& line) {
  LineMacros result;
  std::size_t i = 0;
  while (i + 1 < line.size()) {
    if (line[i] != '<' || line[i + 1] != '!') {
      ++i;
      continue;
    }
    std::size_t j = i + 2;
    std::string name;
    while (j < line.size() && line[j] != '>') name.push_back(line[j++]);
    if (j == line.size()) {
      result.unclosed = true;
      result.rest = line.substr(i + 2);
      return result;
    }
    result.names.push_back(name);
    i = j + 1;
  }
  return result;
}

// Discovery, expansion and the check that keeps nothing over the file's bytes, on one thread
// and on two, against the same done line by line. The template's own lines serve as values, so
// that values bring '<', '!' and references of their own; small limits keep runaway values quick.
void CheckWholeFile(std::string_view bytes, const std::vector<std::string>& lines) {
  std::string line_error;
  std::vector<std::string> line_macros;
  std::string line_output;
  tarvick::VectorMacroTable table;
  const tarvick::FixedOptions options(true, false, true);
  tarvick::MacroRegistry registry(table, options, [] { return std::tm{}; });
  const tarvick::ExpansionLimits limits{20, 2000};
  tarvick::TemplateScanner scanner(registry, table, limits);
  try {
    scanner.BuildMacroLists(lines);
  } catch (const tarvick::EMacroError& e) {
    line_error = e.what();
  }
  line_macros = scanner.TemplateMacros();
  if (line_error.empty()) {
    for (int row = 0; row < table.RowCount(); ++row) {
      table.SetValueCell(row, lines.empty() ? std::string() : lines[static_cast<std::size_t>(row) % lines.size()]);
    }
    try {
      for (const std::string& line : lines) {
        scanner.ExpandLineInto(line, line_output);
        line_output.append("\r\n");
      }
    } catch (const tarvick::EMacroError& e) {
      line_error = e.what();
    }
  }
  for (const std::size_t parallel_from : {~std::size_t{0}, std::size_t{0}}) {
    tarvick::VectorMacroTable file_table;
    tarvick::MacroRegistry file_registry(file_table, options, [] { return std::tm{}; });
    tarvick::TemplateScanner file_scanner(file_registry, file_table, limits);
    file_scanner.SetParallelFrom(parallel_from);
    std::string error;
    std::string output;
    try {
      file_scanner.BuildMacroLists(tarvick::TemplateLines(bytes));
    } catch (const tarvick::EMacroError& e) {
      error = e.what();
    }
    Check(file_scanner.TemplateMacros() == line_macros, "names found in the bytes differ");
    if (error.empty()) {
      for (int row = 0; row < file_table.RowCount(); ++row) {
        file_table.SetValueCell(row, table.ValueCell(row));
      }
      // The pass that keeps nothing finds the error that expanding meets first, or none.
      std::string checked;
      try {
        tarvick::CheckTemplateBytes(file_scanner, bytes);
      } catch (const tarvick::EMacroError& e) {
        checked = e.what();
      }
      Check(checked == line_error, "check over the bytes differs", checked);
      try {
        tarvick::ExpandTemplateBytes(file_scanner, bytes, 16, [&](std::string_view piece) { output.append(piece); });
      } catch (const tarvick::EMacroError& e) {
        error = e.what();
      }
    }
    Check(error == line_error, "error over the bytes differs", error);
    if (error.empty()) {
      Check(output == line_output, "expansion of the bytes differs", output);
    } else {
      Check(line_output.compare(0, output.size(), output) == 0, "output before an error differs", output);
    }
  }
}

// The header's macro descriptions: the same from the bytes as from the lines, and each one a
// name without blanks and a text of lines without line breaks, NUL or trailing blanks.
void CheckDescriptions(std::string_view bytes, const std::vector<std::string>& lines) {
  const std::vector<tarvick::MacroDescription> entries = tarvick::ReadMacroDescriptions(tarvick::TemplateLines(bytes));
  const std::vector<tarvick::MacroDescription> held = tarvick::ReadMacroDescriptions(lines);
  Check(entries.size() == held.size(), "descriptions of the bytes and the lines differ");
  for (std::size_t i = 0; i < entries.size(); ++i) {
    const tarvick::MacroDescription& entry = entries[i];
    Check(entry.name == held[i].name && entry.text == held[i].text, "description differs", entry.name);
    Check(!entry.name.empty() && entry.name.find_first_of(" \t") == std::string::npos, "name with a blank", entry.name);
    Check(entry.text.find_first_of(std::string_view("\r\0", 2)) == std::string::npos, "text holds CR or NUL",
          entry.text);
    Check(!entry.text.starts_with('\n'), "text starts with a blank line", entry.text);
    std::size_t start = 0;
    while (start <= entry.text.size()) {
      const std::size_t end = std::min(entry.text.find('\n', start), entry.text.size());
      if (end > start) {
        const char last = entry.text[end - 1];
        Check(last != ' ' && last != '\t', "text line ends in a blank", entry.text);
      }
      start = end + 1;
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const std::vector<std::string> lines = tarvick::ParseTemplate(bytes);

  for (const std::string& line : lines) {
    Check(line.find_first_of(std::string_view("\r\n\0", 3)) == std::string::npos, "line holds CR, LF or NUL", line);
  }
  Check(lines == ReadLines(bytes), "lines differ from the file rules");
  std::string joined;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (i > 0) joined.push_back('\n');
    joined.append(lines[i]);
  }
  Check(joined == NormalizedText(bytes), "joined lines differ from the text", joined);

  tarvick::VectorMacroTable table;
  const tarvick::FixedOptions options;
  tarvick::MacroRegistry registry(table, options);
  tarvick::TemplateScanner scanner(registry, table);
  std::vector<std::string> expected;
  for (const std::string& line : lines) {
    const LineMacros found = ScanLine(line);
    std::string error;
    try {
      scanner.CollectMacros(line);
    } catch (const tarvick::EMacroError& e) {
      error = e.what();
    }
    const std::size_t known_before = expected.size();
    for (const std::string& name : found.names) {
      if (registry.BuiltinIndexOf(name) >= 0) continue;
      bool known = false;
      for (const std::string& seen : expected) known = known || tarvick::NameMatches(seen, name);
      if (!known) expected.push_back(name);
    }
    if (found.unclosed) {
      Check(error == "Macro delimiter \">\" not found in line " + found.rest + ".", "wrong delimiter error", error);
    } else {
      Check(error.empty(), "error on a well-formed line", error);
    }
    Check(scanner.TemplateMacros() == expected, "collected names differ", line);
    // Names new in this line are written in it as references.
    for (std::size_t i = known_before; i < expected.size(); ++i) {
      const std::string& name = scanner.TemplateMacros()[i];
      Check(line.find("<!" + name + ">") != std::string::npos, "collected name not written as a reference", name);
    }
    if (!error.empty()) break;
  }
  CheckWholeFile(bytes, lines);
  CheckDescriptions(bytes, lines);
  return 0;
}
