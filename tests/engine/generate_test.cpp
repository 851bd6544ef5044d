/*
 * Checks the steps that come before a unit is written: filling the macro table from a template,
 * finding macros without a value, wording the question about them, and turning the unit's name
 * into a target path. A generation and the table it was given are used as a pair, so rows written
 * straight into the table show up in what the generation reports. The name and path checks go from
 * plain text joins to rules that depend on the platform and the directory. Those last ones run in
 * a temporary directory and also verify that nothing is created there.
 */
#include "engine/generate.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#ifndef _WIN32
#include <unistd.h>
#endif

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <utility>

#include "engine/macro_error.hpp"
#include "engine/target_path.hpp"
#include "engine_fixture.hpp"
#include "file_fixture.hpp"

namespace tarvick {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::StrEq;
using ::testing::ThrowsMessage;

// The table rows that a template's macros fill, with the values of `rows`.
struct Rows {
  // Cells are addressed by row index, so the row count is set before any cell is filled. Each pair
  // gets its own row in the order given, empty names included, which lets a test predict row
  // order. The generation already exists when this body runs and sees the rows through the table.
  explicit Rows(std::initializer_list<std::pair<std::string, std::string>> rows) {
    table.SetRowCount(static_cast<int>(rows.size()));
    int row = 0;
    for (const auto& [name, value] : rows) {
      table.SetNameCell(row, name);
      table.SetValueCell(row, value);
      ++row;
    }
  }
  // Members are initialised in declaration order, so the table and the options must stay above the
  // generation that is built from them.
  VectorMacroTable table;
  FixedOptions options;
  Generation generation{table, options, testing::FixedDate};
};

TEST(Generation, BlankMacrosListsBlankRowsInTableOrderEmptyNamesIncluded) {
  // Spaces, tabs and line breaks alone count as blank, while " a " has a visible character and
  // does not. The empty string in the expected list is the name of the third row, not a missing
  // entry.
  Rows blanks({{"UNITNAME", "MyList"}, {"USESCLAUSE", "  "}, {"", ""}, {"DATATYPE", "\t\r\n"}, {"X", " a "}});
  EXPECT_THAT(blanks.generation.BlankMacros(), ElementsAre("USESCLAUSE", "", "DATATYPE"));
  Rows none({{"A", "1"}});
  EXPECT_THAT(none.generation.BlankMacros(), IsEmpty());
}

TEST(Generation, MacroRowFollowsTheTemplateMacros) {
  VectorMacroTable table;
  const FixedOptions options;
  Generation generation(table, options, testing::FixedDate);
  // Names are matched without regard to case and the first spelling is kept, so <!X> falls in with
  // <!x>. DATE is built in and takes no row. The blank in "UNITNAME " is part of the name, which
  // makes it a fourth macro beside Unitname.
  const std::string bytes = "<!Unitname> <!DATE> <!Item> <!x>\n<!X> <!UNITNAME >\n";
  generation.Discover(TemplateLines(bytes));
  EXPECT_THAT(generation.Macros(), ElementsAre("Unitname", "Item", "x", "UNITNAME "));
  struct Case {
    std::string name;
    int row;
  } cases[] = {{"UNITNAME", 0}, {"unitname", 0}, {"x", 2}, {"X", 2}, {"UNITNAME ", 3}, {"DATE", -1}, {"Y", -1}};
  // A row of -1 means that the table has no such macro, be it a built-in such as DATE or a name
  // that the template does not use.
  for (const Case& c : cases) EXPECT_EQ(generation.MacroRow(c.name), c.row) << c.name;
}

TEST(UndefinedMacrosQuestion, SingularAndPlural) {
  EXPECT_EQ(UndefinedMacrosQuestion({"DATATYPE"}), "Macro DATATYPE is undefined. Proceed anyway?");
  EXPECT_EQ(UndefinedMacrosQuestion({"USESCLAUSE", "DATATYPE"}),
            "Macros USESCLAUSE, DATATYPE are undefined. Proceed anyway?");
  // An empty name still counts towards the plural and keeps its place in the list, which leaves
  // nothing between two commas.
  EXPECT_EQ(UndefinedMacrosQuestion({"A", "", "B"}), "Macros A, , B are undefined. Proceed anyway?");
}

TEST(Generation, DiscoverLikeTakesTheMacrosOfAnotherGenerationOfTheTemplate) {
  const std::string bytes = "unit <!UNITNAME>; <!DATATYPE> <!unitname> <!DEFINES>\n";
  Rows first({});
  first.generation.Discover(TemplateLines(bytes));
  // Three unrelated rows stand in the table beforehand, so the test shows that they are replaced
  // and the count falls to two, not that new rows are appended.
  Rows second({{"OLD", "x"}, {"ROWS", "y"}, {"GO", "z"}});
  second.generation.DiscoverLike(first.generation);
  EXPECT_THAT(second.generation.Macros(), ElementsAre("UNITNAME", "DATATYPE"));
  EXPECT_EQ(second.table.RowCount(), 2);
  EXPECT_EQ(second.table.NameCell(0), "UNITNAME");
  EXPECT_EQ(second.table.NameCell(1), "DATATYPE");
}

TEST(Generation, UnitNameIsTheTrimmedValue) {
  // The row is found although its name is in lower case; only the ends of the value are trimmed
  // and its own case stays.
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
    // Each value goes through the table and straight to the check, and both ways must give the
    // same message.
    for (const auto& check : {std::function<void()>([&] { rows.generation.UnitName(); }),
                              std::function<void()>([&] { CheckedUnitName(c.value); })}) {
      try {
        check();
        ADD_FAILURE() << "accepted " << c.value;
      } catch (const EMacroError& error) {
        // what() returns a C string, which ends at the first NUL, so the expected text is cut
        // there too: for "a\0b" only "The UNITNAME a" is compared. Without a NUL, find gives npos
        // and substr keeps the whole message.
        EXPECT_EQ(std::string(error.what()), c.message.substr(0, c.message.find('\0')));
      }
    }
  }
  // Control characters at the ends are trimmed along with blanks.
  EXPECT_EQ(CheckedUnitName("\v Name\x01 "), "Name");
}

