// Faults on real files and inputs that no hand-written template has: unreadable files,
// unwritable directories, a file system that fills up, very long lines and runaway values.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#ifdef _WIN32
#include <windows.h>
#else
#include <sys/mount.h>
#include <unistd.h>
#endif

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/macro_error.hpp"
#include "engine/scanner.hpp"
#include "engine/template_file.hpp"
#include "engine/unit_writer.hpp"
#include "engine_fixture.hpp"
#include "file_fixture.hpp"

namespace tarvick {
namespace {

namespace fs = std::filesystem;
using ::testing::ElementsAre;
using ::testing::MatchesRegex;
using ::testing::StrEq;
using ::testing::ThrowsMessage;

#ifndef _WIN32
constexpr uid_t kNobody = 65534;

// Permission bits do not stop root. When the tests run as root, the process takes the
// effective identity of "nobody" for the scope, so that the bits are really checked.
class WithoutRoot {
 public:
  WithoutRoot() {
    if (::geteuid() != 0) {
      active_ = true;
      return;
    }
    dropped_ = ::setegid(kNobody) == 0 && ::seteuid(kNobody) == 0;
    active_ = dropped_;
    if (!dropped_) (void)::setegid(0);
  }
  WithoutRoot(const WithoutRoot&) = delete;
  WithoutRoot& operator=(const WithoutRoot&) = delete;
  ~WithoutRoot() {
    if (dropped_) {
      (void)::seteuid(0);
      (void)::setegid(0);
    }
  }
  /// False when running as root and the identity could not be changed.
  bool Active() const { return active_; }

 private:
  bool active_ = false;
  bool dropped_ = false;
};

class FileFaults : public testing::TempDirTest {
 protected:
  void SetUp() override {
    TempDirTest::SetUp();
    // "nobody" must be able to reach the test's files.
    fs::permissions(dir_, fs::perms::all);
  }

  void Generate(const std::vector<std::string>& lines, const std::string& path) {
    GenerateUnit(lines, engine_.scanner, path, [this](const std::string& m) { reports_.push_back(m); });
  }

  testing::Engine engine_;
  std::vector<std::string> reports_;
};
#endif

#ifdef _WIN32
class FileFaults : public testing::TempDirTest {
 protected:
  void Generate(const std::vector<std::string>& lines, const std::string& path) {
    GenerateUnit(lines, engine_.scanner, path, [this](const std::string& m) { reports_.push_back(m); });
  }

  testing::Engine engine_;
  std::vector<std::string> reports_;
};

// Windows has no permission bits for these; a file that another program holds open without
// sharing it is its form of a file that cannot be read or replaced.
TEST_F(FileFaults, TemplateWithoutReadPermission) { GTEST_SKIP() << "POSIX permission bits"; }
TEST_F(FileFaults, DirectoryWithoutWritePermission) { GTEST_SKIP() << "POSIX permission bits"; }
class FullFileSystem : public FileFaults {};
TEST_F(FullFileSystem, WriteThatDoesNotFitKeepsTheOldFile) { GTEST_SKIP() << "needs a small tmpfs mounted"; }

// A file held open by another handle, for one scope: for reading without sharing unless told
// otherwise.
class HeldOpen {
 public:
  explicit HeldOpen(const std::string& path, DWORD access = GENERIC_READ, DWORD sharing = 0)
      : handle_(::CreateFileA(path.c_str(), access, sharing, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr)) {}
  HeldOpen(const HeldOpen&) = delete;
  HeldOpen& operator=(const HeldOpen&) = delete;
  ~HeldOpen() {
    if (Held()) ::CloseHandle(handle_);
  }
  bool Held() const { return handle_ != INVALID_HANDLE_VALUE; }

