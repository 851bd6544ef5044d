/*
 * Checks the scanner's two expansion entry points, ExpandMacros and ExpandLineInto, against
 * LiteralExpandMacros, which serves as the reference. Every round fills a four-row table with
 * random values, then runs ten random lines through all three under the same limits. Capture turns
 * each run into an Outcome, so a thrown error is compared like a result. The random engine is
 * shared by all cases, so a change to one case alters the inputs of those after it.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "engine/macro_error.hpp"
#include "engine/macro_registry.hpp"
#include "engine/scanner.hpp"
#include "literal_expander.hpp"

namespace tarvick {
namespace {

struct Outcome {
  std::string line;
  std::string error;  // empty when the expansion succeeded
  bool operator==(const Outcome&) const = default;
};

void PrintTo(const Outcome& o, std::ostream* os) { *os << "line=\"" << o.line << "\" error=\"" << o.error << "\""; }

// Takes its own copy of the line, so every run starts from the same input. After an EMacroError
// the result holds whatever text the expansion had left in that copy; any other exception escapes
// and fails the test.
template <typename Expand>
Outcome Capture(std::string line, Expand expand) {
  try {
    expand(line);
    return {line, ""};
  } catch (const EMacroError& e) {
    return {line, e.what()};
  }
}

std::string RandomText(std::mt19937& rng, std::string_view alphabet, std::size_t max_length) {
  std::uniform_int_distribution<std::size_t> length(0, max_length);
  // The upper bound is inclusive, hence the -1; an empty alphabet would wrap it round to a huge
  // index.
  std::uniform_int_distribution<std::size_t> pick(0, alphabet.size() - 1);
  std::string text(length(rng), ' ');
  for (char& c : text) c = alphabet[pick(rng)];
  return text;
}

struct DifferentialCase {
  const char* name;
  ExpansionLimits limits;
  std::size_t max_value;
  std::size_t max_line;
};

// Names over the same alphabet as the lines, so that references in lines and values hit
// table rows, miss them, nest, run into each other's delimiters and, with tight limits,
// run away.
TEST(ExpandMacros, AgreesWithLiteralAlgorithmOnRandomInput) {
  constexpr std::string_view kAlphabet = "<<!!>AB";
  const DifferentialCase cases[] = {
      {"short values", {50, 400}, 5, 24},
      {"runaway values under tight limits", {5, 60}, 12, 16},
      {"long lines", {200, 4000}, 4, 300},
  };
  // The fixed seed makes a failure repeatable, though the standard leaves the distributions'
  // algorithm open, so another standard library may draw other lines.
  std::mt19937 rng(20261215);
  for (const DifferentialCase& c : cases) {
    SCOPED_TRACE(c.name);
    int errors = 0;
    int successes = 0;
    for (int round = 0; round < 2000; ++round) {
      VectorMacroTable table(4);
      const char* names[] = {"A", "B", "", "AB"};
      for (int row = 0; row < 4; ++row) {
        table.SetNameCell(row, names[row]);
        table.SetValueCell(row, RandomText(rng, kAlphabet, c.max_value));
      }
      FixedOptions options;
      MacroRegistry registry(table, options, [] { return std::tm{}; });
      TemplateScanner scanner(registry, table, c.limits);
      for (int i = 0; i < 10; ++i) {
        const std::string line = RandomText(rng, kAlphabet, c.max_line);
        const Outcome fast = Capture(line, [&](std::string& l) { scanner.ExpandMacros(l); });
        const Outcome literal =
            Capture(line, [&](std::string& l) { testing::LiteralExpandMacros(l, registry, c.limits); });
        // The writer's way: appended to earlier output.
        const Outcome appended = Capture(line, [&](std::string& l) {
          // The prefix is 8 characters long and ends in "<" on purpose: a line starting "!A>" must
          // not join it to form the reference "<!A>".
          std::string out = "earlier<";
          scanner.ExpandLineInto(l, out);
          l = out.substr(8);
        });
        EXPECT_EQ(appended.error, literal.error) << "line \"" << line << "\"";
        // When ExpandLineInto throws, the assignment to l is never reached and appended.line is
        // still the input, so only the errors can be compared then.
        if (literal.error.empty()) {
          EXPECT_EQ(appended.line, literal.line) << "line \"" << line << "\"";
        }
        ASSERT_EQ(fast, literal) << "line \"" << line << "\" values \"" << table.ValueCell(0) << "\" \""
                                 << table.ValueCell(1) << "\" \"" << table.ValueCell(2) << "\" \"" << table.ValueCell(3)
                                 << "\"";
        (fast.error.empty() ? successes : errors) += 1;
      }
    }
    // Both kinds of outcome must be well represented for the comparison to mean anything.
    EXPECT_GT(errors, 500);
    EXPECT_GT(successes, 500);
  }
}

}  // namespace
}  // namespace tarvick
