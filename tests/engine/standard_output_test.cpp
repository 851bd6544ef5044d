#include "engine/standard_output.hpp"

#include <gtest/gtest.h>
#ifndef _WIN32
#include <fcntl.h>
#include <unistd.h>
#endif

#include <cstdio>
#include <string>
#include <vector>

#include "file_fixture.hpp"

namespace tarvick {
namespace {

#ifndef _WIN32
// Puts `fd` in the place of standard output for as long as it lives, and the old one back after.
class StdoutRedirect {
 public:
  explicit StdoutRedirect(int fd) {
    std::fflush(stdout);
    saved_ = ::dup(STDOUT_FILENO);
    ok_ = saved_ >= 0 && ::dup2(fd, STDOUT_FILENO) >= 0;
  }
  StdoutRedirect(const StdoutRedirect&) = delete;
  StdoutRedirect& operator=(const StdoutRedirect&) = delete;
  ~StdoutRedirect() {
    if (saved_ < 0) return;
    ::dup2(saved_, STDOUT_FILENO);
    ::close(saved_);
  }
  bool ok() const { return ok_; }

 private:
  int saved_ = -1;
  bool ok_ = false;
};

class StdoutFileTest : public testing::TempDirTest {};

// Another process appending to the same file, as a second `>> build.log` does.
void AppendAsAnotherWriter(const std::string& path, const std::string& bytes) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_APPEND);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(::write(fd, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
  ::close(fd);
}

// The unit's bytes go back only while they are the file's end; bytes of another writer stay.
TEST_F(StdoutFileTest, TakesBackOnlyItsOwnBytes) {
  struct Step {
    bool other;  // written by another writer, else through StdoutFile
    std::string bytes;
  };
  struct Case {
    const char* name;
    bool append;
    std::vector<Step> steps;
    bool taken_back;
    std::string after;
  } cases[] = {
      {"appended, nothing written", true, {}, true, "old\n"},
      {"appended, alone", true, {{false, "unit "}, {false, "more"}}, true, "old\n"},
      // More than the system is given in one write: the unit's bytes land in several writes.
      {"appended, a piece of megabytes", true, {{false, std::string((3 << 20) + 5, 'u')}}, true, "old\n"},
      {"appended, another writer after a piece of megabytes",
       true,
       {{false, std::string((3 << 20) + 5, 'u')}, {true, "theirs"}},
       false,
       "old\n" + std::string((3 << 20) + 5, 'u') + "theirs"},
      {"appended, another writer after the unit", true, {{false, "unit"}, {true, "theirs"}}, false, "old\nunittheirs"},
      {"appended, another writer inside the unit",
       true,
       {{false, "un"}, {true, "theirs"}, {false, "it"}},
       false,
       "old\nuntheirsit"},
      {"appended, another writer before the unit", true, {{true, "theirs"}, {false, "unit"}}, true, "old\ntheirs"},
      {"written at the end", false, {{false, "unit"}}, true, "old\n"},
      {"written at the end, another writer after the unit",
       false,
       {{false, "unit"}, {true, "theirs"}},
       false,
       "old\nunittheirs"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = Path("build.log");
    WriteFile(path, "old\n");
    const int fd = ::open(path.c_str(), O_WRONLY | (c.append ? O_APPEND : 0));
    ASSERT_GE(fd, 0);
    if (!c.append) {
      ASSERT_EQ(::lseek(fd, 0, SEEK_END), 4);
    }
    bool taken_back = false;
    {
      const StdoutRedirect redirect(fd);
      ::close(fd);
      ASSERT_TRUE(redirect.ok());
      StdoutFile file;
      ASSERT_TRUE(file.Start());
      for (const Step& step : c.steps) {
        if (step.other) {
          AppendAsAnotherWriter(path, step.bytes);
        } else {
          ASSERT_FALSE(file.Write(step.bytes.data(), step.bytes.size()));
        }
      }
      taken_back = file.TakeBack();
    }
    EXPECT_EQ(taken_back, c.taken_back);
    EXPECT_EQ(ReadFile(path), c.after);
  }
}

// What cannot be cut back without losing bytes is not taken on: a pipe, a file written over.
TEST_F(StdoutFileTest, TakesOnOnlyAFileThatEndsWhereItIsWritten) {
  const std::string path = Path("unit.pas");
  WriteFile(path, "old\n");
  struct Case {
    const char* name;
    int flags;
    off_t offset;
    bool taken_on;
  } cases[] = {
      {"appended", O_WRONLY | O_APPEND, 0, true},
      {"at its end", O_WRONLY, 4, true},
      {"before its end", O_WRONLY, 1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const int fd = ::open(path.c_str(), c.flags);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::lseek(fd, c.offset, SEEK_SET), c.offset);
    const StdoutRedirect redirect(fd);
    ::close(fd);
    ASSERT_TRUE(redirect.ok());
    EXPECT_EQ(StdoutFile().Start(), c.taken_on);
  }
  int pipe_ends[2];
  ASSERT_EQ(::pipe(pipe_ends), 0);
  {
    const StdoutRedirect redirect(pipe_ends[1]);
    ASSERT_TRUE(redirect.ok());
    EXPECT_FALSE(StdoutFile().Start()) << "a pipe";
  }
  ::close(pipe_ends[0]);
  ::close(pipe_ends[1]);
}
#else
TEST(StdoutFileTest, TakesBackOnlyItsOwnBytes) { GTEST_SKIP() << "on Windows StdoutFile takes on no file"; }
TEST(StdoutFileTest, TakesOnOnlyAFileThatEndsWhereItIsWritten) {
  GTEST_SKIP() << "on Windows StdoutFile takes on no file";
}
#endif

}  // namespace
}  // namespace tarvick
