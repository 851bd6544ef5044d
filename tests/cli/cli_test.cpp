#include <fcntl.h>
#include <gmock/gmock.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "engine/macro_registry.hpp"
#include "engine_fixture.hpp"
#include "template/default_template.hpp"

extern char** environ;

namespace {

namespace fs = std::filesystem;

constexpr const char* kProgram = TARVICK_CLI_PATH;
// 2023-11-14 22:13:20 UTC.
constexpr const char* kEpoch = "1700000000";
constexpr std::time_t kEpochValue = 1700000000;
constexpr const char* kTryHelp = "Try 'tarvick-cli --help' for more information.\n";

struct Result {
  int status = -1;
  std::string out;
  std::string err;
};

std::string ReadBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteBytes(const fs::path& path, std::string_view bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Every file under `root` with its bytes; directories appear with an empty value and a "/".
std::map<std::string, std::string> Snapshot(const fs::path& root) {
  std::map<std::string, std::string> files;
  for (const auto& entry : fs::recursive_directory_iterator(root)) {
    const std::string name = fs::relative(entry.path(), root).generic_string();
    if (entry.is_directory()) {
      files[name + "/"] = "";
    } else {
      files[name] = ReadBytes(entry.path());
    }
  }
  return files;
}

class TarvickCli : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "tarvick-cli-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    root_ = pattern;
    work_ = root_ / "work";
    fs::create_directory(work_);
  }

  void TearDown() override { fs::remove_all(root_); }

