// The Windows side of writing a unit: ReplaceFileW's rare failures, and paths in the ANSI code
// page, double-byte ones (Japanese, Chinese, Korean) included.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#ifdef _WIN32
#include <windows.h>
#endif

#include <string>
#include <vector>

#include "engine/detail/platform.hpp"
#include "engine/macro_error.hpp"
#include "engine/target_path.hpp"
#include "engine/unit_writer.hpp"
#include "engine_fixture.hpp"
#include "file_fixture.hpp"

namespace tarvick {
namespace {

namespace fs = std::filesystem;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::SizeIs;
using ::testing::StartsWith;

class WindowsWriteTest : public testing::TempDirTest {
 protected:
  void Generate(const std::vector<std::string>& lines, const std::string& path) {
    GenerateUnit(lines, engine_.scanner, path, [this](const std::string& m) { reports_.push_back(m); });
  }

  testing::Engine engine_;
  std::vector<std::string> reports_;
};

#ifdef _WIN32
// ReplaceFileW as it fails after it has taken the old file away: 1176 leaves the old file
// deleted, 1177 leaves it under the backup name; the new file is still under its temporary name
// in both.
unsigned long DeleteOldThenFail(const wchar_t* replaced, const wchar_t*, const wchar_t*) {
  ::DeleteFileW(replaced);
  return ERROR_UNABLE_TO_MOVE_REPLACEMENT;
}

unsigned long MoveOldAsideThenFail(const wchar_t* replaced, const wchar_t*, const wchar_t* backup) {
  ::MoveFileW(replaced, backup);
  return ERROR_UNABLE_TO_MOVE_REPLACEMENT_2;
}

// 1176 after the old file was copied to the backup name: both files keep their names.
unsigned long CopyOldThenFail(const wchar_t* replaced, const wchar_t*, const wchar_t* backup) {
  ::CopyFileW(replaced, backup, FALSE);
  return ERROR_UNABLE_TO_MOVE_REPLACEMENT;
}

// The same failures, and then the target's name taken by a directory, so that no move can
// finish the job.
unsigned long DeleteOldBlockNameThenFail(const wchar_t* replaced, const wchar_t*, const wchar_t*) {
  ::DeleteFileW(replaced);
  ::CreateDirectoryW(replaced, nullptr);
  return ERROR_UNABLE_TO_MOVE_REPLACEMENT;
}

unsigned long MoveOldAsideBlockNameThenFail(const wchar_t* replaced, const wchar_t*, const wchar_t* backup) {
  ::MoveFileW(replaced, backup);
  ::CreateDirectoryW(replaced, nullptr);
  return ERROR_UNABLE_TO_MOVE_REPLACEMENT_2;
}

// 1177 while another program holds the new file open and does not let it be renamed.
HANDLE held_replacement = INVALID_HANDLE_VALUE;

unsigned long MoveOldAsideHoldNewThenFail(const wchar_t* replaced, const wchar_t* replacement, const wchar_t* backup) {
  ::MoveFileW(replaced, backup);
  held_replacement = ::CreateFileW(replacement, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                   OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  return ERROR_UNABLE_TO_MOVE_REPLACEMENT_2;
}

// 1175: nothing was moved, both files keep their names.
unsigned long FailBeforeMoving(const wchar_t*, const wchar_t*, const wchar_t*) {
  return ERROR_UNABLE_TO_REMOVE_REPLACED;
}

class ReplaceFailure : public WindowsWriteTest {
 protected:
  void TearDown() override {
    platform::SetReplaceFileForTesting(nullptr);
    if (held_replacement != INVALID_HANDLE_VALUE) ::CloseHandle(held_replacement);
    held_replacement = INVALID_HANDLE_VALUE;
    WindowsWriteTest::TearDown();
  }

  // The error that generating "new" over `target` throws; empty when there is none.
  std::string Failure(const std::string& target, DWORD expected_code) {
    try {
      Generate({"new"}, target);
    } catch (const FileError& error) {
      EXPECT_EQ(error.code().value(), static_cast<int>(expected_code));
      return error.what();
    }
    ADD_FAILURE() << "no error";
    return {};
  }
};

// The new file takes the place that the old one left, and the old one leaves no copy behind.
TEST_F(ReplaceFailure, OldFileTakenAwayStillEndsWithTheNewOne) {
  struct Case {
    const char* name;
    platform::ReplaceFileCall call;
    DWORD attributes;
  } cases[] = {
      {"1176, old file deleted", DeleteOldThenFail, 0},
      {"1176, read-only old file", DeleteOldThenFail, FILE_ATTRIBUTE_READONLY},
      {"1177, old file moved aside", MoveOldAsideThenFail, 0},
      {"1177, read-only old file", MoveOldAsideThenFail, FILE_ATTRIBUTE_READONLY},
  };
  const std::string target = Path("MyList.PAS");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WriteFile(target, "old content");
    ASSERT_TRUE(::SetFileAttributesA(target.c_str(), c.attributes == 0 ? FILE_ATTRIBUTE_NORMAL : c.attributes));
    platform::SetReplaceFileForTesting(c.call);
    reports_.clear();
    Generate({"new"}, target);
    EXPECT_EQ(ReadFile(target), "new\r\n");
    EXPECT_EQ(::GetFileAttributesA(target.c_str()) & FILE_ATTRIBUTE_READONLY, c.attributes);
    EXPECT_THAT(Entries(), ElementsAre("MyList.PAS"));
    EXPECT_THAT(reports_, SizeIs(1));
    ::SetFileAttributesA(target.c_str(), FILE_ATTRIBUTE_NORMAL);
  }
}

// When nothing can take the freed name, the message says that the target is missing and where
// the new file (and the old one, where the system kept it) can be found.
TEST_F(ReplaceFailure, KeptFilesAreNamedWhenNeitherCanTakeTheFreedName) {
  struct Case {
    const char* name;
    platform::ReplaceFileCall call;
    DWORD code;
    bool old_kept;
  } cases[] = {
      {"1176, old file deleted", DeleteOldBlockNameThenFail, ERROR_UNABLE_TO_MOVE_REPLACEMENT, false},
      {"1177, old file moved aside", MoveOldAsideBlockNameThenFail, ERROR_UNABLE_TO_MOVE_REPLACEMENT_2, true},
  };
  const std::string target = Path("MyList.PAS");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WriteFile(target, "old content");
    platform::SetReplaceFileForTesting(c.call);
    const std::string message = Failure(target, c.code);
    // The unit's only copy stays beside the target, and so does the old file where it survived.
    const std::vector<std::string> entries = Entries();
    ASSERT_THAT(entries, SizeIs(c.old_kept ? 3 : 2));
    EXPECT_EQ(entries[0], "MyList.PAS");
    EXPECT_TRUE(fs::is_directory(target));
    const std::string kept = entries.back();
    EXPECT_THAT(kept, StartsWith("~tarvick-"));
    EXPECT_EQ(ReadFile(Path(kept)), "new\r\n");
    if (c.old_kept) {
      const std::string old_copy = entries[1];
      EXPECT_THAT(old_copy, StartsWith("~tarvick-"));
      EXPECT_EQ(ReadFile(Path(old_copy)), "old content");
      EXPECT_EQ(message, "Cannot create file " + target + " (it is missing now: the new file is kept as " + Path(kept) +
                             ", the old one as " + Path(old_copy) + ")");
    } else {
      EXPECT_EQ(message,
                "Cannot create file " + target + " (it is missing now: the new file is kept as " + Path(kept) + ")");
    }
    EXPECT_THAT(reports_, IsEmpty());
    for (const std::string& entry : entries) fs::remove(Path(entry));
  }
}

// Where the old file survived and the new one cannot be moved, the old one goes back, and so
// does its read-only attribute.
TEST_F(ReplaceFailure, OldFileGoesBackWhenTheNewOneCannotBeMoved) {
  const std::string target = Path("MyList.PAS");
  WriteFile(target, "old content");
  ASSERT_TRUE(::SetFileAttributesA(target.c_str(), FILE_ATTRIBUTE_READONLY));
  platform::SetReplaceFileForTesting(MoveOldAsideHoldNewThenFail);
  EXPECT_EQ(Failure(target, ERROR_UNABLE_TO_MOVE_REPLACEMENT_2), "Cannot create file " + target);
  ASSERT_NE(held_replacement, INVALID_HANDLE_VALUE);
  EXPECT_EQ(ReadFile(target), "old content");
  EXPECT_EQ(::GetFileAttributesA(target.c_str()) & FILE_ATTRIBUTE_READONLY, DWORD{FILE_ATTRIBUTE_READONLY});
  // Only the new file, which the other program still holds, is left beside it.
  ::CloseHandle(held_replacement);
  held_replacement = INVALID_HANDLE_VALUE;
  const std::vector<std::string> entries = Entries();
  ASSERT_THAT(entries, SizeIs(2));
  EXPECT_EQ(entries[0], "MyList.PAS");
  EXPECT_THAT(entries[1], StartsWith("~tarvick-"));
  EXPECT_EQ(ReadFile(Path(entries[1])), "new\r\n");
  EXPECT_THAT(reports_, IsEmpty());
  ::SetFileAttributesA(target.c_str(), FILE_ATTRIBUTE_NORMAL);
}

TEST_F(ReplaceFailure, OldFileKeptWhenNothingWasMoved) {
  struct Case {
    const char* name;
    platform::ReplaceFileCall call;
    DWORD code;
  } cases[] = {
      {"1175, nothing moved", FailBeforeMoving, ERROR_UNABLE_TO_REMOVE_REPLACED},
      {"1176, old file copied to the backup name", CopyOldThenFail, ERROR_UNABLE_TO_MOVE_REPLACEMENT},
  };
  const std::string target = Path("MyList.PAS");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WriteFile(target, "old content");
    platform::SetReplaceFileForTesting(c.call);
    EXPECT_EQ(Failure(target, c.code), "Cannot create file " + target);
    EXPECT_EQ(ReadFile(target), "old content");
    EXPECT_THAT(Entries(), ElementsAre("MyList.PAS"));
  }
}