TEST(Generation, UnitNameOfATemplateWithoutUnitName) {
  Rows rows({{"DATATYPE", "Integer"}});
  // A missing row is reported as an unknown macro, unlike a row with an empty value.
  EXPECT_THAT([&] { rows.generation.UnitName(); },
              ThrowsMessage<EMacroError>(StrEq("Unknown macro UNITNAME encountered!")));
}

TEST(PathBesideFile, JoinsToTheFilesDirectoryUnlessAbsolute) {
  // Written with "/"; on Windows every separator of the result is "\\", since ReplaceFileW refuses
  // a path that mixes them.
  const auto native = [](std::string path) {
    if (kNativePathStyle == PathStyle::Windows) std::replace(path.begin(), path.end(), '/', '\\');
    return path;
  };
  // The join works on text alone: ".." is not resolved and a separator at the end of the path
  // stays. A file without a directory adds nothing, and "proj/" counts as a directory with an
  // empty file name.
  struct Case {
    std::string file;
    std::string path;
    std::string joined;
  } cases[] = {
      {"lists.ini", "units", "units"},
      {"proj/lists.ini", "units", native("proj/units")},
      {"proj/", "tpl/a.tpl", native("proj/tpl/a.tpl")},
      {"/m.ini", "out", native("/out")},
      {"a/b/m.ini", "../../top", native("a/b/../../top")},
      {"a/m.ini", "/abs/out", native("/abs/out")},
      {"a/m.ini", "units/", native("a/units/")},
#ifdef _WIN32
      {"a\\m.ini", "out", "a\\out"},
      {"C:m.ini", "out", "C:out"},
      {"a/m.ini", "C:\\out", "C:\\out"},
      {"a/m.ini", "\\out", "\\out"},
#endif
  };
  for (const Case& c : cases) {
    EXPECT_EQ(PathBesideFile(c.file, c.path), c.joined) << c.file << " " << c.path;
  }
  EXPECT_EQ(DirectoryOfFile("a/b/m.ini"), native("a/b"));
  // No separator means an empty directory, not ".".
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
  // ReplaceFileW refuses a path that mixes "/" and "\\": every separator becomes "\\".
  EXPECT_EQ(FormTargetPath("C:/Units/", "MyList"), "C:\\Units\\MyList.PAS");
  EXPECT_EQ(FormTargetPath("units/", "myLIST"), "units\\myLIST.PAS");
  EXPECT_EQ(FormTargetPath("C:", "myLIST"), "C:myLIST.PAS");
#else
  EXPECT_EQ(FormTargetPath("/tmp/units", "MyList"), "/tmp/units/MyList.pas");
  EXPECT_EQ(FormTargetPath("/", "MyList"), "//MyList.pas");
  // A separator is added even after an existing one; within a POSIX path, repeated slashes act as
  // one.
  EXPECT_EQ(FormTargetPath("/tmp/", "myLIST"), "/tmp//myLIST.pas");
#endif
}

using CheckedTargetPathTest = testing::TempDirTest;