  // Runs the program in the work directory with LC_ALL=C, TZ=UTC and SOURCE_DATE_EPOCH=`epoch`
  // (unset when null); the variables that the sanitizers read are passed on.
  Result Run(const std::vector<std::string>& args, const char* epoch = kEpoch,
             const std::string& stdout_path = {}) const {
    std::vector<std::string> env = {"LC_ALL=C", "TZ=UTC"};
    if (epoch != nullptr) env.push_back(std::string("SOURCE_DATE_EPOCH=") + epoch);
    for (char** var = environ; *var != nullptr; ++var) {
      const std::string_view entry(*var);
      if (entry.starts_with("ASAN_") || entry.starts_with("UBSAN_") || entry.starts_with("LSAN_")) {
        env.emplace_back(entry);
      }
    }
    std::vector<char*> envp;
    for (std::string& entry : env) envp.push_back(entry.data());
    envp.push_back(nullptr);
    std::vector<std::string> argv_text = {program_.string()};
    argv_text.insert(argv_text.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& arg : argv_text) argv.push_back(arg.data());
    argv.push_back(nullptr);

    const fs::path out_path = stdout_path.empty() ? root_ / "stdout" : fs::path(stdout_path);
    const fs::path err_path = root_ / "stderr";
    const pid_t pid = ::fork();
    if (pid == 0) {
      const int in = ::open("/dev/null", O_RDONLY);
      const int out = ::open(out_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      const int err = ::open(err_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      if (in < 0 || out < 0 || err < 0) ChildFails("open stdin, stdout or stderr");
      if (::dup2(in, 0) < 0 || ::dup2(out, 1) < 0 || ::dup2(err, 2) < 0) ChildFails("dup2");
      if (::chdir(work_.c_str()) != 0) ChildFails("chdir to the work directory");
      if (file_size_limit_) {
        const rlimit limit = {*file_size_limit_, *file_size_limit_};
        if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) ChildFails("setrlimit");
      }
      if (without_root_ && ::geteuid() == 0 && !DropRoot()) ChildFails("become nobody");
      ::execve(argv[0], argv.data(), envp.data());
      ChildFails("execve");
    }
    Result result;
    int status = 0;
    if (pid > 0 && ::waitpid(pid, &status, 0) == pid && WIFEXITED(status)) result.status = WEXITSTATUS(status);
    if (stdout_path.empty()) result.out = ReadBytes(out_path);
    result.err = ReadBytes(err_path);
    return result;
  }

  // Ends a child process that could not start the program, saying which step failed (on the
  // test's stderr or, once redirected, in the result's err) with exit status 127.
  [[noreturn]] static void ChildFails(const char* step) {
    const std::string text = std::string("child process: ") + step + ": " + std::strerror(errno) + "\n";
    [[maybe_unused]] const ssize_t written = ::write(2, text.data(), text.size());
    ::_exit(127);
  }

  // Takes the identity of "nobody" for good, in a child process.
  static bool DropRoot() { return ::setgroups(0, nullptr) == 0 && ::setgid(65534) == 0 && ::setuid(65534) == 0; }

  // Permission bits do not stop root: when the tests run as root, Run then starts the program
  // as "nobody". The build directory may lie below a directory that only its owner can enter
  // (a 0700 home or mktemp -d folder), so the program is copied into the test's own directory
  // first. Returns why that is not possible here, or nothing when it is.
  std::optional<std::string> RunWithoutRoot() {
    without_root_ = true;
    if (::geteuid() != 0) return std::nullopt;
    const fs::path bin = root_ / "bin";
    fs::create_directory(bin);
    program_ = bin / fs::path(kProgram).filename();
    fs::copy_file(kProgram, program_);
    fs::permissions(root_, fs::perms::all);
    fs::permissions(work_, fs::perms::all);
    fs::permissions(bin, fs::perms::all);
    const pid_t pid = ::fork();
    if (pid == 0) {
      if (!DropRoot()) ::_exit(1);
      if (::access(program_.c_str(), X_OK) != 0 || ::access(work_.c_str(), W_OK | X_OK) != 0) ::_exit(2);
      ::_exit(0);
    }
    int status = 0;
    if (pid <= 0 || ::waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return "cannot start a child process";
    switch (WEXITSTATUS(status)) {
      case 0:
        return std::nullopt;
      case 1:
        return "running as root and cannot take the identity of nobody";
      default:
        return "user nobody cannot enter " + root_.string() + " (is a directory above it private? set TMPDIR)";
    }
  }

  fs::path root_;
  fs::path work_;
  // The program that Run starts: the built one, or a copy that user nobody can reach.
  fs::path program_ = kProgram;
  // Limits of the program's process: the largest file it may write, and whether it runs without root.
  std::optional<rlim_t> file_size_limit_;
  bool without_root_ = false;
};

// The unit that the engine itself generates from `lines` with these values and options.
std::string EngineUnit(const std::vector<std::string>& lines,
                       const std::vector<std::pair<std::string, std::string>>& values, tarvick::FixedOptions options) {
  return tarvick::testing::UnitFromValues(lines, values, options, [] { return tarvick::UtcDate(kEpochValue); });
}

TEST_F(TarvickCli, HelpAndVersionPrintToStdout) {
  const Result help = Run({"--help"});
  EXPECT_EQ(help.status, 0);
  EXPECT_THAT(help.out, ::testing::StartsWith("Usage: tarvick-cli [OPTION]... [TEMPLATE]\n"));
  EXPECT_THAT(help.out, ::testing::HasSubstr("  -D, --define NAME=VALUE "));
  EXPECT_EQ(help.err, "");
  // -h is the same, and --help wins over the other arguments.
  const Result short_help = Run({"-D", "NOEQUALS", "-h", "missing.tpl"});
  EXPECT_EQ(short_help.status, 0);
  EXPECT_EQ(short_help.out, help.out);

  const Result version = Run({"--version"});
  EXPECT_EQ(version.status, 0);
  EXPECT_EQ(version.out,
            "tarvick-cli 1.0\n"
            "Copyright (C) 2026 The Tarvick developers\n"
            "License: MIT <https://opensource.org/licenses/MIT>\n"
            "Units generated from the default template may be used without restriction.\n");
  EXPECT_EQ(version.err, "");
}

TEST_F(TarvickCli, UsageErrorsExitWithTwoAndTouchNothing) {
  struct Case {
    std::vector<std::string> args;
    const char* epoch;
    std::string message;
  };
  const std::vector<Case> cases = {
      {{"--bogus"}, kEpoch, "The following argument was not expected: --bogus"},
      {{"t.tpl", "u.tpl"}, kEpoch, "The following argument was not expected: u.tpl"},
      {{"-D"}, kEpoch, "--define: 1 required TEXT missing"},
      {{"-o"}, kEpoch, "--output-dir: 1 required TEXT missing"},
      {{"--force=maybe"}, kEpoch, "Could not convert: --force = maybe"},
      {{"-D", "UNITNAME"}, kEpoch, "-D needs NAME=VALUE, not 'UNITNAME'"},
      {{"-D", "FOO=1", "t.tpl"}, kEpoch, "no macro 'FOO' in the template"},
      // Names are matched whole: blanks around a name make it another name.
      {{"-D", " UNITNAME=x", "t.tpl"}, kEpoch, "no macro ' UNITNAME' in the template"},
      {{"--define", "Date=x", "t.tpl"}, kEpoch, "'Date' is a built-in macro and takes no value"},
      // A template without macros has no macro with the empty name either.
      {{"-D", "=x", "plain.tpl"}, kEpoch, "no macro '' in the template"},
      {{"--owns-objects", "--use-pointers", "t.tpl"},
       kEpoch,
       "--owns-objects and --use-pointers cannot be used together"},
      {{"-o", "", "t.tpl"}, kEpoch, "--output-dir needs a directory name"},
      {{"--stdout", "-o", "out", "t.tpl"}, kEpoch, "--stdout cannot be used with --output-dir"},
      {{"--stdout", "--force", "t.tpl"}, kEpoch, "--stdout cannot be used with --force"},
      {{"--list-macros"},
       "",
       "SOURCE_DATE_EPOCH must be a whole number of seconds since 1970-01-01 00:00:00 UTC, not ''"},
      {{"--list-macros"},
       "1e9",
       "SOURCE_DATE_EPOCH must be a whole number of seconds since 1970-01-01 00:00:00 UTC, not '1e9'"},
      {{"--list-macros"},
       " 17",
       "SOURCE_DATE_EPOCH must be a whole number of seconds since 1970-01-01 00:00:00 UTC, not ' 17'"},
      {{"--list-macros"},
       "+17",
       "SOURCE_DATE_EPOCH must be a whole number of seconds since 1970-01-01 00:00:00 UTC, not '+17'"},
      {{"--list-macros"},
       "-",
       "SOURCE_DATE_EPOCH must be a whole number of seconds since 1970-01-01 00:00:00 UTC, not '-'"},
      {{"--list-macros"},
       "99999999999999999999",
       "SOURCE_DATE_EPOCH must be a whole number of seconds since 1970-01-01 00:00:00 UTC, not '99999999999999999999'"},
      // Fits the time type, but its year does not fit the calendar's.
      {{"--list-macros"},
       "99999999999999999",
       "SOURCE_DATE_EPOCH must be a whole number of seconds since 1970-01-01 00:00:00 UTC, not '99999999999999999'"},
  };
  WriteBytes(work_ / "t.tpl", "Unit <!UNITNAME>;\r\n");
  WriteBytes(work_ / "plain.tpl", "Unit Plain;\r\n");
  const auto before = Snapshot(work_);
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.args));
    const Result result = Run(c.args, c.epoch);
    EXPECT_EQ(result.status, 2);
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(result.err, "tarvick-cli: " + c.message + "\n" + kTryHelp);
    EXPECT_EQ(Snapshot(work_), before);
  }
}

