/*
 * Checks the text that goes into a make or ninja dependency file and the unified diff between a
 * unit's present bytes and its new ones. The functions under test take paths and bytes as strings,
 * so no test touches the file system or shares state with another. The path tests fix how a single
 * name is escaped or refused; the tests of whole dependency files then expect those same escapes
 * and refusals inside complete rules. Most tests walk a table of cases, and SCOPED_TRACE names the
 * failing row.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "cli/depfile.hpp"
#include "cli/unit_diff.hpp"

namespace {

using tarvick::cli::DependencyRule;
using ::testing::StrEq;
using ::testing::ThrowsMessage;

TEST(DepfilePath, EscapesAsGccDoesForMakeAndNinja) {
  struct Case {
    std::string path;
    std::string expected;
  };
  // For n backslashes before a blank or "#", 2n + 1 come out: n doubled, and one that escapes the
  // character. One before a blank gives three, two before "#" give five. A "$" is escaped by
  // doubling instead.
  const std::vector<Case> cases = {
      {"units/IntLists.pas", "units/IntLists.pas"},
      {"my units/A.pas", "my\\ units/A.pas"},
      {"a\tb", "a\\\tb"},
      {"#1.pas", "\\#1.pas"},
      {"$HOME/x", "$$HOME/x"},
      // Backslashes before an escaped character are doubled; others stay as they are.
      {"a\\ b", "a\\\\\\ b"},
      {"a\\\\#", "a\\\\\\\\\\#"},
      {"c\\d", "c\\d"},
      // "%" makes a pattern rule only in the target list.
      {"50%.pas", "50%.pas"},
#ifdef _WIN32
      // On Windows ":" follows only a drive, which make and ninja read as such.
      {"C:\\units\\A.PAS", "C:\\units\\A.PAS"},
#else
      {"C:\\units\\A.PAS", "C\\:\\units\\A.PAS"},
      {"a:b.tpl", "a\\:b.tpl"},
      {"a\\:b", "a\\\\\\:b"},
#endif
      {"", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(tarvick::cli::DepfilePath(c.path), c.expected);
  }
}

// A line break would end the rule, so the path is refused rather than escaped. The message repeats
// the path raw, its line break included.
TEST(DepfilePath, RefusesALineBreak) {
  for (const std::string path : {"a\nb.pas", "a\rb.pas"}) {
    // ThrowsMessage calls the lambda itself, so the call must be wrapped and not made here.
    EXPECT_THAT([&] { tarvick::cli::DepfilePath(path); },
                ThrowsMessage<std::runtime_error>(
                    StrEq("Cannot name " + path + " in a dependency file: the path holds a line break")));
  }
}

// A target gets the escapes of DepfilePath and a backslash before "%" as well. The count is the
// same 2n + 1: the one backslash in the second case becomes three.
TEST(DepfileTarget, EscapesPercentSoThatNoRuleIsAPatternRule) {
  struct Case {
    std::string path;
    std::string expected;
  };
  const std::vector<Case> cases = {
      {"units/50%.pas", "units/50\\%.pas"},
      {"a\\%", "a\\\\\\%"},
      {"my units/A.pas", "my\\ units/A.pas"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(tarvick::cli::DepfileTarget(c.path), c.expected);
  }
}

TEST(DepfilePath, RefusesWhatMakeCannotReadInARule) {
  struct Case {
    std::string path;
    std::string reason;
  };
  // A backslash at the end would act on whatever follows the path in the rule. Two are refused
  // like one, so an even count is no way round.
  const std::vector<Case> cases = {
      {"a;b.tpl", "make cannot read ';' in a rule"},
      {"units/a=b.pas", "make cannot read '=' in a rule"},
      {"units\\", "the path ends in a backslash"},
      {"t.tpl\\\\", "the path ends in a backslash"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    // Both functions must give the same words, whether the path is an input or a target.
    const std::string message = "Cannot name " + c.path + " in a dependency file: " + c.reason;
    EXPECT_THAT([&] { tarvick::cli::DepfilePath(c.path); }, ThrowsMessage<std::runtime_error>(StrEq(message)));
    EXPECT_THAT([&] { tarvick::cli::DepfileTarget(c.path); }, ThrowsMessage<std::runtime_error>(StrEq(message)));
  }
}

TEST(DepfileText, NamesEachTargetItselfAndEveryInputOnce) {
  struct Case {
    std::string name;
    std::vector<DependencyRule> rules;
    std::string expected;
  };
  // In the manifest case two units share templates/shapes.tpl, yet it stands once in the
  // dependency file's own rule and has one empty rule. Such a rule lets make go on when the
  // template has since been deleted.
  const std::vector<Case> cases = {
      {"manifest",
       {{"units/IntLists.pas", {"lists.ini"}},
        {"units/Shapes.pas", {"lists.ini", "templates/shapes.tpl"}},
        {"units/Points.pas", {"lists.ini", "templates/shapes.tpl"}}},
       "units/IntLists.pas: lists.ini\n"
       "units/Shapes.pas: lists.ini templates/shapes.tpl\n"
       "units/Points.pas: lists.ini templates/shapes.tpl\n"
       "my\\ lists.d: lists.ini templates/shapes.tpl\n"
       "templates/shapes.tpl:\n"},
      {"single run with a template file",
       {{"units/X.pas", {"box tpl"}}},
       "units/X.pas: box\\ tpl\nmy\\ lists.d: box\\ tpl\n"},
      {"single run with the built-in template", {{"X.pas", {}}}, "X.pas:\nmy\\ lists.d:\n"},
      // An input is a target of its empty rule, where "%" needs its backslash.
      {"percent in a unit and a template",
       {{"units/50%.pas", {"lists.ini", "tpl/a%b.tpl"}}},
       "units/50\\%.pas: lists.ini tpl/a%b.tpl\nmy\\ lists.d: lists.ini tpl/a%b.tpl\ntpl/a\\%b.tpl:\n"},
      {"no unit", {}, "my\\ lists.d:\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(tarvick::cli::DepfileText("my lists.d", c.rules), c.expected);
  }
}

// Here the bad path is a unit inside a rule, while the dependency file's own name is good: the
// error must name the unit.
TEST(DepfileText, RefusesATargetWithALineBreak) {
  EXPECT_THAT(
      [] {
        tarvick::cli::DepfileText("x.d", {{"units/A\n.pas", {"lists.ini"}}});
      },
      ThrowsMessage<std::runtime_error>(
          StrEq("Cannot name units/A\n.pas in a dependency file: the path holds a line break")));
}

TEST(UnifiedDiff, GivesTheHunksThatTurnTheFileIntoTheUnit) {
  struct Case {
    std::string name;
    std::optional<std::string> old_bytes;
    std::string new_bytes;
    std::string expected;
  };
  const std::string ten = "a\r\nb\r\nc\r\nd\r\ne\r\nf\r\ng\r\nh\r\ni\r\nj\r\n";
  const std::vector<Case> cases = {
      {"equal", "a\r\nb\r\n", "a\r\nb\r\n", ""},
      {"no file", std::nullopt, "a\r\nb\r\n", "--- /dev/null\n+++ u.pas\n@@ -0,0 +1,2 @@\n+a\r\n+b\r\n"},
      {"no file and an empty unit", std::nullopt, "", "--- /dev/null\n+++ u.pas\n"},
      {"an empty file", "", "a\r\n", "--- u.pas\n+++ u.pas\n@@ -0,0 +1,1 @@\n+a\r\n"},
      {"an empty unit", "a\r\n", "", "--- u.pas\n+++ u.pas\n@@ -1,1 +0,0 @@\n-a\r\n"},
      {"one line changed, with three lines of context", ten, "a\r\nb\r\nc\r\nd\r\nE\r\nf\r\ng\r\nh\r\ni\r\nj\r\n",
       "--- u.pas\n+++ u.pas\n@@ -2,7 +2,7 @@\n b\r\n c\r\n d\r\n-e\r\n+E\r\n f\r\n g\r\n h\r\n"},
      {"changes far apart make two hunks", ten, "A\r\nb\r\nc\r\nd\r\ne\r\nf\r\ng\r\nh\r\ni\r\nJ\r\n",
       "--- u.pas\n+++ u.pas\n@@ -1,4 +1,4 @@\n-a\r\n+A\r\n b\r\n c\r\n d\r\n@@ -7,4 +7,4 @@\n g\r\n h\r\n "
       "i\r\n-j\r\n+J\r\n"},
      {"lines added and removed", "a\r\nb\r\nc\r\n", "a\r\nx\r\ny\r\nc\r\n",
       "--- u.pas\n+++ u.pas\n@@ -1,3 +1,4 @@\n a\r\n-b\r\n+x\r\n+y\r\n c\r\n"},
      {"line ends that differ show", "a\nb\r\n", "a\r\nb\r\n",
       "--- u.pas\n+++ u.pas\n@@ -1,2 +1,2 @@\n-a\n+a\r\n b\r\n"},
      {"a last line without its end", "a\r\nb", "a\r\nb\r\n",
       "--- u.pas\n+++ u.pas\n@@ -1,2 +1,2 @@\n a\r\n-b\n\\ No newline at end of file\n+b\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A missing file must stay distinct from an empty one: the first is shown as /dev/null, the
    // second under its own name. The view points into the case's string, which outlives the call.
    const std::optional<std::string_view> old_bytes =
        c.old_bytes ? std::optional<std::string_view>(*c.old_bytes) : std::nullopt;
    EXPECT_EQ(tarvick::cli::UnifiedDiff("u.pas", old_bytes, c.new_bytes), c.expected);
  }
}

}  // namespace