// A path that the ANSI code page cannot hold is an error, not the best-fit look-alike ("A" for
// "\u0100") or "?" that would name another file.
TEST(NarrowPath, CharacterMissingFromTheCodePageIsAnError) {
  for (const wchar_t* name : {L"C:\\Units\\\u0100.PAS", L"C:\\Units\\\u0e01.PAS"}) {
    std::error_code error;
    const std::string narrow = platform::NarrowPath(fs::path(name), error);
    EXPECT_EQ(error.value(), ERROR_NO_UNICODE_TRANSLATION) << narrow;
    EXPECT_EQ(narrow, "");
  }
  std::error_code error;
  EXPECT_EQ(platform::NarrowPath(fs::path(L"C:\\Units\\MyList.PAS"), error), "C:\\Units\\MyList.PAS");
  EXPECT_FALSE(error);
}

// A character of the ANSI code page whose second byte is 0x5C, the byte of "\"; empty when the
// code page has no two-byte characters.
std::string TwoByteCharacterEndingInBackslash() {
  CPINFO info{};
  if (!::GetCPInfo(CP_ACP, &info) || info.MaxCharSize != 2) return {};
  for (int lead = 0x81; lead <= 0xfe; ++lead) {
    const char bytes[2] = {static_cast<char>(lead), '\\'};
    wchar_t wide[2];
    if (::IsDBCSLeadByte(static_cast<BYTE>(lead)) &&
        ::MultiByteToWideChar(CP_ACP, MB_ERR_INVALID_CHARS, bytes, 2, wide, 2) == 1) {
      return {bytes, 2};
    }
  }
  return {};
}

