// Expands a line with the fast expander and with the literal line-rescanning algorithm, and
// requires the same text, or the same error with the same message and the same partly expanded
// line. Lines, macro names, values, options and limits all come from the input.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>
#include <string_view>
#include <vector>

#include "engine/macro_error.hpp"
#include "engine/macro_registry.hpp"
#include "engine/macro_table.hpp"
#include "engine/scanner.hpp"
#include "engine_fixture.hpp"
#include "literal_expander.hpp"

namespace {

using tarvick::EMacroError;
using tarvick::ExpansionLimits;

struct Outcome {
  std::string line;
  std::string error;
  bool failed = false;
};

[[noreturn]] void Fail(const char* what, std::string_view line, const Outcome& fast, const Outcome& literal) {
  std::fprintf(
      stderr,
      "%s\nline: \"%.*s\"\nfast:    failed=%d error=\"%s\" line=\"%s\"\nliteral: failed=%d error=\"%s\" line=\"%s\"\n",
      what, static_cast<int>(line.size()), line.data(), fast.failed, fast.error.c_str(), fast.line.c_str(),
      literal.failed, literal.error.c_str(), literal.line.c_str());
  std::abort();
}

// Splits `text` at every 0x00 byte; the first field is the line, then names and values alternate.
std::vector<std::string_view> Fields(std::string_view text) {
  std::vector<std::string_view> fields;
  for (;;) {
    const std::size_t stop = text.find('\0');
    fields.push_back(text.substr(0, stop));
    if (stop == std::string_view::npos) return fields;
    text.remove_prefix(stop + 1);
  }
}

template <typename Expand>
Outcome Capture(std::string line, Expand expand) {
  Outcome outcome;
  try {
    expand(line);
  } catch (const EMacroError& e) {
    outcome.failed = true;
    outcome.error = e.what();
  }
  outcome.line = std::move(line);
  return outcome;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  // Two control bytes: small limits, so that runaway values reach them after a few steps and
  // the quadratic algorithm stays quick; and the three options of DEFINES.
  ExpansionLimits limits;
  limits.max_replacements = data[0] & 0x1f;
  limits.max_line_length = static_cast<std::size_t>(data[1] & 0x3f) * 8;
  const tarvick::FixedOptions options((data[0] & 0x20) != 0, (data[0] & 0x40) != 0, (data[0] & 0x80) != 0);
  const std::vector<std::string_view> fields =
      Fields(std::string_view(reinterpret_cast<const char*>(data) + 2, size - 2));

  const int rows = static_cast<int>((fields.size() - 1) / 2);
  tarvick::VectorMacroTable table(rows);
  for (int row = 0; row < rows; ++row) {
    table.SetNameCell(row, fields[static_cast<std::size_t>(2 * row + 1)]);
    table.SetValueCell(row, fields[static_cast<std::size_t>(2 * row + 2)]);
  }
  tarvick::MacroRegistry registry(table, options, tarvick::testing::FixedDate);
  tarvick::TemplateScanner scanner(registry, table, limits);

  const std::string_view line = fields[0];
  const Outcome fast = Capture(std::string(line), [&](std::string& l) { scanner.ExpandMacros(l); });
  const Outcome literal =
      Capture(std::string(line), [&](std::string& l) { tarvick::testing::LiteralExpandMacros(l, registry, limits); });
  if (fast.failed != literal.failed || fast.error != literal.error || fast.line != literal.line) {
    Fail("ExpandMacros and the literal algorithm differ", line, fast, literal);
  }

  // The writer's path appends to a buffer that already holds earlier lines.
  std::string out = "before\r\n";
  Outcome into;
  try {
    scanner.ExpandLineInto(line, out);
  } catch (const EMacroError& e) {
    into.failed = true;
    into.error = e.what();
  }
  into.line = into.failed ? fast.line : out.substr(8);
  if (into.failed != fast.failed || into.error != fast.error || into.line != fast.line ||
      out.compare(0, 8, "before\r\n") != 0) {
    Fail("ExpandLineInto and ExpandMacros differ", line, into, fast);
  }
  return 0;
}
