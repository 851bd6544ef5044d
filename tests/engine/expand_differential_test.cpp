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
  std::uniform_int_distribution<std::size_t> pick(0, alphabet.size() - 1);
  std::string text(length(rng), ' ');
  for (char& c : text) c = alphabet[pick(rng)];
  return text;
}

// Names over the same alphabet as the lines, so that references in lines and values hit
// table rows, miss them, nest, and run into each other's delimiters.
TEST(ExpandMacros, AgreesWithLiteralAlgorithmOnRandomInput) {
  constexpr std::string_view kAlphabet = "<<!!>AB";
  const ExpansionLimits limits{50, 400};
  std::mt19937 rng(20261215);
  int errors = 0;
  int successes = 0;
  for (int round = 0; round < 3000; ++round) {
    VectorMacroTable table(4);
    const char* names[] = {"A", "B", "", "AB"};
    for (int row = 0; row < 4; ++row) {
      table.SetNameCell(row, names[row]);
      table.SetValueCell(row, RandomText(rng, kAlphabet, 5));
    }
    FixedOptions options;
    MacroRegistry registry(table, options, [] { return std::tm{}; });
    registry.RegisterBuiltinMacros();
    TemplateScanner scanner(registry, table, limits);
    for (int i = 0; i < 20; ++i) {
      const std::string line = RandomText(rng, kAlphabet, 24);
      const Outcome fast = Capture(line, [&](std::string& l) { scanner.ExpandMacros(l); });
      const Outcome literal = Capture(line, [&](std::string& l) { testing::LiteralExpandMacros(l, registry, limits); });
      ASSERT_EQ(fast, literal) << "line \"" << line << "\" values \"" << table.ValueCell(0) << "\" \""
                               << table.ValueCell(1) << "\" \"" << table.ValueCell(2) << "\" \""
                               << table.ValueCell(3) << "\"";
      (fast.error.empty() ? successes : errors) += 1;
    }
  }
  // Both kinds of outcome must be well represented for the comparison to mean anything.
  EXPECT_GT(errors, 5000);
  EXPECT_GT(successes, 5000);
}

}  // namespace
}  // namespace tarvick