TEST_F(TarvickCli, ErrorsExitWithOneAndWriteNothing) {
  struct Case {
    std::string name;
    std::string template_text;
    std::vector<std::string> args;
    std::string message;
  };
  const std::string unit = "Unit <!UNITNAME>;\r\n<!X>\r\n";
  const std::vector<Case> cases = {
      {"missing template", "", {"missing.tpl"}, "Cannot open file missing.tpl"},
      {"template is a directory", "", {"sub"}, "Cannot open file sub"},
      {"malformed template",
       "Unit <!A>; <!UNITNAME\r\n",
       {"t.tpl", "--list-macros"},
       "Macro delimiter \">\" not found in line UNITNAME."},
      {"malformed value",
       "a <!X> b\r\n",
       {"t.tpl", "--stdout", "-D", "X=<!FOO"},
       "Macro delimiter \">\" not found in line a <!FOO b."},
      {"unknown macro in value, stdout",
       "<!X>\r\n",
       {"t.tpl", "--stdout", "-D", "X=<!FOO>"},
       "Unknown macro FOO encountered!"},
      {"unknown macro in value, file",
       unit,
       {"t.tpl", "-D", "UNITNAME=U", "-D", "X=<!FOO>"},
       "Unknown macro FOO encountered!"},
      {"one blank value",
       unit,
       {"t.tpl", "-D", "UNITNAME=U", "-D", "X= \t "},
       "Macro X is undefined. Give it a value with -D, or use --allow-undefined."},
      {"blank values in template order",
       "<!C><!a><!B>\r\n",
       {"t.tpl", "--stdout", "-D", "b=1"},
       "Macros C, a are undefined. Give them values with -D, or use --allow-undefined."},
      {"blank values before the unit name",
       "<!X>\r\n",
       {"t.tpl"},
       "Macro X is undefined. Give it a value with -D, or use --allow-undefined."},
      {"no UNITNAME", "<!X>\r\n", {"t.tpl", "-D", "X=1"}, "Unknown macro UNITNAME encountered!"},
      {"blank UNITNAME", unit, {"t.tpl", "--allow-undefined", "-o", "out"}, "The UNITNAME cannot be empty."},
      {"UNITNAME with slash",
       unit,
       {"t.tpl", "-D", "UNITNAME=../U", "-D", "X=1", "-o", "out"},
       "The UNITNAME ../U must not contain a path separator or a NUL character."},
      {"UNITNAME with backslash",
       unit,
       {"t.tpl", "-D", "UNITNAME=a\\U", "-D", "X=1"},
       "The UNITNAME a\\U must not contain a path separator or a NUL character."},
      {"output directory is a file",
       unit,
       {"t.tpl", "-D", "UNITNAME=U", "-D", "X=1", "-o", "t.tpl/sub"},
       "Unable to create directory t.tpl/sub"},
      {"target is a directory",
       unit,
       {"t.tpl", "-D", "UNITNAME=D", "-D", "X=1", "--force"},
       "Cannot create file ./D.pas"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(work_);
    fs::create_directories(work_ / "sub");
    fs::create_directories(work_ / "D.pas");
    WriteBytes(work_ / "t.tpl", c.template_text);
    const auto before = Snapshot(work_);
    const Result result = Run(c.args);
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(result.err, "tarvick-cli: " + c.message + "\n");
    EXPECT_EQ(Snapshot(work_), before);
  }
}

TEST_F(TarvickCli, StdoutWriteErrorExitsWithOne) {
  WriteBytes(work_ / "t.tpl", "line\r\n");
  const Result result = Run({"--stdout", "t.tpl"}, kEpoch, "/dev/full");
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(result.err, "tarvick-cli: Stream write error\n");
}

TEST_F(TarvickCli, WritesUnitFileAndReports) {
  struct Case {
    std::string name;
    std::vector<std::string> args;
    std::string path;
    std::string report;
  };
  const std::vector<Case> cases = {
      {"current directory", {}, "MyList.pas", "Unit MyList.pas has been created in directory .\n"},
      {"missing parents created",
       {"-o", "a/b/c"},
       "a/b/c/MyList.pas",
       "Unit MyList.pas has been created in directory a/b/c\n"},
      // The directory's text is used as given, so its own separator stays before the added one.
      {"existing directory with separator",
       {"--output-dir", "a/"},
       "a/MyList.pas",
       "Unit MyList.pas has been created in directory a//\n"},
      {"absolute directory",
       {"-o", (work_ / "abs").string()},
       "abs/MyList.pas",
       "Unit MyList.pas has been created in directory " + (work_ / "abs").string() + "\n"},
  };
  WriteBytes(work_ / "t.tpl", "Unit <!UNITNAME>;\n  uses <!uses>\r\r<!X>\n<!>|<!VERSION>");
  fs::create_directory(work_ / "a");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> args = {
        "t.tpl", "-D", "unitname=  MyList\t", "-D", "USES=Classes, SysUtils", "-D", "x= a  b ", "-D", "=empty"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    const Result result = Run(args);
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.out, c.report);
    EXPECT_EQ(result.err, "");
    EXPECT_EQ(ReadBytes(work_ / c.path), "Unit MyList;\r\n  uses Classes, SysUtils\r\n\r\na  b\r\nempty|1.0\r\n");
  }
}

