#include "engine/macro_registry.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <optional>

#include "engine/macro_error.hpp"
#include "engine/name_compare.hpp"
#include "engine_fixture.hpp"

namespace tarvick {
namespace {

using ::testing::StrEq;
using ::testing::ThrowsMessage;
using testing::Engine;

TEST(MacroRegistry, RegistersBuiltinsOnceInOrder) {
  Engine e;
  e.registry.RegisterBuiltinMacros();
  std::vector<std::string> names;
  for (const auto& m : e.registry.BuiltinMacros()) names.push_back(m.name);
  EXPECT_THAT(names, ::testing::ElementsAre("DATE", "VERSION", "DEFINES"));
}

TEST(GetMacroValue, BuiltinsWinOverRowsInAnyLetterCase) {
  Engine e;
  e.SetRows({{"DATE", "row value"}, {"version", "row value"}});
  for (const char* name : {"DATE", "date", "Date"}) EXPECT_EQ(e.registry.GetMacroValue(name), "03/05/24") << name;
  EXPECT_EQ(e.registry.GetMacroValue("VeRsIoN"), "1.0");
}

TEST(GetMacroValue, ResolvesRowsByWholeNameIgnoringCase) {
  struct Case {
    const char* asked;
    const char* expected;
  } cases[] = {{"UNITNAME", "MyList"}, {"unitname", "MyList"}, {"UnitName", "MyList"}, {"", "empty name"}};
  Engine e;
  e.SetRows({{"UNITNAME", "MyList"}, {"", "empty name"}, {"unitname", "second row never wins"}});
  for (const Case& c : cases) EXPECT_EQ(e.registry.GetMacroValue(c.asked), c.expected) << c.asked;
}

TEST(GetMacroValue, NamesWithBlanksAreOtherNames) {
  Engine e;
  e.SetRows({{"UNITNAME", "MyList"}, {" UNITNAME ", "padded"}});
  EXPECT_EQ(e.registry.GetMacroValue(" UNITNAME "), "padded");
  EXPECT_THAT([&] { e.registry.GetMacroValue("UNITNAME "); },
              ThrowsMessage<EMacroError>(StrEq("Unknown macro UNITNAME  encountered!")));
}

TEST(GetMacroValue, TrimsControlCharactersAndBlanksAtBothEnds) {
  struct Case {
    std::string cell;
    std::string expected;
  } cases[] = {
      {"  TMyList\t", "TMyList"}, {"a b", "a b"},     {"", ""},
      {" \t\r\n ", ""},           {"\x01x\x1f", "x"}, {std::string("\0y\0", 3), "y"},
      {"\xa0x\xa0", "\xa0x\xa0"},  // bytes above 127 are kept
  };
  for (const Case& c : cases) {
    Engine e;
    e.SetRows({{"V", c.cell}});
    EXPECT_EQ(e.registry.GetMacroValue("V"), c.expected);
  }
}

TEST(GetMacroValue, UnknownNameNamesItAsAsked) {
  Engine e;
  e.SetRows({{"UNITNAME", "x"}});
  EXPECT_THAT([&] { e.registry.GetMacroValue("FOO"); },
              ThrowsMessage<EMacroError>(StrEq("Unknown macro FOO encountered!")));
}

TEST(GetMacroValue, ReadsTableAndOptionsAtEveryCall) {
  Engine e;
  e.SetRows({{"A", "first"}});
  EXPECT_EQ(e.registry.GetMacroValue("A"), "first");
  e.table.SetValueCell(0, "second");
  EXPECT_EQ(e.registry.GetMacroValue("A"), "second");
  e.options.Set(Option::CompareProc, true);
  EXPECT_EQ(e.registry.GetMacroValue("DEFINES"), "{$DEFINE TVK_USECOMPAREPROC}");
}

TEST(DefinesMacro, OneLinePerCheckedOptionInFixedOrder) {
  struct Case {
    bool owns, pointers, compare;
    std::string expected;
  } cases[] = {
      {false, false, false, ""},
      {true, false, false, "{$DEFINE TVK_OWNSOBJECTS}"},
      {false, false, true, "{$DEFINE TVK_USECOMPAREPROC}"},
      {true, false, true, "{$DEFINE TVK_OWNSOBJECTS}\r\n{$DEFINE TVK_USECOMPAREPROC}"},
      {false, true, true, "{$DEFINE TVK_USEPOINTERS}\r\n{$DEFINE TVK_USECOMPAREPROC}"},
      // The window never checks the first two together; the routine does not rely on that.
      {true, true, true, "{$DEFINE TVK_OWNSOBJECTS}\r\n{$DEFINE TVK_USEPOINTERS}\r\n{$DEFINE TVK_USECOMPAREPROC}"},
  };
  for (const Case& c : cases) {
    std::string value = "stale";
    DefinesMacro(value, FixedOptions(c.owns, c.pointers, c.compare));
    EXPECT_EQ(value, c.expected);
  }
}

TEST(AppendDefineLine, SeparatesWithCrLfOnlyBetweenLines) {
  std::string text;
  AppendDefineLine(text, "a");
  EXPECT_EQ(text, "a");
  AppendDefineLine(text, "b");
  EXPECT_EQ(text, "a\r\nb");
}

TEST(DateMacro, ReadsTheClockAtEveryCall) {
  int calls = 0;
  DateSource clock = [&] {
    std::tm date = testing::FixedDate();
    date.tm_mday += calls++;  // midnight passes between two references
    return date;
  };
  std::string first;
  std::string second;
  DateMacro(first, clock);
  DateMacro(second, clock);
  EXPECT_EQ(first, "03/05/24");
  EXPECT_EQ(second, "03/06/24");
}

// Restores the process's locale when a test has changed it.
class LocaleGuard {
 public:
  LocaleGuard() : saved_(std::setlocale(LC_ALL, nullptr)) {
    if (const char* path = std::getenv("LOCPATH")) saved_path_ = path;
  }
  ~LocaleGuard() {
#ifndef _WIN32
    if (saved_path_) {
      ::setenv("LOCPATH", saved_path_->c_str(), 1);
    } else {
      ::unsetenv("LOCPATH");
    }
#endif
    std::setlocale(LC_ALL, saved_.c_str());
  }

