#include "engine/name_index.hpp"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdint>
#include <cwchar>
#include <cwctype>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/macro_table.hpp"
#include "engine/name_compare.hpp"

namespace tarvick {
namespace {

// Restores the process's character type locale when a test has changed it.
class CtypeGuard {
 public:
  CtypeGuard() : saved_(std::setlocale(LC_CTYPE, nullptr)) {}
  ~CtypeGuard() { std::setlocale(LC_CTYPE, saved_.c_str()); }

 private:
  std::string saved_;
};

// The character as the current locale writes it, or nothing when it cannot.
std::optional<std::string> Encode(wint_t c) {
  char buffer[MB_LEN_MAX];
  std::mbstate_t state{};
  const std::size_t n = std::wcrtomb(buffer, static_cast<wchar_t>(c), &state);
  if (n == static_cast<std::size_t>(-1)) return std::nullopt;
  return std::string(buffer, n);
}

// Every pair of characters that the locale's case comparison finds equal, written inside a
// name, must give names of one key; otherwise a lookup by key would miss a name that the
// comparison matches. The pairs are found by grouping all characters by their upper and by
// their lower case.
void ExpectMatchingNamesShareTheirKey(const char* locale) {
  SCOPED_TRACE(locale);
  // wint_t has 16 bits on Windows: the loop counts in a wider type.
  std::map<wint_t, std::vector<std::string>> by_upper;
  std::map<wint_t, std::vector<std::string>> by_lower;
  for (std::uint32_t code = 1; code <= 0xFFFF && code <= WCHAR_MAX; ++code) {
    const auto c = static_cast<wint_t>(code);
    const std::optional<std::string> text = Encode(c);
    if (!text) continue;
    by_upper[std::towupper(c)].push_back(*text);
    by_lower[std::towlower(c)].push_back(*text);
  }
  int pairs = 0;
  for (const auto* groups : {&by_upper, &by_lower}) {
    for (const auto& [folded, members] : *groups) {
      for (std::size_t i = 1; i < members.size(); ++i) {
        const std::string a = "x" + members[0] + "Name";
        const std::string b = "X" + members[i] + "nAME";
        if (!NameMatches(a, b)) continue;
        ++pairs;
        EXPECT_EQ(NameKey(a), NameKey(b)) << a << " vs " << b;
      }
    }
  }
  EXPECT_GT(pairs, 26);
}

TEST(NameKey, SharedByEveryPairOfNamesThatMatch) {
  CtypeGuard guard;
  int tried = 0;
  for (const char* locale : {"C", "C.UTF-8", "de_DE.UTF-8", "tr_TR.UTF-8", ".1252", ".932", "ja_JP.SJIS"}) {
    if (std::setlocale(LC_CTYPE, locale) == nullptr) continue;
    ++tried;
    ExpectMatchingNamesShareTheirKey(locale);
  }
  EXPECT_GT(tried, 0);
}

TEST(NameKey, JoinsLettersOutsideAsciiWithTheirAsciiPeers) {
  CtypeGuard guard;
  if (std::setlocale(LC_CTYPE, "C.UTF-8") == nullptr) GTEST_SKIP() << "C.UTF-8 locale not available";
  const struct {
    std::string a, b;
  } cases[] = {
      {"\xc5\xbfIZE", "size"},  // long s, whose capital is S
      {"\xe2\x84\xaa"
       "EY",
       "key"},  // Kelvin sign, whose small letter is k
      {"GR\xc3\x96SSE", "gr\xc3\xb6sse"},
  };
  for (const auto& c : cases) {
    if (!NameMatches(c.a, c.b)) continue;  // a C library that folds neither
    EXPECT_EQ(NameKey(c.a), NameKey(c.b)) << c.a << " vs " << c.b;
  }
  EXPECT_NE(NameKey("SIZE"), NameKey("SIZE "));
}

TEST(NameIndex, FindsTheFirstMatchingNameInListOrder) {
  const std::vector<std::string> names = {"Alpha", "BETA", "alpha", "beta ", "", "Gamma"};
  NameIndex index;
  for (const std::string& name : names) index.Add(name);
  const auto name_at = [&names](int i) -> const std::string& { return names[static_cast<std::size_t>(i)]; };
  const struct {
    std::string name;
    int position;
  } cases[] = {
      {"ALPHA", 0}, {"alpha", 0}, {"beta", 1}, {"BETA ", 3}, {"", 4}, {"gamma", 5}, {"delta", -1}, {" alpha", -1},
  };
  for (const auto& c : cases) EXPECT_EQ(index.Find(c.name, name_at), c.position) << "'" << c.name << "'";
  index.Clear();
  EXPECT_EQ(index.Find("ALPHA", name_at), -1);
}

TEST(NameIndex, FindsEveryOneOfManyNames) {
  std::vector<std::string> names;
  NameIndex index;
  for (int i = 0; i < 50'000; ++i) {
    names.push_back("m" + std::to_string(i));
    index.Add(names.back());
  }
  const auto name_at = [&names](int i) -> const std::string& { return names[static_cast<std::size_t>(i)]; };
  for (int i = 0; i < 50'000; ++i) {
    ASSERT_EQ(index.Find("M" + std::to_string(i), name_at), i);
  }
  EXPECT_EQ(index.Find("m50000", name_at), -1);
}

TEST(MacroTable, IndexOfFollowsChangedNames) {
  VectorMacroTable table(3);
  table.SetNameCell(0, "A");
  table.SetNameCell(1, "B");
  table.SetNameCell(2, "a");
  EXPECT_EQ(table.IndexOf("a"), 0);
  EXPECT_EQ(table.IndexOf("C"), -1);
  table.SetNameCell(0, "C");
  EXPECT_EQ(table.IndexOf("a"), 2);
  EXPECT_EQ(table.IndexOf("c"), 0);
  table.SetRowCount(2);
  EXPECT_EQ(table.IndexOf("a"), -1);
  VectorMacroTable copy = table;
  copy.SetNameCell(1, "D");
  EXPECT_EQ(copy.IndexOf("d"), 1);
  EXPECT_EQ(table.IndexOf("d"), -1);
  EXPECT_EQ(table.IndexOf("b"), 1);
}

}  // namespace
}  // namespace tarvick