TEST_F(TarvickCli, LastDefineWinsAndValuesAreTrimmed) {
  WriteBytes(work_ / "t.tpl", "[<!A>][<!b>][< A >]\n");
  const Result result = Run({"t.tpl", "--stdout", "-D", "a=first", "-D", "B=x=y", "-D", "A=\t last \r\n"});
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(result.out, "[last][x=y][< A >]\r\n");
  EXPECT_EQ(result.err, "");
}

TEST_F(TarvickCli, AllowUndefinedGoesOnWithBlankValues) {
  WriteBytes(work_ / "t.tpl", "Unit <!UNITNAME>;<!A><!B>\n");
  const Result to_stdout = Run({"t.tpl", "--stdout", "--allow-undefined"});
  EXPECT_EQ(to_stdout.status, 0);
  EXPECT_EQ(to_stdout.out, "Unit ;\r\n");
  const Result to_file = Run({"t.tpl", "--allow-undefined", "-D", "UNITNAME=U", "-D", "B=b"});
  EXPECT_EQ(to_file.status, 0);
  EXPECT_EQ(ReadBytes(work_ / "U.pas"), "Unit U;b\r\n");
}

TEST_F(TarvickCli, StdoutNeedsNoUnitNameAndWritesNoFile) {
  WriteBytes(work_ / "t.tpl", "<!DEFINES>\n\n  trailing blanks  \rlast");
  const auto before = Snapshot(work_);
  const Result result = Run({"--stdout", "t.tpl"});
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(result.out, "\r\n\r\n  trailing blanks  \r\nlast\r\n");
  EXPECT_EQ(result.err, "");
  EXPECT_EQ(Snapshot(work_), before);

  WriteBytes(work_ / "empty.tpl", "");
  const Result empty = Run({"--stdout", "empty.tpl"});
  EXPECT_EQ(empty.status, 0);
  EXPECT_EQ(empty.out, "");
}

