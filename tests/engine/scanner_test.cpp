/*
 * Follows a template through its two passes: BuildMacroLists collects the macro names from all
 * lines and sets up the table with one row for each, then ExpandMacros replaces the references in
 * a single line in place. Inserted values are scanned again together with the text around them, so
 * a value can contain or complete a reference, and a limit has to end expansions that never would.
 * Errors surface as EMacroError without undoing the work done so far, and the tests pin down what
 * is left behind.
 */
#include "engine/scanner.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/macro_error.hpp"
#include "engine_fixture.hpp"
#include "literal_expander.hpp"

namespace tarvick {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using testing::Engine;
using ::testing::StrEq;
using ::testing::ThrowsMessage;

std::vector<std::string> NameColumn(const MacroTable& table) {
  std::vector<std::string> names;
  for (int row = 0; row < table.RowCount(); ++row) names.push_back(table.NameCell(row));
  return names;
}

TEST(BuildMacroLists, ListsTemplateMacrosInOrderOfFirstAppearance) {
  // The macros found, and the table's name column: a template without macros still has one row.
  struct Case {
    // "<!A<!B>>" shows how a name is cut: it starts after the first "<!" and ends at the first
    // ">", giving "A<!B", and the second ">" is plain text. Repeats are recognised with case
    // ignored and keep the first spelling, so "<!a>" after "<!A>" adds nothing.
    const char* name;
    std::vector<std::string> lines;
    std::vector<std::string> macros;
    std::vector<std::string> column;
  } cases[] = {
      {"builtins never listed",
       {"Unit <!UNITNAME>; <!DATE> <!Version>", "<!DEFINES>", "<!DATATYPE> <!LISTCLASSNAME> <!date>"},
       {"UNITNAME", "DATATYPE", "LISTCLASSNAME"},
       {"UNITNAME", "DATATYPE", "LISTCLASSNAME"}},
      {"first spelling kept", {"<!unitname> x", "<!UNITNAME>"}, {"unitname"}, {"unitname"}},
      {"empty name", {"a <!> b"}, {""}, {""}},
      {"blanks make another name", {"<! A ><!A>"}, {" A ", "A"}, {" A ", "A"}},
      {"name runs to the first >", {"<!A<!B>>"}, {"A<!B"}, {"A<!B"}},
      {"left to right, line by line", {"<!B><!A>", "<!C><!a>"}, {"B", "A", "C"}, {"B", "A", "C"}},
      {"lone < ! > are text", {"if a < b then x := !y > z"}, {}, {""}},
      {"only builtins", {"<!DATE> <!VERSION>", "<!DEFINES>"}, {}, {""}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Engine e;
    e.scanner.BuildMacroLists(c.lines);
    EXPECT_THAT(e.scanner.TemplateMacros(), ElementsAreArray(c.macros));
    EXPECT_THAT(NameColumn(e.table), ElementsAreArray(c.column));
  }
}

TEST(BuildMacroLists, TemplateWithoutLinesLeavesOneEmptyRow) {
  Engine e;
  e.scanner.BuildMacroLists(std::vector<std::string>{});
  EXPECT_THAT(NameColumn(e.table), ElementsAre(""));
}

TEST(BuildMacroLists, MalformedLineStopsAndLeavesTableUntouched) {
  Engine e;
  EXPECT_THAT(
      [&] {
        // The second line yields B before its unclosed opener stops the scan, so the third line is
        // never read and C is missing from the list.
        e.scanner.BuildMacroLists(std::vector<std::string>{"<!A>", "Unit <!B> <!UNITNAME", "<!C>"});
      },
      ThrowsMessage<EMacroError>(StrEq("Macro delimiter \">\" not found in line UNITNAME.")));
  EXPECT_THAT(e.scanner.TemplateMacros(), ElementsAre("A", "B"));
  // The fixture's table starts with five blank rows. They are still there because rows are written
  // only once every line has been scanned, although the macro list already holds A and B.
  EXPECT_EQ(e.table.RowCount(), 5);
  EXPECT_THAT(NameColumn(e.table), ElementsAre("", "", "", "", ""));
  EXPECT_EQ(e.registry.BuiltinMacros().size(), 3u);
}

TEST(CollectMacros, DelimiterMessageCarriesTextAfterOffendingOpener) {
  struct Case {
    // The message quotes only what follows the unclosed opener: "<!A> then <!B and more" reports
    // "B and more", and a bare "<!" reports nothing before the full stop. ExpandMacros words the
    // same error with the whole line instead.
    const char* line;
    const char* expected;
  } cases[] = {
      {"Unit <!UNITNAME", "Macro delimiter \">\" not found in line UNITNAME."},
      {"<!A> then <!B and more", "Macro delimiter \">\" not found in line B and more."},
      {"<!", "Macro delimiter \">\" not found in line ."},
  };
  for (const Case& c : cases) {
    Engine e;
    EXPECT_THAT([&] { e.scanner.CollectMacros(c.line); }, ThrowsMessage<EMacroError>(StrEq(c.expected)));
  }
}

struct ExpandCase {
  const char* name;
  std::string line;
  std::string expected;
};

TEST(ExpandMacros, ReplacesEveryReference) {
  const ExpandCase cases[] = {
      {"no reference, trailing blanks kept", "  plain text  ", "  plain text  "},
      {"empty line", "", ""},
      {"every occurrence", "<!N>.<!n>.<!N>", "MyList.MyList.MyList"},
      {"value trimmed", "[<!PAD>]", "[a b]"},
      {"empty name", "(<!>)", "(empty)"},
      {"extra > stays", "<!N>>", "MyList>"},
      {"lone > copied", "a > b", "a > b"},
      {"value with a reference", "<!INDIRECT>", "03/05/24"},
      {"value ending in < joins !X>", "<!LT>!N>", "MyList"},
      {"value starting with ! joins <", "<<!BANG>", "MyList"},
      {"empty value joins < and !", "<<!EMPTY>!N>", "MyList"},
      {"builtins", "<!DATE> <!VERSION> [<!DEFINES>]", "03/05/24 1.0 []"},
  };
  Engine e;
  // LT, BANG and EMPTY build a reference across the edge of a value. "<!LT>!N>" becomes "<!N>" and
  // then "MyList"; "<<!BANG>" becomes "<" followed by "!N>", the same reference. Scanning on from
  // the end of the inserted value would miss all three, and even its start is too late when the
  // "<" stands just before it.
  e.SetRows({{"N", "MyList"},
             {"PAD", " \ta b\r\n"},
             {"", "empty"},
             {"INDIRECT", "<!DATE>"},
             {"LT", "<"},
             {"BANG", "!N>"},
             {"EMPTY", ""}});
  for (const ExpandCase& c : cases) {
    std::string line = c.line;
    e.scanner.ExpandMacros(line);
    EXPECT_EQ(line, c.expected) << c.name;
  }
}

TEST(ExpandMacros, DefinesValueBringsLineBreaks) {
  Engine e;
  // Assigned after the engine was wired up; the registry refers to this same object, so the next
  // lookup sees the new flags.
  e.options = FixedOptions(true, false, true);
  std::string line = "<!DEFINES>";
  e.scanner.ExpandMacros(line);
  // One template line can thus turn into several lines of output, and the CR LF stays inside the
  // string.
  EXPECT_EQ(line, "{$DEFINE TVK_OWNSOBJECTS}\r\n{$DEFINE TVK_USECOMPAREPROC}");
}

TEST(ExpandMacros, ErrorsLeaveThePartlyExpandedLine) {
  struct Case {
    const char* name;
    std::string line;
    std::string message;
    // A reference is cut out before its name is looked up, so an unknown macro leaves a gap: "<!N>
    // <!FOO> end" ends as "MyList  end" with both blanks. An unclosed opener stays in the line,
    // since there is no complete reference to remove.
    std::string line_after;
  } cases[] = {
      {"delimiter in template text", "<!N> x <!N", "Macro delimiter \">\" not found in line MyList x <!N.",
       "MyList x <!N"},
      {"delimiter brought by a value", "<!OPEN> tail", "Macro delimiter \">\" not found in line a<!b tail.",
       "a<!b tail"},
      {"unknown macro", "<!N> <!FOO> end", "Unknown macro FOO encountered!", "MyList  end"},
      {"unknown macro from a value", "<!BAD>!", "Unknown macro X encountered!", "!"},
  };
  Engine e;
  e.SetRows({{"N", "MyList"}, {"OPEN", "a<!b"}, {"BAD", "<!X>"}});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string line = c.line;
    EXPECT_THAT([&] { e.scanner.ExpandMacros(line); }, ThrowsMessage<EMacroError>(StrEq(c.message)));
    EXPECT_EQ(line, c.line_after);
  }
}

TEST(ExpandMacros, StopsEndlessExpansionNamingTheMacro) {
  struct Case {
    const char* name;
    // The first case turns "<!A>" into "<!A>" again, so the line never grows and a limit on its
    // length alone would not stop it; the replacements have to be counted too. The second case
    // grows by two characters each round.
    std::vector<std::pair<std::string, std::string>> rows;
    const char* line;
    std::vector<std::string> named;  // any macro of the cycle may be the one that hits the bound
  } cases[] = {
      {"direct self reference", {{"A", "<!A>"}}, "<!A>", {"A"}},
      {"self reference growing", {{"A", "x<!A>x"}}, "<!A>", {"A"}},
      {"cycle of three", {{"A", "<!B>"}, {"B", "<!C>"}, {"C", "<!A>"}}, "<!A>", {"A", "B", "C"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Engine e;
    e.table.SetRowCount(static_cast<int>(c.rows.size()));
    for (int i = 0; i < static_cast<int>(c.rows.size()); ++i) {
      e.table.SetNameCell(i, c.rows[static_cast<std::size_t>(i)].first);
      e.table.SetValueCell(i, c.rows[static_cast<std::size_t>(i)].second);
    }
    std::string line = c.line;
    try {
      e.scanner.ExpandMacros(line);
      // Reached only if ExpandMacros returns, which would mean that the cycle was taken for
      // finished.
      FAIL() << "expansion ended";
    } catch (const EMacroError& error) {
      std::vector<std::string> messages;
      for (const std::string& name : c.named) {
        messages.push_back("Expansion of macro " + name + " does not end: it stopped at the expansion limit.");
      }
      // One acceptable message was built for each macro of the cycle, and the error has to equal
      // one of them exactly.
      EXPECT_THAT(messages, ::testing::Contains(std::string(error.what())));
    }
  }
}

TEST(ExpandMacros, StopsDoublingValuesBeforeTheyExhaustMemory) {
  // M0 = "x", Mi = <!Mi-1><!Mi-1>: the line would grow to 2^40 bytes.
  Engine e;
  constexpr int kChain = 40;
  // Rows M0 to M40, hence one more than the chain's length.
  e.table.SetRowCount(kChain + 1);
  e.table.SetNameCell(0, "M0");
  e.table.SetValueCell(0, "x");
  for (int i = 1; i <= kChain; ++i) {
    const std::string previous = "<!M" + std::to_string(i - 1) + ">";
    e.table.SetNameCell(i, std::string("M").append(std::to_string(i)));  // "M" + ...: -Wrestrict in GCC 12
    // Each row refers twice to the one before: M1 gives "xx", M2 "xxxx". Complete expansion of M40
    // would need 2^41 - 1 replacements.
    e.table.SetValueCell(i, previous + previous);
  }
  std::string line = "<!M40>";
  // Only the error type is checked, so the test does not depend on which limit is reached first.
  EXPECT_THROW(e.scanner.ExpandMacros(line), EMacroError);
}

TEST(ExpandMacros, ReplacementBoundGrowsWithTheTemplateLine) {
  // 200 references would exceed a bound of 10 replacements; the line's own length raises it.
  Engine e({10, 4096});
  e.SetRows({{"T", "Integer"}});
  std::string line;
  // Each round adds 5 characters, so the line is 1000 long before expansion, and the number of
  // replacements allowed must rise with it to reach 200.
  for (int i = 0; i < 200; ++i) line += "<!T>,";
  EXPECT_NO_THROW(e.scanner.ExpandMacros(line));
  // "Integer," has 8 characters, so a total of 1600 shows that every reference was replaced.
  EXPECT_EQ(line.size(), 200u * 8);
}

TEST(FindCharFrom, CountsFromOne) {
  struct Case {
    std::string text;
    std::size_t start;
    // Positions count from 1, which leaves 0 free to mean not found. The start itself is searched:
    // from 2 in "a>b>" the result is 2, and from 3 it is 4. A start of 5, just past the end, gives
    // 0 rather than an error.
    std::size_t expected;
  } cases[] = {{"a>b>", 1, 2}, {"a>b>", 2, 2}, {"a>b>", 3, 4}, {"a>b>", 5, 0}, {"abc", 1, 0}, {"", 1, 0}};
  for (const Case& c : cases)
    EXPECT_EQ(testing::FindCharFrom('>', c.text, c.start), c.expected) << c.text << " " << c.start;
}

}  // namespace
}  // namespace tarvick
