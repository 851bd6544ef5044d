#include "engine/detail/bulk_expander.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "engine/macro_error.hpp"
#include "engine/template_file.hpp"
#include "engine_fixture.hpp"

namespace tarvick {
namespace {

using ::testing::StartsWith;
using ::testing::StrEq;
using ::testing::ThrowsMessage;

struct Outcome {
  std::string bytes;                   // everything passed on; on an error, only what came before it
  std::string error;                   // empty when the expansion succeeded
  std::vector<std::size_t> line_ends;  // line by line: where each line's output ends in `bytes`
};

// The whole-buffer way, with the pieces it passes on joined.
Outcome ExpandWhole(const TemplateScanner& scanner, std::string_view bytes, std::size_t piece_size) {
  Outcome outcome;
  try {
    // Pieces appended before a throw stay in the outcome, which lets callers check what was passed
    // on ahead of an error.
    ExpandTemplateBytes(scanner, bytes, piece_size, [&](std::string_view piece) { outcome.bytes.append(piece); });
  } catch (const EMacroError& e) {
    outcome.error = e.what();
  }
  return outcome;
}

// The error that the check finds in `bytes`, or empty.
std::string CheckWhole(const TemplateScanner& scanner, std::string_view bytes) {
  try {
    CheckTemplateBytes(scanner, bytes);
  } catch (const EMacroError& e) {
    return e.what();
  }
  return {};
}

// The line-by-line way: split, expand each line, CR LF after each.
Outcome ExpandByLines(const TemplateScanner& scanner, std::string_view bytes) {
  Outcome outcome;
  for (const std::string& line : ParseTemplate(bytes)) {
    try {
      // A fresh string for each line, so the partial output of a line that throws never reaches
      // `bytes`.
      std::string out;
      scanner.ExpandLineInto(line, out);
      outcome.bytes += out + "\r\n";
      outcome.line_ends.push_back(outcome.bytes.size());
    } catch (const EMacroError& e) {
      outcome.error = e.what();
      // Stops at the first failing line, since the whole-buffer way reports one error too.
      break;
    }
  }
  return outcome;
}

// `choices` must not be empty, as size() - 1 would wrap around.
std::string Pick(std::mt19937& rng, const std::vector<std::string>& choices) {
  return choices[std::uniform_int_distribution<std::size_t>(0, choices.size() - 1)(rng)];
}

// Templates from pieces that make references, near misses, every kind of line break and
// filler long enough to carry lines and names across 64-byte blocks.
std::string RandomTemplate(std::mt19937& rng, std::size_t tokens, bool with_nul) {
  // Repeated entries are weights: CR LF is 3 of the 24 tokens, so lines stay short enough to be
  // many. Q gets no table row in the tests here, so a reference to it is an error.
  static const std::vector<std::string> kTokens = {"<!", "<!", ">",       "<",       "!",    "A",     "B",     "a",
                                                   "AB", "Q",  "VERSION", "defines", " ",    "\r\n",  "\r\n",  "\r\n",
                                                   "\r", "\n", "\n\r",    "<!A>",    "<!B>", "<!AB>", "<<!A>", "<!A>!"};
  std::string text;
  const std::size_t count = std::uniform_int_distribution<std::size_t>(0, tokens)(rng);
  for (std::size_t i = 0; i < count; ++i) {
    // About one token in ten is filler of 1 to 90 characters.
    if (std::uniform_int_distribution<int>(0, 9)(rng) == 0) {
      text.append(std::uniform_int_distribution<std::size_t>(1, 90)(rng), 'x');
    } else {
      text += Pick(rng, kTokens);
    }
  }
  if (with_nul && !text.empty()) {
    // The position may equal size(), which puts the NUL at the very end.
    text.insert(std::uniform_int_distribution<std::size_t>(0, text.size())(rng), 1, '\0');
  }
  return text;
}

// `max_length` counts pieces, not characters: the three pieces CR LF, "<!A>" and "x" make a value
// of 7. Pieces can also join up into references, and a value may refer to its own macro, which
// leaves the limits to end the expansion.
std::string RandomValue(std::mt19937& rng, std::size_t max_length) {
  static const std::vector<std::string> kPieces = {"<", "!",    ">",  "A",    "B",
                                                   "x", "\r\n", "\n", "<!A>", "yyyyyyyyyyyyyyyy"};
  std::string value;
  const std::size_t count = std::uniform_int_distribution<std::size_t>(0, max_length)(rng);
  for (std::size_t i = 0; i < count; ++i) value += Pick(rng, kPieces);
  return value;
}

// Line breaks and NUL written out, so that a failing case can be read and pasted.
std::string Escaped(std::string_view text) {
  std::string shown;
  for (const char c : text) {
    if (c == '\r') {
      shown += "\\r";
    } else if (c == '\n') {
      shown += "\\n";
    } else if (c == '\0') {
      shown += "\\0";
    } else {
      shown += c;
    }
  }
  return shown;
}

// One setup for the random comparison; empty braces for `limits` keep the defaults of
// ExpansionLimits.
struct BulkCase {
  const char* name;
  ExpansionLimits limits;
  std::size_t max_value_pieces;
  // At 1 a piece is passed on at every line; at 1 << 20 these small templates come out in one.
  std::size_t piece_size;
  bool plain_values;  // values without '<', so that most references take the direct way
  bool two_threads;   // the template cut in two however small it is
};

TEST(ExpandTemplateBytes, AgreesWithLineByLineExpansionOnRandomTemplates) {
  const BulkCase cases[] = {
      {"plain values, one piece", {}, 3, std::size_t{1} << 20, true, false},
      {"plain values, a piece at every line", {}, 3, 1, true, false},
      {"any values", {50, 4000}, 3, 64, false, false},
      {"tight length bound", {20, 40}, 6, 16, true, false},
      {"tight bounds, any values", {4, 30}, 4, 1, false, false},
      {"two threads, plain values", {}, 3, std::size_t{1} << 20, true, true},
      {"two threads, any values", {50, 4000}, 3, 1, false, true},
      {"two threads, tight length bound", {20, 40}, 6, 16, true, true},
  };
  std::mt19937 rng(15122026);
  for (const BulkCase& c : cases) {
    SCOPED_TRACE(c.name);
    int errors = 0;
    int successes = 0;
    for (int round = 0; round < 1500; ++round) {
      testing::Engine engine(c.limits);
      if (c.two_threads) engine.scanner.SetParallelFrom(0);
      engine.options = FixedOptions(round % 2 == 0, true, false);
      std::string values[3];
      for (std::string& value : values) {
        do {
          value = RandomValue(rng, c.max_value_pieces);
        } while (c.plain_values && value.find('<') != std::string::npos);
      }
      engine.SetRows({{"A", values[0]}, {"B", values[1]}, {"AB", values[2]}});
      const std::string bytes = RandomTemplate(rng, 60, round % 10 == 0);
      // The other thread knows the values of the template's macros as discovered.
      try {
        engine.scanner.BuildMacroLists(TemplateLines(std::string_view(bytes)));
      } catch (const EMacroError&) {
      }
      engine.SetRows({{"A", values[0]}, {"B", values[1]}, {"AB", values[2]}});
      const Outcome whole = ExpandWhole(engine.scanner, bytes, c.piece_size);
      const Outcome lines = ExpandByLines(engine.scanner, bytes);
      const auto shown = [&] {
        std::string s = "template \"" + Escaped(bytes) + "\" values";
        for (const std::string& v : values) s += " \"" + Escaped(v) + "\"";
        return s;
      };
      ASSERT_EQ(whole.error, lines.error) << shown();
      // The check that keeps nothing finds the same first error, or none.
      ASSERT_EQ(CheckWhole(engine.scanner, bytes), lines.error) << shown();
      if (lines.error.empty()) {
        ASSERT_EQ(whole.bytes, lines.bytes) << shown();
        ++successes;
      } else {
        // Only whole lines that expanded come out before an error.
        ASSERT_THAT(lines.bytes, StartsWith(whole.bytes)) << shown();
        ASSERT_TRUE(whole.bytes.empty() || std::ranges::count(lines.line_ends, whole.bytes.size()) == 1) << shown();
        ++errors;
      }
    }
    EXPECT_GT(successes, 200);
    EXPECT_GT(errors, 100);
  }
}

// Discovery over a file's bytes, on one thread or two, finds what discovery line by line finds.
TEST(BuildMacroLists, FileBytesAgreeWithLines) {
  std::mt19937 rng(20261216);
  int errors = 0;
  for (int round = 0; round < 3000; ++round) {
    const std::string bytes = RandomTemplate(rng, 60, round % 10 == 0);
    // Index 0 is discovery by lines, 1 over the bytes, and 2 over the bytes with the parallel
    // threshold at zero.
    std::vector<std::string> found[3];
    std::string error[3];
    for (int way = 0; way < 3; ++way) {
      // A new engine for each way, so nothing discovered by one can show up in the next.
      testing::Engine engine;
      if (way == 2) engine.scanner.SetParallelFrom(0);
      const std::vector<std::string> lines = ParseTemplate(bytes);
      try {
        if (way == 0) {
          engine.scanner.BuildMacroLists(lines);
        } else {
          engine.scanner.BuildMacroLists(TemplateLines(std::string_view(bytes)));
        }
      } catch (const EMacroError& e) {
        error[way] = e.what();
      }
      // Read after an error as well, so the macros found before the failure must also agree.
      found[way] = engine.scanner.TemplateMacros();
    }
    ASSERT_EQ(error[1], error[0]) << Escaped(bytes);
    ASSERT_EQ(error[2], error[0]) << Escaped(bytes);
    ASSERT_EQ(found[1], found[0]) << Escaped(bytes);
    ASSERT_EQ(found[2], found[0]) << Escaped(bytes);
    errors += !error[0].empty();
  }
  EXPECT_GT(errors, 300);
  EXPECT_LT(errors, 2700);
}

// Each line comes out ended by CR LF, even the last one without a break, while an empty template
// gives nothing. In the block cases 63 filler bytes put the CR at offset 63, the last of the first
// 64, and a following LF at offset 64.
TEST(ExpandTemplateBytes, LineBreaksAndTheEnd) {
  struct Case {
    const char* name;
    std::string bytes;
    std::string expected;
  } cases[] = {
      {"nothing", "", ""},
      {"CR LF kept", "a<!A>b\r\nc\r\n", "a1b\r\nc\r\n"},
      {"lone LF and lone CR become CR LF", "a\nb\rc", "a\r\nb\r\nc\r\n"},
      {"LF CR is two breaks", "<!A>\n\r<!A>", "1\r\n\r\n1\r\n"},
      {"no break at the end", "<!A>\r\n<!A>", "1\r\n1\r\n"},
      {"NUL ends the template", "<!A>\r\nb\0<!Q>\r\n", "1\r\nb\r\n"},
      {"NUL first", std::string("\0<!A>", 5), ""},
      {"CR LF pair across a 64-byte block", std::string(63, 'x') + "\r\n<!A>", std::string(63, 'x') + "\r\n1\r\n"},
      {"lone CR at a block's end", std::string(63, 'x') + "\r<!A>", std::string(63, 'x') + "\r\n1\r\n"},
      {"name across a block", std::string(60, 'x') + "<!A>y", std::string(60, 'x') + "1y\r\n"},
  };
  testing::Engine engine;
  engine.SetRows({{"A", "1"}});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Outcome whole = ExpandWhole(engine.scanner, c.bytes, 1 << 20);
    EXPECT_EQ(whole.error, "");
    EXPECT_EQ(whole.bytes, c.expected);
  }
}

// On two threads the first part decides whether there is a second one.
TEST(ExpandTemplateBytes, NulInALineOfTheLineExpanderEndsTheTemplate) {
  testing::Engine engine;
  engine.scanner.SetParallelFrom(0);
  // B's value contains '<', so its line does not take the direct way: <!B> becomes <<!A> and then
  // <1.
  engine.SetRows({{"A", "1"}, {"B", "<<!A>"}});
  static constexpr char kText[] = "x\r\n<!B>\0\r\n\r\n<!A> after the end\r\n<!A>\r\n";
  // The explicit length keeps the NUL inside the text; the 1 taken off is the literal's own
  // terminator.
  const std::string bytes(kText, sizeof kText - 1);
  const Outcome whole = ExpandWhole(engine.scanner, bytes, 1 << 20);
  EXPECT_EQ(whole.error, "");
  EXPECT_EQ(whole.bytes, "x\r\n<1\r\n");
}

TEST(ExpandTemplateBytes, ErrorsNameTheFailingLine) {
  testing::Engine engine;
  engine.SetRows({{"A", "1"}});
  const auto expand = [&](std::string_view bytes) {
    // Piece size 1 passes on finished lines early, so the errors arise after output has already
    // left.
    ExpandTemplateBytes(engine.scanner, bytes, 1, [](std::string_view) {});
  };
  EXPECT_THAT([&] { expand("<!A>\r\nx <!A> <!Q> y\r\n<!A>"); },
              ThrowsMessage<EMacroError>(StrEq("Unknown macro Q encountered!")));
  // The message quotes the failing line as expanded so far: the first <!A> already reads 1, and
  // the unclosed one stays as written.
  EXPECT_THAT([&] { expand("<!A>\r\nx <!A> <!A\r\n"); },
              ThrowsMessage<EMacroError>(StrEq("Macro delimiter \">\" not found in line x 1 <!A.")));
}

// Built-ins are read at every reference, table values once per spelling.
TEST(ExpandTemplateBytes, ReadsTheDateAtEveryReference) {
  VectorMacroTable table;
  FixedOptions options;
  int calls = 0;
  // Each call moves the date on by one day, starting with 0 added, so the output shows which read
  // served which reference: 5, 6, then 7 March.
  MacroRegistry registry(table, options, [&calls] {
    std::tm date = testing::FixedDate();
    date.tm_mday += calls++;
    return date;
  });
  TemplateScanner scanner(registry, table);
  std::string out;
  ExpandTemplateBytes(scanner, "<!DATE> <!date>\r\n<!DATE>", 1 << 20, [&](std::string_view piece) { out += piece; });
  EXPECT_EQ(out, "03/05/24 03/06/24\r\n03/07/24\r\n");
  // Exactly one read per reference: a cached date would give fewer calls, and a read ahead of need
  // would give more.
  EXPECT_EQ(calls, 3);
}

}  // namespace
}  // namespace tarvick