TEST_F(TarvickCli, OptionsGiveDefinesInOrder) {
  struct Case {
    std::vector<std::string> args;
    std::string expected;
  };
  const std::vector<Case> cases = {
      {{}, "[]\r\n"},
      {{"--compare-proc"}, "[{$DEFINE TVK_USECOMPAREPROC}]\r\n"},
      {{"--compare-proc", "--owns-objects"}, "[{$DEFINE TVK_OWNSOBJECTS}\r\n{$DEFINE TVK_USECOMPAREPROC}]\r\n"},
      {{"--compare-proc", "--use-pointers", "--use-pointers"},
       "[{$DEFINE TVK_USEPOINTERS}\r\n{$DEFINE TVK_USECOMPAREPROC}]\r\n"},
  };
  WriteBytes(work_ / "t.tpl", "[<!defines>]\n");
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.args));
    std::vector<std::string> args = {"t.tpl", "--stdout"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    const Result result = Run(args);
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.out, c.expected);
  }
}

TEST_F(TarvickCli, ExistingFileNeedsForce) {
  WriteBytes(work_ / "t.tpl", "Unit <!UNITNAME>;\n");
  const std::string old_text(10000, 'x');
  WriteBytes(work_ / "U.pas", old_text);

  const Result refused = Run({"t.tpl", "-D", "UNITNAME=U"});
  EXPECT_EQ(refused.status, 1);
  EXPECT_EQ(refused.out, "");
  EXPECT_EQ(refused.err, "tarvick-cli: File ./U.pas exists. Use --force to replace it.\n");
  EXPECT_EQ(ReadBytes(work_ / "U.pas"), old_text);

  // A dangling symbolic link is something under the target's name as well.
  fs::create_symlink("nowhere", work_ / "L.pas");
  const Result link = Run({"t.tpl", "-D", "UNITNAME=L"});
  EXPECT_EQ(link.status, 1);
  EXPECT_EQ(link.err, "tarvick-cli: File ./L.pas exists. Use --force to replace it.\n");

  const Result forced = Run({"t.tpl", "-D", "UNITNAME=U", "--force"});
  EXPECT_EQ(forced.status, 0);
  EXPECT_EQ(forced.out, "Unit U.pas has been created in directory .\n");
  EXPECT_EQ(ReadBytes(work_ / "U.pas"), "Unit U;\r\n");
}