#ifdef _WIN32
// Names that Windows refuses, or opens as a device, are refused before anything is made.
TEST_F(CheckedTargetPathTest, RefusesWhatWindowsCannotNameAFile) {
  const std::string dir = dir_.string();
  const std::string device =
      "which Windows takes for a device (CON, PRN, AUX, NUL, COM1 to COM9 and LPT1 to LPT9, with any extension).";
  // A device is recognised in any case by the part before the first full stop, without blanks at
  // its end, so "AUX .x" is refused. The whole part must match: CONSOLE, COM0 and LPT10 pass. The
  // length includes the extension: 251 + 4 = 255 fits, 252 + 4 = 256 does not.
  struct Case {
    std::string unit;
    std::string message;  // empty: accepted
  } cases[] = {
      {"CON", "The UNITNAME CON gives the file name CON.PAS, " + device},
      {"con", "The UNITNAME con gives the file name con.PAS, " + device},
      {"Nul.tar", "The UNITNAME Nul.tar gives the file name Nul.tar.PAS, " + device},
      {"COM1", "The UNITNAME COM1 gives the file name COM1.PAS, " + device},
      {"lpt9", "The UNITNAME lpt9 gives the file name lpt9.PAS, " + device},
      {"AUX .x", "The UNITNAME AUX .x gives the file name AUX .x.PAS, " + device},
      {"Shapes?",
       "The UNITNAME Shapes? gives the file name Shapes?.PAS, which holds \"?\": Windows does not allow it in a "
       "file name."},
      {"a<b",
       "The UNITNAME a<b gives the file name a<b.PAS, which holds \"<\": Windows does not allow it in a file "
       "name."},
      {"a|b",
       "The UNITNAME a|b gives the file name a|b.PAS, which holds \"|\": Windows does not allow it in a file "
       "name."},
      {"a\x01"
       "b",
       "The UNITNAME a\x01"
       "b gives the file name a\x01"
       "b.PAS, which holds a control character (code 1): Windows does not allow it in a file name."},
      {std::string(252, 'B'), "The UNITNAME " + std::string(252, 'B') + " gives the file name " +
                                  std::string(252, 'B') +
                                  ".PAS, whose length of 256 is more than the 255 that "
                                  "directory " +
                                  dir + " allows."},
      {std::string(251, 'B'), ""},
      {"COM0", ""},
      {"CONSOLE", ""},
      {"LPT10", ""},
      {"Shapes", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.unit);
    if (c.message.empty()) {
      EXPECT_EQ(CheckedTargetPath(dir, c.unit), FormTargetPath(dir, c.unit));
    } else {
      EXPECT_THAT([&] { CheckedTargetPath(dir, c.unit); }, ThrowsMessage<EMacroError>(StrEq(c.message)));
    }
  }
  // A file name that ends in a blank or a full stop loses it on Windows.
  EXPECT_EQ(FileNameProblem(dir, "A.", "A"),
            "The UNITNAME A gives the file name A., which ends in a blank or a full stop: Windows would drop it.");
  EXPECT_EQ(FileNameProblem(dir, "A ", "A"),
            "The UNITNAME A gives the file name A , which ends in a blank or a full stop: Windows would drop it.");
  EXPECT_TRUE(Entries().empty());
}
#else
// A name longer than the directory takes is refused before anything is made; a directory still
// to be made is judged by its nearest existing ancestor.
TEST_F(CheckedTargetPathTest, RefusesANameLongerThanTheDirectoryTakes) {
  // pathconf returns -1 both on failure and when there is no limit, so either case skips the test.
  const long longest = ::pathconf(dir_.c_str(), _PC_NAME_MAX);
  if (longest <= 0 || longest > 4096) GTEST_SKIP() << "the temporary directory's file system sets no name limit";
  // With a limit of 255 and the four characters of ".pas", 251 are left for the unit; one more
  // gives a file name of 256.
  const std::size_t fits = static_cast<std::size_t>(longest) - kUnitExtension.size();
  // The second directory does not exist, yet the message must name it in full, not the ancestor
  // whose limit was used.
  for (const std::string& dir : {dir_.string(), dir_.string() + "/new/deeper"}) {
    SCOPED_TRACE(dir);
    const std::string ok(fits, 'B');
    EXPECT_EQ(CheckedTargetPath(dir, ok), dir + "/" + ok + ".pas");
    const std::string unit(fits + 1, 'B');
    EXPECT_THAT(
        [&] { CheckedTargetPath(dir, unit); },
        ThrowsMessage<EMacroError>(StrEq("The UNITNAME " + unit + " gives the file name " + unit +
                                         ".pas, whose length of " + std::to_string(longest + 1) + " is more than the " +
                                         std::to_string(longest) + " that directory " + dir + " allows.")));
  }
  // Names that Windows refuses are file names here.
  for (const std::string unit : {"CON", "Shapes?", "a|b"})
    EXPECT_EQ(CheckedTargetPath(dir_.string(), unit), dir_.string() + "/" + unit + ".pas");
  // This also shows that "new/deeper" was not created while its limit was looked up.
  EXPECT_TRUE(Entries().empty());
}
#endif

}  // namespace
}  // namespace tarvick
