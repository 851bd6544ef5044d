/*
 * Checks how template bytes become lines, first on strings in memory and then through files in a
 * temporary directory. The table fixes the splitting rules; the file tests show that the break
 * style leaves no trace in the result and that a path that cannot be read raises FileError naming
 * it. The last test compares the raw bytes of two ways of reading.
 */
#include "engine/template_file.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstddef>
#include <string>

#include "engine/detail/platform.hpp"
#include "engine/macro_error.hpp"
#include "file_fixture.hpp"

namespace tarvick {
namespace {

using ::testing::ElementsAreArray;
using ::testing::StrEq;
using ::testing::ThrowsMessage;

// Strings with a NUL inside pass their length, since a std::string built from a bare literal stops
// at the first NUL. In the nine-byte case "b" is kept although no break ends it, while "c" and "d"
// are dropped.
TEST(ParseTemplate, SplitsAtEveryKindOfLineBreak) {
  struct Case {
    const char* name;
    std::string bytes;
    std::vector<std::string> lines;
  } cases[] = {
      {"empty file", "", {}},
      {"CR LF", "a\r\nb\r\n", {"a", "b"}},
      {"lone LF", "a\nb\n", {"a", "b"}},
      {"lone CR", "a\rb\r", {"a", "b"}},
      {"no break at the end", "a\r\nb", {"a", "b"}},
      {"LF CR ends two lines", "a\n\rb", {"a", "", "b"}},
      {"CR CR LF", "a\r\r\nb", {"a", "", "b"}},
      {"empty lines", "\r\n\r\n", {"", ""}},
      {"blanks and tabs kept", " a \t\r\n\t", {" a \t", "\t"}},
      {"NUL ends the template", std::string("a\r\nb\0c\r\nd", 9), {"a", "b"}},
      {"NUL first", std::string("\0a", 2), {}},
      {"NUL after a break", std::string("a\n\0b", 4), {"a"}},
      {"high bytes pass", "\xe4\xf6\xfc\xff", {"\xe4\xf6\xfc\xff"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> lines = c.lines;
    EXPECT_THAT(ParseTemplate(c.bytes), ElementsAreArray(lines));
  }
}

using ReadTemplateFileTest = testing::TempDirTest;

TEST_F(ReadTemplateFileTest, LoneLfAndCrLfFilesGiveTheSameTemplate) {
  WriteFile(Path("lf.tpl"), "Unit <!UNITNAME>;\n\nEnd.\n");
  WriteFile(Path("crlf.tpl"), "Unit <!UNITNAME>;\r\n\r\nEnd.\r\n");
  EXPECT_EQ(ReadTemplateFile(Path("lf.tpl")), ReadTemplateFile(Path("crlf.tpl")));
  // The Unit line, an empty line and the End line: the final break opens no fourth line.
  EXPECT_EQ(ReadTemplateFile(Path("lf.tpl")).size(), 3u);
}

TEST_F(ReadTemplateFileTest, UnreadablePathsRaiseCannotOpen) {
  const std::string missing = Path("missing.tpl");
  EXPECT_THAT([&] { ReadTemplateFile(missing); }, ThrowsMessage<FileError>(StrEq("Cannot open file " + missing)));
  // A directory exists, and POSIX even lets it be opened for reading, yet it must give the same
  // message as a missing file.
  const std::string directory = dir_.string();
  EXPECT_THAT([&] { ReadTemplateFile(directory); }, ThrowsMessage<FileError>(StrEq("Cannot open file " + directory)));
}

// A file read in two halves at once holds the same bytes as one read in one piece: halves cut
// at a huge page, a first half of nothing, and sizes that are not a multiple of anything.
TEST_F(ReadTemplateFileTest, ReadingInHalvesGivesEveryByteInOrder) {
  constexpr std::size_t kMiB = std::size_t{1} << 20;
  for (const std::size_t size : {std::size_t{1}, 2 * kMiB - 1, 4 * kMiB + 5, 9 * kMiB + 123}) {
    SCOPED_TRACE(size);
    std::string content(size, '\0');
    // The i / 4093 term shifts the 251-byte pattern along the way, so bytes put at a wrong offset
    // do not match by mere repetition.
    for (std::size_t i = 0; i < size; ++i) content[i] = static_cast<char>((i * 7 + i / 4093) % 251);
    WriteFile(Path("big.tpl"), content);
    // Every size reaches a threshold of 0; none of these reaches the largest size_t.
    for (const std::size_t parallel_from : {std::size_t{0}, ~std::size_t{0}}) {
      platform::FileBytes bytes;
      ASSERT_FALSE(platform::ReadWholeFile(Path("big.tpl"), bytes, parallel_from));
      ASSERT_EQ(bytes.View().size(), size);
      EXPECT_TRUE(bytes.View() == content) << "read with two threads from " << parallel_from;
    }
  }
}

}  // namespace
}  // namespace tarvick