TEST_F(TarvickCli, ForcedGenerationThatFailsKeepsTheOldFile) {
  WriteBytes(work_ / "t.tpl", "Unit <!UNITNAME>;\n<!X>\n");
  WriteBytes(work_ / "U.pas", "old content\r\n");
  const auto before = Snapshot(work_);
  const Result result = Run({"t.tpl", "-D", "UNITNAME=U", "-D", "X=<!Missing>", "--force"});
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(result.err, "tarvick-cli: Unknown macro Missing encountered!\n");
  EXPECT_EQ(Snapshot(work_), before);
}

TEST_F(TarvickCli, SourceDateEpochMakesDateReproducible) {
  struct Case {
    const char* epoch;
    std::string date;
  };
  const std::vector<Case> cases = {
      {kEpoch, "11/14/23"}, {"0", "01/01/70"}, {"-86400", "12/31/69"}, {"951782400", "02/29/00"}};
  WriteBytes(work_ / "t.tpl", "Unit <!UNITNAME>; { <!date> <!VERSION> }\n");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.epoch);
    const Result first = Run({"t.tpl", "-D", "UNITNAME=U", "-o", "first", "--force"}, c.epoch);
    const Result second = Run({"t.tpl", "-D", "UNITNAME=U", "-o", "second", "--force"}, c.epoch);
    EXPECT_EQ(first.status, 0);
    EXPECT_EQ(second.status, 0);
    const std::string expected = "Unit U; { " + c.date + " 1.0 }\r\n";
    EXPECT_EQ(ReadBytes(work_ / "first" / "U.pas"), expected);
    EXPECT_EQ(ReadBytes(work_ / "second" / "U.pas"), expected);
  }
}

TEST_F(TarvickCli, ListsMacrosOfDefaultTemplate) {
  const Result result = Run({"--list-macros"});
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(result.out, "UNITNAME\nUSESCLAUSE\nDATATYPE\nLISTCLASSNAME\n");
  EXPECT_EQ(result.err, "");
}

TEST_F(TarvickCli, ListsMacrosAsFirstWrittenWithoutBuiltins) {
  struct Case {
    std::string template_text;
    std::string listing;
  };
  const std::vector<Case> cases = {
      {"<!unitname> <!Date> <!UNITNAME>\r\n<!>< x ><!defines><! x ><!Version>\n", "unitname\n\n x \n"},
      {"<!A<!B>>\n", "A<!B\n"},
      {"no macros\n", ""},
      {"", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.template_text);
    WriteBytes(work_ / "t.tpl", c.template_text);
    // Values do not matter to the listing, and nothing is written.
    const auto before = Snapshot(work_);
    const Result result = Run({"t.tpl", "--list-macros", "-o", "out"});
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.out, c.listing);
    EXPECT_EQ(result.err, "");
    EXPECT_EQ(Snapshot(work_), before);
  }
}