  // Makes the C library (glibc: LOCPATH) look for locales in `dir` until the guard ends.
  void SetLocalePath([[maybe_unused]] const char* dir) {
#ifndef _WIN32
    ::setenv("LOCPATH", dir, 1);
#endif
  }

 private:
  std::string saved_;
  std::optional<std::string> saved_path_;
};

TEST(DateMacro, FollowsTheCurrentTimeLocale) {
  LocaleGuard guard;
  if (std::setlocale(LC_TIME, "C.UTF-8") == nullptr) GTEST_SKIP() << "C.UTF-8 locale not available";
  std::string value;
  DateMacro(value, testing::FixedDate);
  EXPECT_EQ(value, "03/05/24");
  // A fresh system has no de_DE: the test set-up (engine.locale_setup) compiles it here.
  if (std::setlocale(LC_TIME, "de_DE.UTF-8") == nullptr) {
    guard.SetLocalePath(TARVICK_TEST_LOCALE_DIR);
    if (std::setlocale(LC_TIME, "de_DE.UTF-8") == nullptr) {
      GTEST_SKIP() << "de_DE.UTF-8 is neither installed nor compiled in " TARVICK_TEST_LOCALE_DIR
                   << " (the test engine.locale_setup compiles it; it needs the Debian package locales)";
    }
  }
  DateMacro(value, testing::FixedDate);
  EXPECT_EQ(value, "05.03.2024");
}

TEST(NameMatches, FoldsCaseOfTheLocaleNotOnlyAscii) {
  LocaleGuard guard;
  if (std::setlocale(LC_CTYPE, "C.UTF-8") == nullptr) GTEST_SKIP() << "C.UTF-8 locale not available";
  EXPECT_TRUE(NameMatches("gr\xc3\xb6\xc3\x9f" "e", "GR\xc3\x96\xc3\x9f" "E"));  // größe / GRÖßE
  EXPECT_TRUE(NameMatches("\xd0\xb8\xd0\xbc\xd1\x8f", "\xd0\x98\xd0\x9c\xd0\xaf"));  // имя / ИМЯ
  EXPECT_FALSE(NameMatches("\xc3\xa4", "a"));
}

TEST(NameMatches, ComparesWholeNames) {
  struct Case {
    std::string a, b;
    bool match;
  } cases[] = {
      {"UNITNAME", "unitname", true}, {"UNITNAME", "UNITNAM", false}, {"A B", "a b", true},
      {"A", " A", false},             {"", "", true},                 {"[", "{", false},
      {"@", "`", false},              {"\xff", "\xff", true},         {"\xff", "\xfe", false},
      {std::string("A\0", 2), "A", false},
  };
  for (const Case& c : cases) EXPECT_EQ(NameMatches(c.a, c.b), c.match) << c.a << " vs " << c.b;
}

}  // namespace
}  // namespace tarvick