 private:
  HANDLE handle_;
};

TEST_F(FileFaults, TemplateHeldOpenByAnotherProgram) {
  const std::string path = Path("locked.tpl");
  WriteFile(path, "Unit <!UNITNAME>;\r\n");
  HeldOpen held(path);
  ASSERT_TRUE(held.Held());
  EXPECT_THAT([&] { ReadTemplateFile(path); }, ThrowsMessage<FileError>(StrEq("Cannot open file " + path)));
}

// A template that another program (an editor) holds open for writing, or with the right to
// delete or rename it, but shares, is read all the same.
TEST_F(FileFaults, TemplateHeldOpenByAnotherProgramIsRead) {
  struct Case {
    const char* name;
    DWORD access;
  } cases[] = {
      {"open for writing", GENERIC_WRITE},
      {"open for writing and deleting", GENERIC_WRITE | DELETE},
  };
  const std::string path = Path("held.tpl");
  WriteFile(path, "unit <!UNITNAME>;\r\nend.\r\n");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> lines;
    {
      HeldOpen held(path, c.access, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE);
      ASSERT_TRUE(held.Held());
      EXPECT_NO_THROW(lines = ReadTemplateFile(path));
    }
    EXPECT_THAT(lines, ElementsAre("unit <!UNITNAME>;", "end."));
  }
}

// The read-only case also leaves a read-only temporary file behind unless it is made writable
// before it is removed.
TEST_F(FileFaults, TargetHeldOpenByAnotherProgram) {
  struct Case {
    const char* name;
    DWORD attributes;
  } cases[] = {
      {"plain", FILE_ATTRIBUTE_NORMAL},
      {"read-only", FILE_ATTRIBUTE_READONLY},
      {"hidden", FILE_ATTRIBUTE_HIDDEN},
  };
  const std::string target = Path("MyList.PAS");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WriteFile(target, "old content");
    ASSERT_TRUE(::SetFileAttributesA(target.c_str(), c.attributes));
    {
      HeldOpen held(target);
      ASSERT_TRUE(held.Held());
      EXPECT_THAT([&] { Generate({"new"}, target); }, ThrowsMessage<FileError>(StrEq("Cannot create file " + target)));
    }
    EXPECT_EQ(::GetFileAttributesA(target.c_str()) & (FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN),
              c.attributes & (FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN));
    ASSERT_TRUE(::SetFileAttributesA(target.c_str(), FILE_ATTRIBUTE_NORMAL));
    EXPECT_EQ(ReadFile(target), "old content");
    EXPECT_THAT(Entries(), ElementsAre("MyList.PAS"));
  }
  EXPECT_TRUE(reports_.empty());
}
#else
TEST_F(FileFaults, TemplateHeldOpenByAnotherProgramIsRead) { GTEST_SKIP() << "Windows sharing modes"; }

TEST_F(FileFaults, TemplateWithoutReadPermission) {
  const std::string path = Path("locked.tpl");
  WriteFile(path, "Unit <!UNITNAME>;\r\n");
  fs::permissions(path, fs::perms::none);
  WithoutRoot unprivileged;
  if (!unprivileged.Active()) GTEST_SKIP() << "running as root and cannot take another identity";
  EXPECT_THAT([&] { ReadTemplateFile(path); }, ThrowsMessage<FileError>(StrEq("Cannot open file " + path)));
}

TEST_F(FileFaults, DirectoryWithoutWritePermission) {
  fs::create_directory(Path("locked"));
  const std::string target = Path("locked/MyList.pas");
  WriteFile(target, "old content");
  fs::permissions(target, fs::perms::all);
  fs::permissions(Path("locked"), fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                                      fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec);
  {
    WithoutRoot unprivileged;
    if (!unprivileged.Active()) GTEST_SKIP() << "running as root and cannot take another identity";
    EXPECT_THAT([&] { Generate({"new"}, target); }, ThrowsMessage<FileError>(StrEq("Cannot create file " + target)));
  }
  fs::permissions(Path("locked"), fs::perms::all);
  EXPECT_EQ(ReadFile(target), "old content");
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(Path("locked"))) names.push_back(entry.path().filename());
  EXPECT_THAT(names, ElementsAre("MyList.pas"));
  EXPECT_TRUE(reports_.empty());
}

