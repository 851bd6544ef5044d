/*
 * Checks that errors in a template carry the 1-based number of the failing line, both while macros
 * are discovered and while the unit is expanded. Each case runs on raw bytes and on lines already
 * split by ParseTemplate, since the two must count alike. LineErrorOf reduces each run to a line
 * and message pair for comparison.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/macro_error.hpp"
#include "engine/template_file.hpp"
#include "engine_fixture.hpp"

namespace tarvick {
namespace {

// The line and text of the TemplateLineError that `step` throws; line 0 when it throws none.
template <typename Step>
std::pair<std::size_t, std::string> LineErrorOf(Step&& step) {
  try {
    step();
  } catch (const TemplateLineError& error) {
    return {error.line(), error.what()};
  }
  // Real lines start at 1, so 0 cannot be mistaken for a reported line.
  return {0, ""};
}

// Line breaks of every kind count one line each, in both ways of holding a template, and on
// two threads too.
TEST(TemplateLineError, DiscoveryNamesTheMalformedLine) {
  struct Case {
    const char* name;
    std::string bytes;
    std::size_t line;
    std::string message;
  };
  const std::vector<Case> cases = {
      {"first line", "<!A\r\n<!B>\r\n", 1, "Macro delimiter \">\" not found in line A."},
      {"mixed line breaks", "a\r\nb\rc\n<!X>\n<!Y\r\nd", 5, "Macro delimiter \">\" not found in line Y."},
      {"empty lines", "\r\n\r\n\r\n\n<!", 5, "Macro delimiter \">\" not found in line ."},
      {"after good references", "<!A> <!B>\n<!C> <!D\n<!E", 2, "Macro delimiter \">\" not found in line D."},
  };
  for (const Case& c : cases) {
    for (const bool held : {false, true}) {
      for (const bool split : {false, true}) {
        SCOPED_TRACE(std::string(c.name) + (held ? ", held lines" : ", bytes") + (split ? ", split" : ""));
        testing::Engine engine;
        if (split) engine.scanner.SetParallelFrom(4);
        const std::vector<std::string> lines = ParseTemplate(c.bytes);
        const TemplateLines source = held ? TemplateLines(lines) : TemplateLines(c.bytes);
        const auto [line, message] = LineErrorOf([&] { engine.scanner.BuildMacroLists(source); });
        EXPECT_EQ(line, c.line);
        EXPECT_EQ(message, c.message);
      }
    }
  }
}

TEST(TemplateLineError, ExpansionNamesTheLineThatFails) {
  struct Case {
    const char* name;
    std::string x;
    std::size_t line;
  };
  // X is referenced on line 4 only.
  const std::string bytes = "Unit <!UNITNAME>;\r\n\r\nplain\r<!Y> <!X>\nend <!Y>\n";
  // FOO occurs nowhere in the template, so discovery gives it no row. In the last case the value
  // of X refers to X itself, so expansion runs until it hits the limit.
  const std::vector<Case> cases = {
      {"unknown macro", "<!FOO>", 4},
      {"malformed value", "a <!FOO", 4},
      {"endless expansion", "<!X>", 4},
  };
  for (const Case& c : cases) {
    for (const bool held : {false, true}) {
      SCOPED_TRACE(std::string(c.name) + (held ? ", held lines" : ", bytes"));
      testing::Engine engine;
      const std::vector<std::string> lines = ParseTemplate(bytes);
      const TemplateLines source = held ? TemplateLines(lines) : TemplateLines(bytes);
      // Discovery creates the rows, so it has to come before the IndexOf lookups that fill them.
      engine.scanner.BuildMacroLists(source);
      engine.table.SetValueCell(engine.table.IndexOf("UNITNAME"), "U");
      engine.table.SetValueCell(engine.table.IndexOf("Y"), "y");
      engine.table.SetValueCell(engine.table.IndexOf("X"), c.x);
      // The text is the engine's own for that line, unchanged.
      std::string expected;
      try {
        std::string out;
        engine.scanner.ExpandLineInto(lines[3], out);
      } catch (const EMacroError& error) {
        expected = error.what();
      }
      // Makes sure the direct expansion did fail; otherwise an empty text would be expected, which
      // is also what LineErrorOf returns when nothing is thrown.
      ASSERT_NE(expected, "");
      const auto [line, message] = LineErrorOf([&] { ExpandUnit(source, engine.scanner); });
      EXPECT_EQ(line, c.line);
      EXPECT_EQ(message, expected);
    }
  }
}

}  // namespace
}  // namespace tarvick
