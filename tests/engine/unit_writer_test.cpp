/*
 * Tests the way from template lines to a file on disk. Path splitting is checked for both path
 * styles, then a writer that gathers new contents aside and puts them in place at its commit, then
 * the expansion of lines into CR LF bytes and the check that must fail exactly where expansion
 * fails. The GenerateUnit tests run these steps together on a real directory: lines go through the
 * fixture's scanner, the bytes land in the target, and a report is collected on success. On
 * failure they look for the old content, an unchanged directory listing and no report.
 */
#include "engine/unit_writer.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#ifdef _WIN32
#include <windows.h>
#else
#include <sys/resource.h>
#include <sys/stat.h>
#endif

#include <optional>

#include "engine/generate.hpp"
#include "engine/macro_error.hpp"
#include "engine/process_setup.hpp"
#include "engine/target_path.hpp"
#include "engine_fixture.hpp"
#include "file_fixture.hpp"

namespace tarvick {
namespace {

namespace fs = std::filesystem;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::StrEq;
using ::testing::ThrowsMessage;

// A single separator after an ordinary directory name is dropped, as in "C:\Units". A root or a
// doubled separator stays whole, so "D:\a\\MyList.PAS" gives "D:\a\\", and a bare drive splits
// after its colon.
TEST(SplitTargetPath, WindowsRules) {
  struct Case {
    const char* path;
    const char* file;
    const char* directory;
  } cases[] = {
      {"C:\\Units\\MyList.PAS", "MyList.PAS", "C:\\Units"},
      {"C:\\MyList.PAS", "MyList.PAS", "C:\\"},
      {"C:\\\\MyList.PAS", "MyList.PAS", "C:\\\\"},
      {"\\\\server\\share\\MyList.PAS", "MyList.PAS", "\\\\server\\share"},
      {"C:MyList.PAS", "MyList.PAS", "C:"},
      {"\\MyList.PAS", "MyList.PAS", "\\"},
      {"MyList.PAS", "MyList.PAS", ""},
      {"D:\\a\\\\MyList.PAS", "MyList.PAS", "D:\\a\\\\"},
  };
  for (const Case& c : cases) {
    const PathParts parts = SplitTargetPath(c.path, PathStyle::Windows);
    EXPECT_EQ(parts.file, c.file) << c.path;
    EXPECT_EQ(parts.directory, c.directory) << c.path;
  }
}

// Backslash and colon are ordinary characters here, so "C:\x:MyList.pas" is all file name and its
// directory is empty.
TEST(SplitTargetPath, PosixRules) {
  struct Case {
    const char* path;
    const char* file;
    const char* directory;
  } cases[] = {
      {"/home/me/units/MyList.pas", "MyList.pas", "/home/me/units"},
      {"/MyList.pas", "MyList.pas", "/"},
      {"//MyList.pas", "MyList.pas", "//"},
      {"/tmp//MyList.pas", "MyList.pas", "/tmp//"},
      {"units/MyList.pas", "MyList.pas", "units"},
      {"MyList.pas", "MyList.pas", ""},
      {"C:\\x:MyList.pas", "C:\\x:MyList.pas", ""},
  };
  for (const Case& c : cases) {
    const PathParts parts = SplitTargetPath(c.path, PathStyle::Posix);
    EXPECT_EQ(parts.file, c.file) << c.path;
    EXPECT_EQ(parts.directory, c.directory) << c.path;
  }
}

using StagedWriterTest = testing::TempDirTest;

TEST_F(StagedWriterTest, CommitReplacesEveryTargetInOneGo) {
  WriteFile(Path("A.pas"), "old A");
  StagedWriter writer;
  const std::size_t a = writer.Add(Path("A.pas"));
  const std::size_t b = writer.Add(Path("B.pas"));
  // Writes to the two targets alternate, so each index must gather its own pieces in order: "new "
  // and "B" become "new B" although A's text comes between them.
  writer.Write(b, "new ");
  writer.Write(a, "new A");
  writer.Write(b, "B");
  // Until the commit, the targets are as they were.
  EXPECT_EQ(ReadFile(Path("A.pas")), "old A");
  EXPECT_FALSE(fs::exists(Path("B.pas")));
  writer.Commit();
  EXPECT_EQ(ReadFile(Path("A.pas")), "new A");
  EXPECT_EQ(ReadFile(Path("B.pas")), "new B");
  // The listing also proves that no staging file is left beside the targets.
  EXPECT_THAT(Entries(), ElementsAre("A.pas", "B.pas"));
}

TEST_F(StagedWriterTest, NothingChangesWithoutCommit) {
  WriteFile(Path("A.pas"), "old A");
  {
    // The writer goes out of scope with both files written and no Commit, so its destruction has
    // to discard what was staged.
    StagedWriter writer;
    writer.Write(writer.Add(Path("A.pas")), "new A");
    writer.Write(writer.Add(Path("B.pas")), "new B");
  }
  EXPECT_EQ(ReadFile(Path("A.pas")), "old A");
  EXPECT_THAT(Entries(), ElementsAre("A.pas"));
}

TEST_F(StagedWriterTest, TargetThatCannotBeCreatedFailsAtOnce) {
  // A directory holds the name, so no file can take its place. The error must come from Add
  // itself, before anything is written for B or committed.
  fs::create_directory(Path("B.pas"));
  StagedWriter writer;
  writer.Write(writer.Add(Path("A.pas")), "new A");
  EXPECT_THAT([&] { writer.Add(Path("B.pas")); },
              ThrowsMessage<FileError>(StrEq("Cannot create file " + Path("B.pas"))));
}

TEST_F(StagedWriterTest, FailedReplacementNamesItsFileAndWhatItLeft) {
  WriteFile(Path("C.pas"), "old C");
  StagedWriter writer;
  writer.Write(writer.Add(Path("A.pas")), "new A");
  writer.Write(writer.Add(Path("B.pas")), "new B");
  // Targets are replaced in the order they were added. A, B, C therefore puts one file before the
  // failing one and one after it.
  writer.Write(writer.Add(Path("C.pas")), "new C");
  // B's place is taken by a directory after its file was started.
  fs::create_directory(Path("B.pas"));
  // With an entry inside, the directory cannot be removed the way an empty one could, so replacing
  // B.pas is bound to fail.
  fs::create_directory(Path("B.pas/inside"));
  // Holds a copy of the exception for the checks after the try block. It stays empty when Commit
  // does not throw, which the assertion below catches before the value is used.
  std::optional<StagedWriteError> failure;
  try {
    writer.Commit();
  } catch (const StagedWriteError& error) {
    failure = error;
  }
  ASSERT_TRUE(failure.has_value());
  EXPECT_EQ(std::string(failure->what()), "Cannot create file " + Path("B.pas"));
  EXPECT_EQ(failure->target(), Path("B.pas"));
  EXPECT_THAT(failure->replaced(), ElementsAre(Path("A.pas")));
  // The target that failed counts as unchanged too, together with those the commit never reached.
  EXPECT_THAT(failure->unchanged(), ElementsAre(Path("B.pas"), Path("C.pas")));
  // What a failure during the commit leaves: the files before it replaced, the ones after it not.
  EXPECT_EQ(ReadFile(Path("A.pas")), "new A");
  EXPECT_EQ(ReadFile(Path("C.pas")), "old C");
  EXPECT_THAT(Entries(), ElementsAre("A.pas", "B.pas", "C.pas"));
}

// Held lines are joined for the whole-buffer way; a line holding a byte that would split it
// there (CR, LF, NUL) keeps it, as the line rules of held lines say.
TEST(ExpandUnit, HeldLinesGiveWhatEachLineExpandsTo) {
  // Each line gains CR LF, so one empty line gives two bytes and no lines give none. Macro names
  // match without regard to case: "<!x>" finds row X. The explicit lengths 9 and 10 keep the text
  // after an embedded NUL, where a plain C string would end.
  struct Case {
    const char* name;
    std::vector<std::string> lines;
    std::string bytes;
  } cases[] = {
      {"no lines", {}, ""},
      {"one empty line", {""}, "\r\n"},
      {"empty lines at the end", {"<!X>", "", ""}, "v\r\n\r\n\r\n"},
      {"references and plain lines", {"a <!x>!", "plain", "<<!X>"}, "a v!\r\nplain\r\n<v\r\n"},
      {"CR inside a line", {"a\rb <!X>", "c"}, "a\rb v\r\nc\r\n"},
      {"LF inside a line", {"<!X>\n<!X>"}, "v\nv\r\n"},
      {"NUL inside a line", {std::string("<!X>\0<!X>", 9), "end"}, std::string("v\0v\r\nend\r\n", 10)},
  };
  for (const Case& c : cases) {
    testing::Engine e;
    e.SetRows({{"X", "v"}});
    EXPECT_EQ(ExpandUnit(c.lines, e.scanner), c.bytes) << c.name;
  }
}

// What expanding the lines throws, as "line: message", or empty when they expand.
template <typename Step>
std::string LineErrorOf(Step&& step) {
  // Just TemplateLineError is turned into text. Another exception passes through and fails the
  // calling test instead of looking like an expected error.
  try {
    step();
  } catch (const TemplateLineError& e) {
    // Line numbers count from one: a bad reference in the second element of the vector reads "2:
    // ...".
    return std::to_string(e.line()) + ": " + e.what();
  }
  return {};
}

// The check throws what expanding throws, for the same line, whichever way the lines are held
// and on one thread or two, and passes where expanding passes.
TEST(CheckUnit, MeetsTheErrorThatExpandingMeets) {
  std::vector<std::string> long_template(300, "line <!X> and <!X>");
  long_template.insert(long_template.begin() + 250, "<!X> <!Y>");
  // Values are scanned again together with the text after them. With Y as "<", "<!Y>!Q>" turns
  // into "<!Q>" and fails on Q; with Y empty, "<<!Y>!Q>" closes up to the same reference. In the
  // first case "<<!Y>!X>" becomes "<!X>", then "<!Y>", then nothing, without an error.
  struct Case {
    const char* name;
    std::vector<std::string> lines;
    std::string x, y;
    std::string error;
  } cases[] = {
      {"values rescanned and joined, no error", {"a <!X>", "<!Y>!", "<<!Y>!X>"}, "<!Y>", "", ""},
      {"unknown macro in a value", {"a", "<!X> <!Y>"}, "x", "<!Q>", "2: Unknown macro Q encountered!"},
      {"delimiter missing in a value",
       {"<!X>", "b <!Y> c"},
       "x",
       "<!Q",
       "2: Macro delimiter \">\" not found in line b <!Q c."},
      {"value ending in < joins the text after it", {"<!X>", "<!Y>!Q>"}, "x", "<", "2: Unknown macro Q encountered!"},
      {"empty value between < and !", {"<!X>", "<<!Y>!Q>"}, "x", "", "2: Unknown macro Q encountered!"},
      {"value that refers to itself",
       {"<!X>", "ok", "<!Y>"},
       "x",
       "<!Y>",
       "3: Expansion of macro Y does not end: it stopped at the expansion limit."},
      {"error late in a long template", long_template, "x", "<!Q>", "251: Unknown macro Q encountered!"},
      {"long template without an error", long_template, "x", "y", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string bytes;
    // The same lines as one buffer, each ended by CR LF, for the second form of TemplateLines
    // below.
    for (const std::string& line : c.lines) bytes.append(line).append("\r\n");
    for (const bool two_threads : {false, true}) {
      // A small replacement bound keeps the value that refers to itself short.
      testing::Engine e(ExpansionLimits{1000, std::size_t{1} << 20});
      // A threshold of zero lets even the templates of two or three lines take the parallel way.
      if (two_threads) e.scanner.SetParallelFrom(0);
      e.SetRows({{"X", c.x}, {"Y", c.y}});
      for (const TemplateLines lines : {TemplateLines(c.lines), TemplateLines(std::string_view(bytes))}) {
        // An empty expected error means that both calls must pass. The check runs first on the
        // same scanner, so it must also leave nothing behind that changes what expanding reports.
        EXPECT_EQ(LineErrorOf([&] { CheckUnit(lines, e.scanner); }), c.error);
        EXPECT_EQ(LineErrorOf([&] { ExpandUnit(lines, e.scanner); }), c.error);
      }
    }
  }
}

class GenerateUnitTest : public testing::TempDirTest {
 protected:
  void Generate(const std::vector<std::string>& lines, const std::string& path) {
    // Reports are collected rather than printed, so a test can check their text and also that a
    // failed run made none.
    GenerateUnit(lines, engine_.scanner, path, [this](const std::string& m) { reports_.push_back(m); });
  }

  // One engine serves every Generate call of a test, so rows and options stay set from one call to
  // the next; googletest builds a new fixture for each test.
  testing::Engine engine_;
  std::vector<std::string> reports_;
};

TEST_F(GenerateUnitTest, EndsEveryLineWithCrLfAndReports) {
  engine_.SetRows({{"UNITNAME", "MyList"}});
  const std::string target = Path("MyList.pas");
  // The blank after "End." must survive, and the empty line must come out as a bare CR LF.
  Generate({"Unit <!UNITNAME>;", "", "End. "}, target);
  EXPECT_EQ(ReadFile(target), "Unit MyList;\r\n\r\nEnd. \r\n");
  EXPECT_THAT(reports_, ElementsAre("Unit MyList.pas has been created in directory " + dir_.string()));
}

TEST_F(GenerateUnitTest, ExactBytesForSmallTemplates) {
  struct Case {
    const char* name;
    std::vector<std::string> lines;
    FixedOptions options;
    std::string bytes;
  } cases[] = {
      {"DEFINES alone, no option", {"<!DEFINES>"}, {}, "\r\n"},
      {"no lines", {}, {}, ""},
      {"line breaks from a value",
       {"a", "<!DEFINES>", "b"},
       {false, true, true},
       "a\r\n{$DEFINE TVK_USEPOINTERS}\r\n{$DEFINE TVK_USECOMPAREPROC}\r\nb\r\n"},
      {"high bytes unchanged", {"\xe4\xf6\xfc"}, {}, "\xe4\xf6\xfc\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The cases share the fixture's engine and report list, so both are set afresh; otherwise
    // options and reports of the previous case would carry over.
    engine_.options = c.options;
    reports_.clear();
    Generate(c.lines, Path("Unit.pas"));
    EXPECT_EQ(ReadFile(Path("Unit.pas")), c.bytes);
    // A template without lines still counts as a created unit: the file is empty and one report is
    // made.
    EXPECT_EQ(reports_.size(), 1u);
  }
}

TEST_F(GenerateUnitTest, ReplacesALongerFileCompletely) {
  const std::string target = Path("MyList.pas");
  // The new content is 5 bytes. Overwriting in place without cutting the file would leave 9995 old
  // bytes behind it.
  WriteFile(target, std::string(10000, 'o'));
  Generate({"new"}, target);
  EXPECT_EQ(ReadFile(target), "new\r\n");
  EXPECT_THAT(Entries(), ElementsAre("MyList.pas"));
}

TEST_F(GenerateUnitTest, ExpansionErrorInLastLineWritesNothing) {
  const std::string target = Path("MyList.pas");
  EXPECT_THAT(
      [&] {
        // The first line expands without trouble, so output written line by line would already
        // have reached the disk when the second one fails.
        Generate({"fine", "<!FOO>"}, target);
      },
      ThrowsMessage<EMacroError>(StrEq("Unknown macro FOO encountered!")));
  EXPECT_THAT(Entries(), IsEmpty());

  // The same failure again, now with a file to lose: its content must stay and no staging file may
  // appear beside it.
  WriteFile(target, "old content");
  EXPECT_THROW(Generate({"fine", "<!FOO>"}, target), EMacroError);
  EXPECT_EQ(ReadFile(target), "old content");
  EXPECT_THAT(Entries(), ElementsAre("MyList.pas"));
  EXPECT_THAT(reports_, IsEmpty());
}

TEST_F(GenerateUnitTest, TargetThatCannotBeCreated) {
  struct Case {
    const char* name;
    std::string target;
  } cases[] = {
      {"missing directory", Path("no/such/dir/MyList.pas")},
      {"a directory under the target's name", Path("Existing.pas")},
  };
  // Made before the loop, it is the one entry expected at the end: the failed cases create neither
  // files nor the missing parent directories.
  fs::create_directory(Path("Existing.pas"));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_THAT([&] { Generate({"x"}, c.target); }, ThrowsMessage<FileError>(StrEq("Cannot create file " + c.target)));
  }
  EXPECT_THAT(Entries(), ElementsAre("Existing.pas"));
  EXPECT_THAT(reports_, IsEmpty());
}

TEST_F(GenerateUnitTest, ExpansionErrorComesBeforeFileError) {
  // Both faults are present, an unknown macro and a missing directory. The macro error must win,
  // so expansion has to finish before the target is opened.
  EXPECT_THROW(Generate({"<!FOO>"}, Path("no/dir/MyList.pas")), EMacroError);
}

#ifdef _WIN32
// The text in the ANSI code page, or nothing when the code page lacks one of its characters.
std::string Ansi(const std::wstring& text) {
  // WideCharToMultiByte sets this flag when it had to put the default character in place of one
  // the code page lacks. The first call, with no buffer, returns the size needed; the length is
  // passed explicitly, so no terminating NUL is counted.
  BOOL lossy = FALSE;
  const int n =
      ::WideCharToMultiByte(CP_ACP, 0, text.data(), static_cast<int>(text.size()), nullptr, 0, nullptr, &lossy);
  std::string bytes(static_cast<std::size_t>(n), '\0');
  ::WideCharToMultiByte(CP_ACP, 0, text.data(), static_cast<int>(text.size()), bytes.data(), n, nullptr, &lossy);
  return lossy ? std::string() : bytes;
}
#endif

// A path is the user's bytes from end to end: in the ANSI code page on Windows, where
// std::filesystem would take them for UTF-8; any bytes on POSIX.
TEST_F(GenerateUnitTest, PathOutsideAsciiKeepsItsBytes) {
#ifdef _WIN32
  const std::string directory_name = Ansi(L"M\u00fcll");
  const std::string unit = Ansi(L"Gr\u00f6\u00dfe");
  if (directory_name.empty() || unit.empty())
    GTEST_SKIP() << "the ANSI code page has no \"\u00fc\", \"\u00f6\" or \"\u00df\"";
#else
  const std::string directory_name = "M\xfcll";
  // The literal is split because a hex escape takes every hex digit that follows: "\xdfe" would be
  // read as a single escape.
  const std::string unit =
      "Gr\xf6\xdf"
      "e";
#endif
  // Joined as bytes: the fixture's directory is ASCII.
  const std::string directory = dir_.string() + std::string(kPathSeparator) + directory_name;
#ifdef _WIN32
  ASSERT_TRUE(::CreateDirectoryA(directory.c_str(), nullptr));
#else
  fs::create_directory(directory);
#endif
  const std::string target = FormTargetPath(directory, unit);
  engine_.SetRows({{"UNITNAME", unit}});
  Generate({"Unit <!UNITNAME>;"}, target);
  EXPECT_EQ(ReadFile(target), "Unit " + unit + ";\r\n");
  EXPECT_THAT(reports_, ElementsAre("Unit " + unit + std::string(kUnitExtension) + " has been created in directory " +
                                    directory));
#ifdef _WIN32
  // Looks the file up by its wide name, which proves that the bytes were read in the ANSI code
  // page; reading the file back through the same bytes could not show a wrong name.
  const std::wstring wide = dir_.wstring() + L"\\M\u00fcll\\Gr\u00f6\u00dfe.PAS";
  EXPECT_NE(::GetFileAttributesW(wide.c_str()), INVALID_FILE_ATTRIBUTES);
#endif
}

#ifdef _WIN32
// These keep the names of the POSIX tests present on Windows, where they show as skipped instead
// of absent.
TEST_F(GenerateUnitTest, KeepsPermissionBitsOfAnExistingFile) { GTEST_SKIP() << "POSIX permission bits"; }
TEST_F(GenerateUnitTest, NewFileGetsDefaultPermissions) { GTEST_SKIP() << "POSIX umask"; }
TEST_F(GenerateUnitTest, WritesThroughASymbolicLink) { GTEST_SKIP() << "POSIX symbolic links"; }
TEST_F(GenerateUnitTest, DanglingLinkCreatesItsTarget) { GTEST_SKIP() << "POSIX symbolic links"; }
TEST_F(GenerateUnitTest, WriteStoppingShortKeepsTheOldFile) { GTEST_SKIP() << "POSIX RLIMIT_FSIZE"; }

// The system bit belongs to the mask although no case sets it, so one that appears unasked fails
// the comparison.
constexpr DWORD kKept = FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM;

// Windows's form of permission bits: the attributes of the replaced file stay with its name
// (the archive bit aside, which marks a changed file).
TEST_F(GenerateUnitTest, KeepsAttributesOfAnExistingFile) {
  struct Case {
    const char* name;
    DWORD attributes;
  } cases[] = {
      {"plain", 0},
      {"read-only", FILE_ATTRIBUTE_READONLY},
      {"hidden", FILE_ATTRIBUTE_HIDDEN},
      {"read-only and hidden", FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN},
  };
  const std::string target = Path("MyList.PAS");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WriteFile(target, "old content");
    // Windows has FILE_ATTRIBUTE_NORMAL, valid only alone, for a file without other attributes, so
    // zero is translated to it.
    ASSERT_TRUE(::SetFileAttributesA(target.c_str(), c.attributes == 0 ? FILE_ATTRIBUTE_NORMAL : c.attributes));
    Generate({"new"}, target);
    EXPECT_EQ(::GetFileAttributesA(target.c_str()) & kKept, c.attributes);
    EXPECT_EQ(ReadFile(target), "new\r\n");
    EXPECT_THAT(Entries(), ElementsAre("MyList.PAS"));
    // Cleared for the next round: a file left read-only or hidden could refuse the WriteFile that
    // starts it, and a read-only one also resists deletion.
    ASSERT_TRUE(::SetFileAttributesA(target.c_str(), FILE_ATTRIBUTE_NORMAL));
  }
}

TEST_F(GenerateUnitTest, NewFileIsNeitherReadOnlyNorHidden) {
  Generate({"new"}, Path("MyList.PAS"));
  const DWORD attributes = ::GetFileAttributesA(Path("MyList.PAS").c_str());
  // INVALID_FILE_ATTRIBUTES has every bit set, so a missing file would otherwise show up as a
  // misleading attribute mismatch.
  ASSERT_NE(attributes, INVALID_FILE_ATTRIBUTES);
  EXPECT_EQ(attributes & kKept, 0u);
}
#else
TEST_F(GenerateUnitTest, KeepsPermissionBitsOfAnExistingFile) {
  const std::string target = Path("MyList.pas");
  WriteFile(target, "old");
  // Mode 0640 differs from the 0644 a new file gets under a umask of 022, so fresh default
  // permissions would be noticed there.
  fs::permissions(target, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  Generate({"new"}, target);
  EXPECT_EQ(fs::status(target).permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
}

TEST_F(GenerateUnitTest, NewFileGetsDefaultPermissions) {
  // The umask belongs to the whole process, so it is fixed for one call and put back before the
  // checks. A file requested with 0666 then ends up as 0666 & ~022 = 0644.
  const mode_t mask = ::umask(022);
  Generate({"new"}, Path("MyList.pas"));
  ::umask(mask);
  struct stat info {};
  ASSERT_EQ(::stat(Path("MyList.pas").c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0644u);
}

TEST_F(GenerateUnitTest, WritesThroughASymbolicLink) {
  fs::create_directory(Path("real"));
  WriteFile(Path("real/MyList.pas"), "old");
  // A relative link is resolved from the directory that holds it, not from the working directory.
  fs::create_symlink("real/MyList.pas", Path("MyList.pas"));
  Generate({"new"}, Path("MyList.pas"));
  // Renaming a new file onto the link's own name would replace the link by a regular file and
  // leave the old text in real.
  EXPECT_TRUE(fs::is_symlink(Path("MyList.pas")));
  EXPECT_EQ(ReadFile(Path("real/MyList.pas")), "new\r\n");
  EXPECT_THAT(Entries(), ElementsAre("MyList.pas", "real"));
}

TEST_F(GenerateUnitTest, DanglingLinkCreatesItsTarget) {
  // made.pas does not exist yet; the unit must be created there, with the link left in place.
  fs::create_symlink("made.pas", Path("MyList.pas"));
  Generate({"new"}, Path("MyList.pas"));
  EXPECT_TRUE(fs::is_symlink(Path("MyList.pas")));
  EXPECT_EQ(ReadFile(Path("made.pas")), "new\r\n");
}

// Lowers the file-size limit of the process for one scope.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes) {
    // Passing the limit raises SIGXFSZ, which by default ends the process. With the signal
    // ignored, the write fails with an error that the code under test can report.
    IgnoreFileSizeSignal();
    ::getrlimit(RLIMIT_FSIZE, &saved_);
    rlimit lowered = saved_;
    // The soft limit alone is lowered. The hard limit stays, so an unprivileged process may raise
    // the soft one again in the destructor.
    lowered.rlim_cur = bytes;
    ::setrlimit(RLIMIT_FSIZE, &lowered);
  }
  ~FileSizeLimit() { ::setrlimit(RLIMIT_FSIZE, &saved_); }

 private:
  rlimit saved_{};
};

TEST_F(GenerateUnitTest, WriteStoppingShortKeepsTheOldFile) {
  const std::string target = Path("MyList.pas");
  WriteFile(target, "old content");
  // Each line takes 102 bytes with its CR LF, 2,040,000 in all, far beyond the 65,536 allowed
  // below, so the write stops partway.
  const std::vector<std::string> lines(20000, std::string(100, 'x'));  // 2 MB, flushed in pieces
  {
    // The inner scope restores the limit before the checks, so it covers nothing but the failing
    // run.
    FileSizeLimit limit(64 * 1024);
    EXPECT_THAT([&] { Generate(lines, target); }, ThrowsMessage<FileError>(StrEq("Stream write error")));
  }
  EXPECT_EQ(ReadFile(target), "old content");
  // The partly written staging file must be gone as well.
  EXPECT_THAT(Entries(), ElementsAre("MyList.pas"));
  EXPECT_THAT(reports_, IsEmpty());
}
#endif

}  // namespace
}  // namespace tarvick