// These run in a second start of the test program under a Japanese locale (code page 932),
// which tests/engine/CMakeLists.txt registers.
class DoubleByteCodePage : public WindowsWriteTest {
 protected:
  void SetUp() override {
    kanji_ = TwoByteCharacterEndingInBackslash();
    if (kanji_.empty()) {
      GTEST_SKIP() << "the ANSI code page " << ::GetACP() << " has no two-byte characters (engine_tests.cp932 "
                   << "runs these under a Japanese locale, when tests.locale_ja could compile it)";
    }
    WindowsWriteTest::SetUp();
  }

  std::string kanji_;  // e.g. U+8868, 0x95 0x5C in code page 932
};

TEST_F(DoubleByteCodePage, SplitSeesNoSeparatorInsideACharacter) {
  struct Case {
    std::string path;
    std::string file;
    std::string directory;
  } cases[] = {
      {"D:\\a\\" + kanji_ + "b.PAS", kanji_ + "b.PAS", "D:\\a"},
      {"D:\\" + kanji_ + "\\MyList.PAS", "MyList.PAS", "D:\\" + kanji_},
      {"D:" + kanji_ + ".PAS", kanji_ + ".PAS", "D:"},
      {kanji_ + ".PAS", kanji_ + ".PAS", ""},
  };
  for (const Case& c : cases) {
    const PathParts parts = SplitTargetPath(c.path);
    EXPECT_EQ(parts.file, c.file) << c.path;
    EXPECT_EQ(parts.directory, c.directory) << c.path;
  }
}

TEST_F(DoubleByteCodePage, DirectoryEndingInTheCharacterGetsItsSeparator) {
  EXPECT_EQ(FormTargetPath("D:\\" + kanji_, "MyList"), "D:\\" + kanji_ + "\\MyList.PAS");
  EXPECT_EQ(FormTargetPath("D:\\" + kanji_ + "\\", "MyList"), "D:\\" + kanji_ + "\\MyList.PAS");
}

TEST_F(DoubleByteCodePage, UnitNameWithTheCharacterIsAFileName) {
  EXPECT_EQ(FindUnitNameStop(kanji_), std::string::npos);
  EXPECT_EQ(FindUnitNameStop(kanji_ + "\\x"), 2u);
  EXPECT_EQ(FindUnitNameStop(kanji_.substr(0, 1) + ":"), 1u);
  EXPECT_EQ(FindUnitNameStop(kanji_.substr(0, 1) + std::string(1, '\0')), 1u);
}