TEST_F(TarvickCli, MatchesEngineForEveryOptionCombination) {
  struct Case {
    std::vector<std::string> args;
    tarvick::FixedOptions options;
  };
  const std::vector<Case> cases = {
      {{}, {false, false, false}},
      {{"--compare-proc"}, {false, false, true}},
      {{"--owns-objects"}, {true, false, false}},
      {{"--owns-objects", "--compare-proc"}, {true, false, true}},
      {{"--use-pointers"}, {false, true, false}},
      {{"--use-pointers", "--compare-proc"}, {false, true, true}},
  };
  const std::vector<std::pair<std::string, std::string>> values = {
      {"UNITNAME", "PointList"}, {"USESCLAUSE", ", Types"}, {"DATATYPE", "TPoint"}, {"LISTCLASSNAME", "TPointList"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.args));
    const std::string expected = EngineUnit(tarvick::DefaultTemplateLines(), values, c.options);
    std::vector<std::string> args = c.args;
    for (const auto& [name, value] : values) {
      args.push_back("-D");
      args.push_back(name + "=" + value);
    }
    args.push_back("--force");
    const Result to_file = Run(args);
    EXPECT_EQ(to_file.status, 0);
    EXPECT_EQ(to_file.err, "");
    EXPECT_EQ(ReadBytes(work_ / "PointList.pas"), expected);

    args.back() = "--stdout";
    const Result to_stdout = Run(args);
    EXPECT_EQ(to_stdout.status, 0);
    EXPECT_EQ(to_stdout.out, expected);
  }
}

}  // namespace

TEST_F(TarvickCli, WriteStoppingShortKeepsTheOldFile) {
  std::string text = "Unit <!UNITNAME>;\r\n";
  for (int i = 0; i < 20000; ++i) text.append(100, 'x').append("\r\n");  // 2 MB
  WriteBytes(work_ / "t.tpl", text);
  WriteBytes(work_ / "U.pas", "old content\r\n");
  const auto before = Snapshot(work_);
  file_size_limit_ = 64 * 1024;
  const Result result = Run({"t.tpl", "-D", "UNITNAME=U", "--force"});
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(result.out, "");
  EXPECT_EQ(result.err, "tarvick-cli: Stream write error\n");
  EXPECT_EQ(Snapshot(work_), before);
}

TEST_F(TarvickCli, FullFileSystemKeepsTheOldFile) {
  const fs::path small = work_ / "small";
  fs::create_directory(small);
  if (::mount("tarvick-test", small.c_str(), "tmpfs", 0, "size=64k") != 0) {
    GTEST_SKIP() << "cannot mount a small tmpfs here: " << std::strerror(errno);
  }
  struct Unmount {
    const fs::path& path;
    ~Unmount() { ::umount2(path.c_str(), MNT_DETACH); }
  } unmount{small};
  std::string text = "Unit <!UNITNAME>;\r\n";
  for (int i = 0; i < 2000; ++i) text.append(100, 'x').append("\r\n");  // 200 KB
  WriteBytes(work_ / "t.tpl", text);
  WriteBytes(small / "U.pas", "old content\r\n");
  const auto before = Snapshot(work_);
  const Result result = Run({"t.tpl", "-D", "UNITNAME=U", "-o", "small", "--force"});
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(result.err, "tarvick-cli: Stream write error\n");
  EXPECT_EQ(Snapshot(work_), before);
}