// A tmpfs of 64 KiB, mounted for the test when the system allows it.
class FullFileSystem : public FileFaults {
 protected:
  void SetUp() override {
    FileFaults::SetUp();
    mount_point_ = Path("small");
    fs::create_directory(mount_point_);
    if (::mount("tarvick-test", mount_point_.c_str(), "tmpfs", 0, "size=64k") != 0) {
      GTEST_SKIP() << "cannot mount a small tmpfs here: " << std::strerror(errno);
    }
    mounted_ = true;
  }
  void TearDown() override {
    if (mounted_) ::umount2(mount_point_.c_str(), MNT_DETACH);
    FileFaults::TearDown();
  }

  std::string mount_point_;
  bool mounted_ = false;
};

TEST_F(FullFileSystem, WriteThatDoesNotFitKeepsTheOldFile) {
  const std::string target = mount_point_ + "/MyList.pas";
  WriteFile(target, "old content");
  const std::vector<std::string> lines(2000, std::string(100, 'x'));  // 200 KB
  EXPECT_THAT([&] { Generate(lines, target); }, ThrowsMessage<FileError>(StrEq("Stream write error")));
  EXPECT_EQ(ReadFile(target), "old content");
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(mount_point_)) names.push_back(entry.path().filename());
  EXPECT_THAT(names, ElementsAre("MyList.pas"));
  EXPECT_TRUE(reports_.empty());
}
#endif

TEST(ExpandMacros, FiftyMegabyteLine) {
  testing::Engine engine;
  engine.SetRows({{"A", "ab<!B>"}, {"B", "\xff\x7f"}});
  std::string block(1000, 'x');
  block[10] = '\x80';
  block[500] = '>';
  std::string line;
  std::string expected;
  while (line.size() < (std::size_t{50} << 20)) {
    line.append(block).append("<!A>");
    expected.append(block).append("ab\xff\x7f");
  }
  engine.scanner.ExpandMacros(line);
  EXPECT_EQ(line.size(), expected.size());
  EXPECT_TRUE(line == expected);
}

TEST(ExpandMacros, RunawayValuesStopWithAnError) {
  // GoogleTest's own regular expressions (Windows) know no "[...]".
#ifdef _WIN32
  constexpr const char* kOneOfThree = "\\w";
  constexpr const char* kNumbered = "M\\d+";
#else
  constexpr const char* kOneOfThree = "[ABC]";
  constexpr const char* kNumbered = "M[0-9]+";
#endif
  struct Case {
    const char* name;
    std::vector<std::pair<std::string, std::string>> rows;
    const char* names;  // the macros that may be the one expanded when the limit is reached
  };
  // Each macro of the chain holds two references to the next, so a line's text would double 40 times.
  std::vector<std::pair<std::string, std::string>> short_leaf;
  std::vector<std::pair<std::string, std::string>> long_leaf;
  for (int i = 0; i < 40; ++i) {
    const std::string next = "<!M" + std::to_string(i + 1) + ">";
    // Appended rather than "M" + ...: GCC 12's optimiser warns (-Wrestrict) about that insert.
    const std::string name = std::string("M").append(std::to_string(i));
    short_leaf.emplace_back(name, i == 39 ? "x" : next + next);
    long_leaf.emplace_back(name, i == 39 ? std::string(10000, 'x') : next + next);
  }
  const Case cases[] = {
      {"cycle of three", {{"A", "a<!B>"}, {"B", "<!C>b"}, {"C", "<!A>"}}, kOneOfThree},
      {"chain of doubling values, too many replacements", short_leaf, kNumbered},
      {"chain of doubling values, line too long", long_leaf, kNumbered},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testing::Engine engine;
    engine.table.SetRowCount(static_cast<int>(c.rows.size()));
    for (std::size_t i = 0; i < c.rows.size(); ++i) {
      engine.table.SetNameCell(static_cast<int>(i), c.rows[i].first);
      engine.table.SetValueCell(static_cast<int>(i), c.rows[i].second);
    }
    const std::string start = c.rows.front().first;
    std::string line = "Unit <!" + start + ">;";
    EXPECT_THAT([&] { engine.scanner.ExpandMacros(line); },
                ThrowsMessage<EMacroError>(MatchesRegex(std::string("Expansion of macro ") + c.names +
                                                        " does not end: it stopped at the expansion limit\\.")));
  }
}

}  // namespace
}  // namespace tarvick