TEST_F(DoubleByteCodePage, UnitFileNamedWithTheCharacter) {
  const std::string directory = dir_.string() + "\\" + kanji_;
  ASSERT_TRUE(::CreateDirectoryA(directory.c_str(), nullptr));
  const std::string unit = kanji_ + kanji_;
  const std::string target = FormTargetPath(directory, unit);
  Generate({"x"}, target);
  EXPECT_EQ(ReadFile(target), "x\r\n");
  EXPECT_THAT(reports_, ElementsAre("Unit " + unit + ".PAS has been created in directory " + directory));
  // The directory holds the unit and nothing else.
  WIN32_FIND_DATAA found{};
  std::vector<std::string> names;
  HANDLE search = ::FindFirstFileA((directory + "\\*").c_str(), &found);
  ASSERT_NE(search, INVALID_HANDLE_VALUE);
  do {
    if (std::string(found.cFileName) != "." && std::string(found.cFileName) != "..") names.push_back(found.cFileName);
  } while (::FindNextFileA(search, &found));
  ::FindClose(search);
  EXPECT_THAT(names, ElementsAre(unit + ".PAS"));
}

// A directory whose name ends in the character is no directory ending in "\\": the path beside
// a file in it gets its separator.
TEST_F(DoubleByteCodePage, PathBesideAFileInTheCharactersDirectory) {
  EXPECT_EQ(PathBesideFile("C:\\work\\" + kanji_ + "\\lists.ini", "units"), "C:\\work\\" + kanji_ + "\\units");
  EXPECT_EQ(PathBesideFile(kanji_ + "/lists.ini", "units/"), kanji_ + "\\units\\");
  EXPECT_EQ(DirectoryOfFile(kanji_ + "\\" + kanji_), kanji_);
}

// The second byte of a character is none of the bytes the path rules look for: "]" (0x5D) in
// U+30BE and "|" (0x7C) in U+30DD, which code page 932 writes 0x83 0x5D and 0x83 0x7C.
TEST_F(DoubleByteCodePage, SecondBytesAreNoDelimitersOrRefusedCharacters) {
  char zo[2] = {};
  char po[2] = {};
  BOOL lossy = FALSE;
  if (::WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, L"\u30be", 1, zo, 2, nullptr, &lossy) != 2 || lossy ||
      ::WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, L"\u30dd", 1, po, 2, nullptr, &lossy) != 2 || lossy ||
      zo[1] != ']' || po[1] != '|') {
    GTEST_SKIP() << "the ANSI code page " << ::GetACP() << " is not 932";
  }
  const std::string bracket(zo, 2);
  const std::string bar(po, 2);
  EXPECT_EQ(FindCharacter("[" + bracket + "]", ']'), 3u);
  EXPECT_EQ(FindCharacter(bracket, ']'), std::string::npos);
  const std::string dir = dir_.string();
  EXPECT_EQ(CheckedTargetPath(dir, bar + bracket), dir + "\\" + bar + bracket + ".PAS");
  EXPECT_EQ(FileNameProblem(dir, bar + ".PAS", "U"), "");
  EXPECT_EQ(FileNameProblem(dir, bar + "|.PAS", "U"),
            "The UNITNAME U gives the file name " + bar +
                "|.PAS, which holds \"|\": Windows does not allow it in a file "
                "name.");
}

// A lead byte without its second byte is no character: no file of a look-alike name is made.
TEST_F(DoubleByteCodePage, BytesThatAreNoCharacterAreAnError) {
  const std::string lead = kanji_.substr(0, 1);
  // Joined as bytes: std::filesystem would take them for UTF-8.
  const std::string directory = dir_.string() + "\\";
  for (const std::string& target : {directory + lead + ".PAS", directory + "a" + lead}) {
    SCOPED_TRACE(target);
    try {
      Generate({"x"}, target);
      ADD_FAILURE() << "no error";
    } catch (const FileError& error) {
      EXPECT_EQ(std::string(error.what()), "Cannot create file " + target);
      EXPECT_EQ(error.code().value(), ERROR_NO_UNICODE_TRANSLATION);
    }
    EXPECT_THAT(Entries(), IsEmpty());
  }
  std::error_code error;
  platform::FsPath(lead, error);
  EXPECT_EQ(error.value(), ERROR_NO_UNICODE_TRANSLATION);
}
#else
TEST_F(WindowsWriteTest, ReplaceFileFailures) { GTEST_SKIP() << "Windows ReplaceFileW"; }
TEST_F(WindowsWriteTest, DoubleByteCodePages) { GTEST_SKIP() << "Windows ANSI code pages"; }
#endif

}  // namespace
}  // namespace tarvick
