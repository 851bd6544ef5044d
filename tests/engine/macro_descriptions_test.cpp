/*
 * Checks how macro descriptions are read from a template's header comment and then looked up by
 * name. Each row of a case table pairs template bytes with the entries expected from its Macros
 * block. The bytes are read twice, once whole and once as lines already split by ParseTemplate,
 * and both ways must give the same entries. The lookup test works on a hand-made list, so it does
 * not depend on the reader.
 */
#include "engine/macro_descriptions.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/template_lines.hpp"

namespace tarvick {

// Printed in full where a row fails.
void PrintTo(const MacroDescription& entry, std::ostream* out) { *out << entry.name << ": \"" << entry.text << '"'; }
// Stands in tarvick rather than in the unnamed namespace below, because gmock's matchers find it
// by argument-dependent lookup, which does not search an unnamed namespace. Both fields count, so
// a wrong indent in a text fails the row.
bool operator==(const MacroDescription& a, const MacroDescription& b) { return a.name == b.name && a.text == b.text; }

namespace {

using ::testing::ElementsAreArray;

struct Case {
  const char* name;
  // A std::string so that it can hold a NUL byte. The row with a NUL passes its length, as
  // construction from the bare literal would stop at the NUL and leave the reader nothing to
  // ignore.
  std::string bytes;
  // In the order of the header, with text lines joined by "\n". Trailing blanks are dropped, and a
  // line keeps only the indent beyond the column where its text starts. In the row with tabs,
  // counting columns from 0, "the a" and "more" start at column 24 and the last line at 26, so it
  // becomes "  indented".
  std::vector<MacroDescription> entries;
};

// Headers as the library templates write them, and the ways a header may differ from them.
const Case kCases[] = {
    {"the library's layout",
     "{+------------------------------------------------------------\n"
     " | Unit <!UNITNAME>\n"
     " |\n"
     " | Description:\n"
     " |   Declares <!MAPCLASSNAME>, a hash map.\n"
     " |   Hash     : <!HASH>\n"
     " |\n"
     " | Macros:\n"
     " |   UNITNAME     the unit's name and file name\n"
     " |   HASH         a Cardinal expression that hashes the key A;\n"
     " |                equal keys must hash alike:\n"
     " |                  Cardinal(A)     ordinals up to 32 bits\n"
     " |                  HashText(A)     strings, ASCII letters of\n"
     " |                                  either case hash alike\n"
     " |                (declared by this unit).\n"
     " |   USESCLAUSE   empty, or more units each preceded by a\n"
     " |                comma: , Shapes\n"
     " |\n"
     " | Options:\n"
     " |   TEXT         not a macro's text\n"
     " +------------------------------------------------------------}\n"
     "Unit <!UNITNAME>;\n",
     {{"UNITNAME", "the unit's name and file name"},
      {"HASH",
       "a Cardinal expression that hashes the key A;\n"
       "equal keys must hash alike:\n"
       "  Cardinal(A)     ordinals up to 32 bits\n"
       "  HashText(A)     strings, ASCII letters of\n"
       "                  either case hash alike\n"
       "(declared by this unit)."},
      {"USESCLAUSE", "empty, or more units each preceded by a\ncomma: , Shapes"}}},
    {"CR LF lines and trailing blanks",
     "{+----\r\n | Macros:   \r\n |   A   first\t \r\n |       second  \r\n |\r\n +----}\r\nUnit <!A>;\r\n",
     {{"A", "first\nsecond"}}},
    {"lone CR lines", "{\r | Macros:\r |   A   first\r |       second\r}\r", {{"A", "first\nsecond"}}},
    {"no block in the header", "{+----\n | Unit <!UNITNAME>\n | Description:\n |   UNITNAME  a list\n +----}\n", {}},
    {"no header", "Unit <!UNITNAME>;\n{ Macros:\n    UNITNAME  the name }\n", {}},
    {"only the first comment counts", "{ A unit. }\n{ Macros:\n    UNITNAME  the name }\n", {}},
    {"blank lines and directives before the header",
     "\n  \n{$H+} {$B-}\n{ Macros:\n    UNITNAME  the name\n}\n",
     {{"UNITNAME", "the name"}}},
    {"a UTF-8 byte-order mark before the header", "\xEF\xBB\xBF{\n | Macros:\n |   A  the a\n}\n", {{"A", "the a"}}},
    {"a byte-order mark elsewhere is text", "\n\xEF\xBB\xBF{\n | Macros:\n |   A  the a\n}\n", {}},
    {"a directive of more lines is no header", "{$IFDEF X\n Macros:\n   A  a }\n", {}},
    {"a comment without decoration",
     "{\n  Macros:\n    A  the a\n       more of it\n    B  the b\n\n  Options: none\n}\n",
     {{"A", "the a\nmore of it"}, {"B", "the b"}}},
    {"parenthesis and star comment",
     "(*\n | Macros:\n |   A  the a *)\n |   B  not in the comment\n",
     {{"A", "the a"}}},
    {"the block ends with the comment on its last line",
     "{ Macros:\n    A   the a\n        and more }\n    B  after it\n",
     {{"A", "the a\nand more"}}},
    {"a heading with more before its colon",
     "{\n | Macros (window / tarvick-cli):\n |   A  the a\n}\n",
     {{"A", "the a"}}},
    {"a heading that is a sentence is none", "{\n | Macros: see below\n |   A  the a\n}\n", {}},
    {"a name alone on its line, its text below",
     "{\n | Macros:\n |   COMPARE\n |\n |       an Integer expression\n |         indented\n |   B\n}\n",
     {{"COMPARE", "an Integer expression\n  indented"}, {"B", ""}}},
    {"blank lines inside a text are kept, those after it are not",
     "{\n | Macros:\n |   A  first\n |\n |      second\n |\n |\n |   B  b\n |\n |\n}\n",
     {{"A", "first\n\nsecond"}, {"B", "b"}}},
    {"odd indentation: a less indented line ends the text, a line before the first name is none",
     "{\n | Macros:\n |     A   the a\n |         more a\n |    stray\n |         after the stray line\n"
     " |     B   the b\n |  C  less indented than the first name\n |     D   the d\n}\n",
     {{"A", "the a\nmore a"}, {"B", "the b"}, {"D", "the d"}}},
    {"a first line more indented than the heading and the next line's",
     "{\n | Macros:\n |       A  the a\n |   B  not at the block's indentation\n}\n",
     {{"A", "the a"}}},
    {"tabs move to the next multiple of eight",
     "{\n |\tMacros:\n |\t\tA\tthe a\n |\t\t\tmore\n |\t\t  \t  indented\n}\n",
     {{"A", "the a\nmore\n  indented"}}},
    {"names written as references, bytes kept",
     "{\n | Macros:\n |   <!A>      the a\n |   GR\xD6SSE  size in \xE4\n}\n",
     {{"A", "the a"}, {"GR\xD6SSE", "size in \xE4"}}},
    {"a NUL ends the template", std::string("{\n | Macros:\n |   A  a\0\n |   B  b\n}\n", 32), {{"A", "a"}}},
    {"empty template", "", {}},
};

// The first name's column decides where later names may start. In the odd indentation row A stands
// at column 7, so B and D at 7 are names, while "stray" at 6 ends A's text and C at 4 is skipped.
// The deeper line after "stray" belongs to no entry, as no text is open by then.
TEST(ReadMacroDescriptions, ReadsTheMacrosBlockOfTheHeader) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    EXPECT_THAT(ReadMacroDescriptions(TemplateLines(c.bytes)), ElementsAreArray(c.entries));
    // Lines held one string a line, as the window holds them, give the same.
    const std::vector<std::string> held = ParseTemplate(c.bytes);
    // Here the line ends are already gone, so rows with CR LF, lone CR or a NUL also check that
    // ParseTemplate splits and stops where TemplateLines does on raw bytes.
    EXPECT_THAT(ReadMacroDescriptions(TemplateLines(held)), ElementsAreArray(c.entries));
  }
}

// Case is ignored and the first match in list order wins, so "UNITNAME" gives "first" although the
// second entry has its exact spelling.
TEST(DescriptionOf, MatchesNamesAsMacroNamesMatch) {
  const std::vector<MacroDescription> entries = {{"UnitName", "first"}, {"UNITNAME", "second"}, {"A ", "blank"}};
  EXPECT_EQ(DescriptionOf(entries, "UNITNAME"), "first");
  EXPECT_EQ(DescriptionOf(entries, "unitname"), "first");
  // Blanks in a name count: the entry "A " does not answer for "A".
  EXPECT_EQ(DescriptionOf(entries, "A"), "");
  // An unknown name gives an empty text, the same result as a macro listed without a description,
  // so a caller cannot tell the two apart.
  EXPECT_EQ(DescriptionOf(entries, "DATATYPE"), "");
  EXPECT_EQ(DescriptionOf({}, "A"), "");
}

}  // namespace
}  // namespace tarvick
