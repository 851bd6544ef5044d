/*
 * Tests how a Generation ties a template's macros to table rows, and the free functions that check
 * unit names, word the question about undefined macros and build paths. Most Generation tests
 * start from Rows, which owns the table, the options and the Generation over them; the others
 * discover the macros from template text first. The path tests compare plain strings and touch no
 * files, with extra or separate expectations on Windows.
 */
#include "engine/generate.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>

#include "engine/macro_error.hpp"
#include "engine/target_path.hpp"
#include "engine_fixture.hpp"

namespace tarvick {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::StrEq;
using ::testing::ThrowsMessage;

// The table rows that a template's macros fill, with the values of `rows`.
struct Rows {
  // The members are built before this body runs, so the Generation is created over a table without
  // these rows and sees them only because it looks at the table when it is asked.
  explicit Rows(std::initializer_list<std::pair<std::string, std::string>> rows) {
    table.SetRowCount(static_cast<int>(rows.size()));
    int row = 0;
    for (const auto& [name, value] : rows) {
      table.SetNameCell(row, name);
      table.SetValueCell(row, value);
      ++row;
    }
  }
  // The table and options must stay declared before the Generation, because members are
  // initialised in declaration order and it is constructed from both.
  VectorMacroTable table;
  FixedOptions options;
  Generation generation{table, options, testing::FixedDate};
};

TEST(Generation, BlankMacrosListsBlankRowsInTableOrderEmptyNamesIncluded) {
  // A value counts as blank when it holds nothing but whitespace, so "\t\r\n" is listed and " a "
  // is not. The unnamed row is listed as an empty string.
  Rows blanks({{"UNITNAME", "MyList"}, {"USESCLAUSE", "  "}, {"", ""}, {"DATATYPE", "\t\r\n"}, {"X", " a "}});
  EXPECT_THAT(blanks.generation.BlankMacros(), ElementsAre("USESCLAUSE", "", "DATATYPE"));
  Rows none({{"A", "1"}});
  EXPECT_THAT(none.generation.BlankMacros(), IsEmpty());
}

TEST(Generation, MacroRowFollowsTheTemplateMacros) {
  VectorMacroTable table;
  const FixedOptions options;
  Generation generation(table, options, testing::FixedDate);
  // DATE gets no row, and "<!X>" falls together with the earlier "<!x>" because case is ignored.
  // The trailing space in "UNITNAME " does count, so that name gets a row of its own: Unitname 0,
  // Item 1, x 2, "UNITNAME " 3.
  const std::string bytes = "<!Unitname> <!DATE> <!Item> <!x>\n<!X> <!UNITNAME >\n";
  generation.Discover(TemplateLines(bytes));
  EXPECT_THAT(generation.Macros(), ElementsAre("Unitname", "Item", "x", "UNITNAME "));
  struct Case {
    std::string name;
    int row;
  } cases[] = {{"UNITNAME", 0}, {"unitname", 0}, {"x", 2}, {"X", 2}, {"UNITNAME ", 3}, {"DATE", -1}, {"Y", -1}};
  for (const Case& c : cases) EXPECT_EQ(generation.MacroRow(c.name), c.row) << c.name;
}

TEST(UndefinedMacrosQuestion, SingularAndPlural) {
  EXPECT_EQ(UndefinedMacrosQuestion({"DATATYPE"}), "Macro DATATYPE is undefined. Proceed anyway?");
  EXPECT_EQ(UndefinedMacrosQuestion({"USESCLAUSE", "DATATYPE"}),
            "Macros USESCLAUSE, DATATYPE are undefined. Proceed anyway?");
  // An empty name still takes its place in the list, which shows as two commas with a space
  // between them.
  EXPECT_EQ(UndefinedMacrosQuestion({"A", "", "B"}), "Macros A, , B are undefined. Proceed anyway?");
}

TEST(Generation, DiscoverLikeTakesTheMacrosOfAnotherGenerationOfTheTemplate) {
  const std::string bytes = "unit <!UNITNAME>; <!DATATYPE> <!unitname> <!DEFINES>\n";
  Rows first({});
  first.generation.Discover(TemplateLines(bytes));
  // Three rows against the two discovered ones shows that old rows are replaced and the surplus
  // one is dropped, not merely overwritten from the top. DEFINES, like DATE, is given no row.
  Rows second({{"OLD", "x"}, {"ROWS", "y"}, {"GO", "z"}});
  second.generation.DiscoverLike(first.generation);
  EXPECT_THAT(second.generation.Macros(), ElementsAre("UNITNAME", "DATATYPE"));
  EXPECT_EQ(second.table.RowCount(), 2);
  EXPECT_EQ(second.table.NameCell(0), "UNITNAME");
  EXPECT_EQ(second.table.NameCell(1), "DATATYPE");
}

TEST(Generation, UnitNameIsTheTrimmedValue) {
  // The row is found although its name is in lower case, while the value keeps its own case and
  // loses only the outer whitespace.
  Rows rows({{"unitname", "  MixedCase \t"}});
  EXPECT_EQ(rows.generation.UnitName(), "MixedCase");
}

TEST(CheckedUnitName, RefusesWhatCannotNameAFileInTheDirectory) {
  struct Case {
    std::string value;
    std::string message;
  } cases[] = {
      {"", "The UNITNAME cannot be empty."},
      {"   ", "The UNITNAME cannot be empty."},
      {"../evil", "The UNITNAME ../evil must not contain a path separator or a NUL character."},
      {"a\\b", "The UNITNAME a\\b must not contain a path separator or a NUL character."},
#ifdef _WIN32
      // A drive-relative name, and on NTFS a file's alternate data stream.
      {"C:evil", "The UNITNAME C:evil must not contain a path separator or a NUL character."},
      {"Unit:stream", "The UNITNAME Unit:stream must not contain a path separator or a NUL character."},
#endif
      {std::string("a\0b", 3),
       std::string("The UNITNAME a") + '\0' + "b must not contain a path separator or a NUL character."},
  };
  for (const Case& c : cases) {
    Rows rows({{"UNITNAME", c.value}});
    // Both ways in must refuse the same values with the same text: UnitName reads the value from
    // the table, CheckedUnitName gets it directly.
    for (const auto& check : {std::function<void()>([&] { rows.generation.UnitName(); }),
                              std::function<void()>([&] { CheckedUnitName(c.value); })}) {
      try {
        check();
        ADD_FAILURE() << "accepted " << c.value;
      } catch (const EMacroError& error) {
        // what() returns a C string, so the message for "a\0b" is seen only up to the NUL, as "The
        // UNITNAME a". The expected text is cut at the same place; without a NUL, find gives npos
        // and substr keeps it whole.
        EXPECT_EQ(std::string(error.what()), c.message.substr(0, c.message.find('\0')));
      }
    }
  }
  // Trimming also removes control characters such as \v and \x01, not just spaces.
  EXPECT_EQ(CheckedUnitName("\v Name\x01 "), "Name");
}

TEST(Generation, UnitNameOfATemplateWithoutUnitName) {
  Rows rows({{"DATATYPE", "Integer"}});
  EXPECT_THAT([&] { rows.generation.UnitName(); },
              ThrowsMessage<EMacroError>(StrEq("Unknown macro UNITNAME encountered!")));
}

TEST(PathBesideFile, JoinsToTheFilesDirectoryUnlessAbsolute) {
  struct Case {
    std::string file;
    std::string path;
    std::string joined;
  } cases[] = {
      {"lists.ini", "units", "units"},
      {"proj/lists.ini", "units", "proj" + std::string(kPathSeparator) + "units"},
      {"proj/", "tpl/a.tpl", "proj" + std::string(kPathSeparator) + "tpl/a.tpl"},
      {"/m.ini", "out", "/out"},
      {"a/b/m.ini", "../../top", "a/b" + std::string(kPathSeparator) + "../../top"},
      {"a/m.ini", "/abs/out", "/abs/out"},
#ifdef _WIN32
      {"a\\m.ini", "out", "a\\out"},
      {"C:m.ini", "out", "C:out"},
      {"a/m.ini", "C:\\out", "C:\\out"},
      {"a/m.ini", "\\out", "\\out"},
#endif
  };
  // A file without a directory part leaves the path as it is, and "/m.ini" gives "/out" with a
  // single separator. Only the joining separator is the platform's: slashes inside the path and
  // ".." steps stay as written.
  for (const Case& c : cases) {
    EXPECT_EQ(PathBesideFile(c.file, c.path), c.joined) << c.file << " " << c.path;
  }
  EXPECT_EQ(DirectoryOfFile("a/b/m.ini"), "a/b");
  EXPECT_EQ(DirectoryOfFile("m.ini"), "");
}

TEST(FormTargetPath, JoinsWithoutChangingAnything) {
#ifdef _WIN32
  EXPECT_EQ(FormTargetPath("C:\\Units", "MyList"), "C:\\Units\\MyList.PAS");
  EXPECT_EQ(FormTargetPath("\\\\server\\share", "MyList"), "\\\\server\\share\\MyList.PAS");
  EXPECT_EQ(FormTargetPath("units", "myLIST"), "units\\myLIST.PAS");
  // A separator that ends the directory is not doubled, and "C:" stays the drive's current
  // directory, not its root.
  EXPECT_EQ(FormTargetPath("C:\\", "MyList"), "C:\\MyList.PAS");
  EXPECT_EQ(FormTargetPath("\\\\?\\C:\\Units\\", "MyList"), "\\\\?\\C:\\Units\\MyList.PAS");
  EXPECT_EQ(FormTargetPath("C:/Units/", "MyList"), "C:/Units/MyList.PAS");
  EXPECT_EQ(FormTargetPath("C:", "myLIST"), "C:myLIST.PAS");
#else
  EXPECT_EQ(FormTargetPath("/tmp/units", "MyList"), "/tmp/units/MyList.pas");
  // Outside Windows a separator is added even after one that ends the directory, so "/" gives two.
  EXPECT_EQ(FormTargetPath("/", "MyList"), "//MyList.pas");
  EXPECT_EQ(FormTargetPath("/tmp/", "myLIST"), "/tmp//myLIST.pas");
#endif
}

}  // namespace
}  // namespace tarvick
