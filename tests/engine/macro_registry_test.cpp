/*
 * Checks how a macro name becomes text: GetMacroValue tries the built-in macros first, then the
 * table's rows, and trims a row's value before returning it. Lookups read the table, the options
 * and the date source at the moment of the call, so several tests change one of them between two
 * calls. The later tests call the parts beneath directly: DefinesMacro, DateMacro, UtcDate and
 * NameMatches. Date format and letter case depend on the process-wide C locale, so tests that
 * switch it hold a LocaleGuard and skip when the system lacks the locale.
 */
#include "engine/macro_registry.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <clocale>
#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <optional>
#include <type_traits>

#include "engine/macro_error.hpp"
#include "engine/name_compare.hpp"
#include "engine_fixture.hpp"

namespace tarvick {
namespace {

using testing::Engine;
using ::testing::StrEq;
using ::testing::ThrowsMessage;

// The built-in routines refer to the registry's own options and date source: a copy would reach the original's.
static_assert(!std::is_copy_constructible_v<MacroRegistry> && !std::is_copy_assignable_v<MacroRegistry>);

TEST(MacroRegistry, IsCompleteWhenConstructed) {
  // The registry refers to the table and options instead of owning them, so both are declared
  // first and outlive it.
  VectorMacroTable table;
  const FixedOptions options(true, false, true);
  const MacroRegistry registry(table, options, testing::FixedDate);
  std::vector<std::string> names;
  for (const auto& m : registry.BuiltinMacros()) names.push_back(m.name);
  EXPECT_THAT(names, ::testing::ElementsAre("DATE", "VERSION", "DEFINES"));
  EXPECT_EQ(registry.GetMacroValue("DATE"), "03/05/24");
  // The flags true, false, true leave out the middle define: two lines, one CR LF between them and
  // none at the end.
  EXPECT_EQ(registry.GetMacroValue("defines"), "{$DEFINE TVK_OWNSOBJECTS}\r\n{$DEFINE TVK_USECOMPAREPROC}");
  for (const char* name : {"DATE", "version", "Defines"}) EXPECT_TRUE(IsBuiltinMacro(name)) << name;
  // Letter case is ignored but blanks count, so "DATE " with its trailing blank is not the
  // built-in.
  for (const char* name : {"DATE ", "UNITNAME", ""}) EXPECT_FALSE(IsBuiltinMacro(name)) << name;
}

TEST(GetMacroValue, BuiltinsWinOverRowsInAnyLetterCase) {
  Engine e;
  // Rows may carry a built-in's name; their values are then unreachable, whichever spelling the
  // row or the caller uses.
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
  // The first and third rows have the same name once case is ignored, and the earlier one answers
  // for every spelling. An empty name is an ordinary key that finds its own row, not an error.
  e.SetRows({{"UNITNAME", "MyList"}, {"", "empty name"}, {"unitname", "second row never wins"}});
  for (const Case& c : cases) EXPECT_EQ(e.registry.GetMacroValue(c.asked), c.expected) << c.asked;
}

TEST(GetMacroValue, NamesWithBlanksAreOtherNames) {
  Engine e;
  e.SetRows({{"UNITNAME", "MyList"}, {" UNITNAME ", "padded"}});
  EXPECT_EQ(e.registry.GetMacroValue(" UNITNAME "), "padded");
  // The two blanks before "encountered" in the message are the asked name's own trailing blank and
  // the message's separator: the name is quoted untrimmed.
  EXPECT_THAT([&] { e.registry.GetMacroValue("UNITNAME "); },
              ThrowsMessage<EMacroError>(StrEq("Unknown macro UNITNAME  encountered!")));
}

TEST(GetMacroValue, TrimsControlCharactersAndBlanksAtBothEnds) {
  struct Case {
    // A std::string, not a C string, because one cell holds NUL bytes: the explicit length 3 keeps
    // "\0y\0" whole. Every byte up to and including the blank is stripped at the ends, while the
    // blank inside "a b" stays. Where char is signed, 0xA0 is negative, so a plain signed
    // comparison with ' ' would wrongly strip it.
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
  // A value remembered from the first lookup would still give "first" here.
  e.table.SetValueCell(0, "second");
  EXPECT_EQ(e.registry.GetMacroValue("A"), "second");
  // The options change after the registry was built, so a copy taken at construction would miss
  // it.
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
    // The routine must replace what the string holds. With no option checked the expected value is
    // empty, which fails if the routine only appends or returns early.
    std::string value = "stale";
    DefinesMacro(value, FixedOptions(c.owns, c.pointers, c.compare));
    EXPECT_EQ(value, c.expected);
  }
}

TEST(AppendDefineLine, SeparatesWithCrLfOnlyBetweenLines) {
  std::string text;
  // The separator goes before a line, and only when text is already there, so no caller has to
  // remove a trailing CR LF.
  AppendDefineLine(text, "a");
  EXPECT_EQ(text, "a");
  AppendDefineLine(text, "b");
  EXPECT_EQ(text, "a\r\nb");
}

TEST(DateMacro, ReadsTheClockAtEveryCall) {
  int calls = 0;
  DateSource clock = [&] {
    std::tm date = testing::FixedDate();
    // The postfix increment adds 0 on the first call and 1 on the second, giving March 5 and then
    // March 6. A date kept from the first call would repeat 03/05/24.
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

// The same calendar on every system, before 1970 and after 3000 too.
TEST(UtcDate, GivesTheCalendarDateOfTheInstant) {
  struct Case {
    std::int64_t instant;
    // Wider than int: the last case's year is 2147485547, which is the largest 32-bit tm_year,
    // 2147483647, plus 1900.
    std::int64_t year;
    // Month and day count from 1, but weekday counts from Sunday = 0 and day_of_year from 0:
    // February 29, 2000 is 31 + 28 = 59. Instants before 1970 must round down to the day: -1 is
    // 23:59:59 on December 31, 1969, not a negative time on January 1.
    int month, day, hour, minute, second, weekday, day_of_year;
  } cases[] = {
      {0, 1970, 1, 1, 0, 0, 0, 4, 0},
      {-1, 1969, 12, 31, 23, 59, 59, 3, 364},
      {-86400, 1969, 12, 31, 0, 0, 0, 3, 364},
      {951782400, 2000, 2, 29, 0, 0, 0, 2, 59},
      {1700000000, 2023, 11, 14, 22, 13, 20, 2, 317},
      {1709596799, 2024, 3, 4, 23, 59, 59, 1, 63},
      {253402300799, 9999, 12, 31, 23, 59, 59, 5, 364},
      {-62135596800, 1, 1, 1, 0, 0, 0, 1, 0},
      // The last second whose year the calendar type still holds.
      {67768036191676799, 2147485547, 12, 31, 23, 59, 59, 3, 364},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.instant);
    const std::tm date = UtcDate(static_cast<std::time_t>(c.instant));
    // The sum is made in 64 bits because adding 1900 to the largest tm_year would overflow an int.
    EXPECT_EQ(date.tm_year + std::int64_t{1900}, c.year);
    EXPECT_EQ(date.tm_mon + 1, c.month);
    EXPECT_EQ(date.tm_mday, c.day);
    EXPECT_EQ(date.tm_hour, c.hour);
    EXPECT_EQ(date.tm_min, c.minute);
    EXPECT_EQ(date.tm_sec, c.second);
    EXPECT_EQ(date.tm_wday, c.weekday);
    EXPECT_EQ(date.tm_yday, c.day_of_year);
  }
  // The first instant is one second past the last case above. Years that tm_year cannot hold yield
  // a day of month of 0, which no real date has, so callers can tell the failure from a date.
  for (const std::int64_t beyond :
       {std::int64_t{67768036191676800}, std::int64_t{99999999999999999}, -std::int64_t{67768040609827200} - 1}) {
    EXPECT_EQ(UtcDate(static_cast<std::time_t>(beyond)).tm_mday, 0) << beyond;
  }
}

// Restores the process's locale when a test has changed it.
class LocaleGuard {
 public:
  // A null locale argument only queries. The result is copied at once because later setlocale
  // calls may overwrite the C library's buffer.
  LocaleGuard() : saved_(std::setlocale(LC_ALL, nullptr)) {
    if (const char* path = std::getenv("LOCPATH")) saved_path_ = path;
  }
  ~LocaleGuard() {
#ifndef _WIN32
    // LOCPATH goes back before the setlocale call below, so that the saved locale is looked up
    // where it was first found. An unset variable is unset again rather than left empty.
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
  // Empty when LOCPATH was not set at all, which differs from being set to an empty string.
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
    // Tried only after the installed locales have failed. A failed setlocale changes nothing, so
    // the second attempt starts from the same state.
    guard.SetLocalePath(TARVICK_TEST_LOCALE_DIR);
    if (std::setlocale(LC_TIME, "de_DE.UTF-8") == nullptr) {
      GTEST_SKIP() << "de_DE.UTF-8 is neither installed nor compiled in " TARVICK_TEST_LOCALE_DIR
                   << " (the test engine.locale_setup compiles it; it needs the Debian package locales)";
    }
  }
  // The same date now comes out day first with a four-digit year: the format is taken from the
  // locale at the call, not fixed earlier.
  DateMacro(value, testing::FixedDate);
  EXPECT_EQ(value, "05.03.2024");
}

TEST(NameMatches, FoldsCaseOfTheLocaleNotOnlyAscii) {
  LocaleGuard guard;
  if (std::setlocale(LC_CTYPE, "C.UTF-8") == nullptr) GTEST_SKIP() << "C.UTF-8 locale not available";
  // The literals are split before the final e because a hex escape takes in every hex digit that
  // follows, and e is one.
  EXPECT_TRUE(
      NameMatches("gr\xc3\xb6\xc3\x9f"
                  "e",
                  "GR\xc3\x96\xc3\x9f"
                  "E"));                                                             // größe / GRÖßE
  EXPECT_TRUE(NameMatches("\xd0\xb8\xd0\xbc\xd1\x8f", "\xd0\x98\xd0\x9c\xd0\xaf"));  // имя / ИМЯ
  // Only case is folded: an accented letter stays different from its base letter.
  EXPECT_FALSE(NameMatches("\xc3\xa4", "a"));
}

// A byte that starts no character compares as itself and never as the character whose code
// has the byte's value: in UTF-8, 0xF7 alone against U+00F7; in Shift JIS (code page 932),
// where U+00F7 is 0x81 0x80, the lead byte 0xF7 without its second byte.
TEST(NameMatches, UndecodableByteIsNoCharacter) {
  struct Case {
    const char* locale;
    std::string character;
  } cases[] = {
      {"C.UTF-8", "\xc3\xb7"},
      {".932", "\x81\x80"},
      {"ja_JP.SJIS", "\x81\x80"},
  };
  LocaleGuard guard;
  int tried = 0;
  for (const Case& c : cases) {
    // Locale names differ between systems, so missing ones are passed over and the test skips only
    // if none could be set.
    if (std::setlocale(LC_CTYPE, c.locale) == nullptr) continue;
    SCOPED_TRACE(c.locale);
    ++tried;
    EXPECT_FALSE(NameMatches("\xf7", c.character));
    EXPECT_FALSE(NameMatches(c.character, "\xf7"));
    // The first letters match by case folding, which leaves the decision to the stray byte at the
    // end.
    EXPECT_FALSE(NameMatches("a\xf7", "A" + c.character));
    // The counterpart: a properly encoded character still matches itself, so the refusals above
    // are not due to the character being unreadable.
    EXPECT_TRUE(NameMatches("A" + c.character, "a" + c.character));
  }
  if (tried == 0) GTEST_SKIP() << "neither a UTF-8 nor a Shift JIS locale is available";
}

TEST(NameMatches, ComparesWholeNames) {
  struct Case {
    // "[" and "{", like "@" and "`", differ by 0x20 just as "A" and "a" do, so folding by that bit
    // alone would wrongly join them. "A\0" has length 2 and must not match "A", which a comparison
    // stopping at NUL would allow.
    std::string a, b;
    bool match;
  } cases[] = {
      {"UNITNAME", "unitname", true},
      {"UNITNAME", "UNITNAM", false},
      {"A B", "a b", true},
      {"A", " A", false},
      {"", "", true},
      {"[", "{", false},
      {"@", "`", false},
      {"\xff", "\xff", true},
      {"\xff", "\xfe", false},
      {std::string("A\0", 2), "A", false},
  };
  for (const Case& c : cases) EXPECT_EQ(NameMatches(c.a, c.b), c.match) << c.a << " vs " << c.b;
}

}  // namespace
}  // namespace tarvick