TEST_F(TarvickCli, PermissionsThatStopReadingAndWriting) {
  struct Case {
    std::string name;
    std::vector<std::string> args;
    std::string message;
  };
  const std::vector<Case> cases = {
      {"template without read permission", {"locked.tpl", "--stdout"}, "Cannot open file locked.tpl"},
      {"directory without write permission",
       {"t.tpl", "-D", "UNITNAME=U", "-o", "locked", "--force"},
       "Cannot create file locked/U.pas"},
  };
  if (const auto reason = RunWithoutRoot()) GTEST_SKIP() << *reason;
  WriteBytes(work_ / "t.tpl", "Unit <!UNITNAME>;\r\n");
  WriteBytes(work_ / "locked.tpl", "Unit <!UNITNAME>;\r\n");
  fs::permissions(work_ / "locked.tpl", fs::perms::none);
  fs::create_directory(work_ / "locked");
  WriteBytes(work_ / "locked" / "U.pas", "old content\r\n");
  fs::permissions(work_ / "locked", fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                                        fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec);
  const auto before = Snapshot(work_);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Result result = Run(c.args);
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(result.err, "tarvick-cli: " + c.message + "\n");
  }
  fs::permissions(work_ / "locked", fs::perms::all);
  fs::permissions(work_ / "locked.tpl", fs::perms::owner_read | fs::perms::owner_write);
  EXPECT_EQ(Snapshot(work_), before);
}

TEST_F(TarvickCli, BinaryAndNulBytes) {
  std::string text = "Unit <!UNITNAME>;\r\n";
  for (int c = 1; c < 256; ++c) text.push_back(static_cast<char>(c));
  text.append("\r\n<!X>\n");
  text.push_back('\0');
  text.append("after the NUL <!unclosed\r\n");
  WriteBytes(work_ / "t.tpl", text);
  std::string expected = "Unit U;\r\n";
  for (int c = 1; c < 256; ++c) {
    // LF and CR are line breaks of the template, written as CR LF.
    if (c == '\n' || c == '\r') {
      expected.append("\r\n");
    } else {
      expected.push_back(static_cast<char>(c));
    }
  }
  // The value loses the control byte in front when it is trimmed.
  expected.append("\r\n\x7f\xff<\r\n");
  const Result result = Run({"t.tpl", "--stdout", "-D", "UNITNAME=U", "-D", "X=\x01\x7f\xff<"});
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(result.err, "");
  EXPECT_TRUE(result.out == expected) << ::testing::PrintToString(result.out);
}

// A unit line and 2 million lines of 100 bytes, 200 MB; the unit has as many lines. Only the
// results are checked here: speed is the benchmarks' business.
TEST_F(TarvickCli, TwoHundredMegabyteTemplate) {
  constexpr int kChunks = 200;
  constexpr int kLinesPerChunk = 10'000;
  std::string chunk;
  for (int i = 0; i < kLinesPerChunk; ++i) chunk.append("<!X>").append(94, 'y').append("\r\n");
  {
    std::ofstream out(work_ / "big.tpl", std::ios::binary);
    out << "Unit <!UNITNAME>;\r\n";
    for (int i = 0; i < kChunks; ++i) out.write(chunk.data(), static_cast<std::streamsize>(chunk.size()));
  }
  ASSERT_GE(fs::file_size(work_ / "big.tpl"), std::uintmax_t{200'000'000});
  const Result result = Run({"big.tpl", "-D", "UNITNAME=Big", "-D", "X=ab"});
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(result.err, "");
  const fs::path unit = work_ / "Big.pas";
  EXPECT_EQ(fs::file_size(unit), std::uintmax_t{11} + std::uintmax_t{kChunks} * kLinesPerChunk * 98);
  std::ifstream in(unit, std::ios::binary);
  std::string head(11 + 98, '\0');
  in.read(head.data(), static_cast<std::streamsize>(head.size()));
  EXPECT_EQ(head, "Unit Big;\r\nab" + std::string(94, 'y') + "\r\n");
  in.seekg(-98, std::ios::end);
  std::string tail(98, '\0');
  in.read(tail.data(), static_cast<std::streamsize>(tail.size()));
  EXPECT_EQ(tail, "ab" + std::string(94, 'y') + "\r\n");
  in.close();
  fs::remove(work_ / "big.tpl");
  fs::remove(unit);
}
