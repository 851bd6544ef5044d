#include "engine/generate.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/macro_error.hpp"
#include "engine/target_path.hpp"
#include "engine_fixture.hpp"

namespace tarvick {
namespace {

using ::testing::ElementsAre;
using testing::Engine;
using ::testing::IsEmpty;
using ::testing::StrEq;
using ::testing::ThrowsMessage;

TEST(BlankMacroNames, ListsBlankRowsInTableOrderEmptyNamesIncluded) {
  Engine e;
  e.SetRows({{"UNITNAME", "MyList"}, {"USESCLAUSE", "  "}, {"", ""}, {"DATATYPE", "\t\r\n"}, {"X", " a "}});
  EXPECT_THAT(BlankMacroNames(e.table), ElementsAre("USESCLAUSE", "", "DATATYPE"));
  e.SetRows({{"A", "1"}});
  EXPECT_THAT(BlankMacroNames(e.table), IsEmpty());
}

TEST(UndefinedMacrosQuestion, SingularAndPlural) {
  EXPECT_EQ(UndefinedMacrosQuestion({"DATATYPE"}), "Macro DATATYPE is undefined. Proceed anyway?");
  EXPECT_EQ(UndefinedMacrosQuestion({"USESCLAUSE", "DATATYPE"}),
            "Macros USESCLAUSE, DATATYPE are undefined. Proceed anyway?");
  EXPECT_EQ(UndefinedMacrosQuestion({"A", "", "B"}), "Macros A, , B are undefined. Proceed anyway?");
}

TEST(ResolveUnitName, GivesTheTrimmedValue) {
  Engine e;
  e.SetRows({{"unitname", "  MixedCase \t"}});
  EXPECT_EQ(ResolveUnitName(e.registry), "MixedCase");
}

TEST(ResolveUnitName, RefusesWhatCannotNameAFileInTheDirectory) {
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
    Engine e;
    e.SetRows({{"UNITNAME", c.value}});
    try {
      ResolveUnitName(e.registry);
      ADD_FAILURE() << "accepted " << c.value;
    } catch (const EMacroError& error) {
      EXPECT_EQ(std::string(error.what()), c.message.substr(0, c.message.find('\0')));
    }
  }
}

TEST(ResolveUnitName, TemplateWithoutUnitName) {
  Engine e;
  e.SetRows({{"DATATYPE", "Integer"}});
  EXPECT_THAT([&] { ResolveUnitName(e.registry); },
              ThrowsMessage<EMacroError>(StrEq("Unknown macro UNITNAME encountered!")));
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
  EXPECT_EQ(FormTargetPath("/", "MyList"), "//MyList.pas");
  EXPECT_EQ(FormTargetPath("/tmp/", "myLIST"), "/tmp//myLIST.pas");
#endif
}

}  // namespace
}  // namespace tarvick
