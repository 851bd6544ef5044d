#include <gmock/gmock.h>
#include <gtest/gtest.h>
#ifdef _WIN32
#include <windows.h>
#else
#include <fcntl.h>
#include <grp.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include <cerrno>
#include <chrono>
#include <clocale>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "engine/generate.hpp"
#include "engine/macro_registry.hpp"
#include "engine/messages.hpp"
#include "engine/target_path.hpp"
#include "engine_fixture.hpp"
#include "file_fixture.hpp"
#include "template/default_template.hpp"

#ifndef _WIN32
extern char** environ;
#endif

namespace {

namespace fs = std::filesystem;

constexpr const char* kProgram = TARVICK_CLI_PATH;
// The system's words for the reasons the tests provoke, as the program reports them.
const std::string kIsADirectory = std::make_error_code(std::errc::is_a_directory).message();
#ifdef _WIN32
const std::string kFileNotFound = std::system_category().message(ERROR_FILE_NOT_FOUND);
const std::string kOpeningADirectory = std::system_category().message(ERROR_ACCESS_DENIED);
const std::string kSharingViolation = std::system_category().message(ERROR_SHARING_VIOLATION);
#else
const std::string kFileNotFound = std::make_error_code(std::errc::no_such_file_or_directory).message();
const std::string kOpeningADirectory = kIsADirectory;
#endif
// 2023-11-14 22:13:20 UTC.
constexpr const char* kEpoch = "1700000000";
constexpr std::time_t kEpochValue = 1700000000;
constexpr const char* kTryHelp = "Try 'tarvick-cli --help' for more information.\n";

// The unit file that the program writes for `unit_name` in `directory`, as it names it.
std::string UnitPath(std::string_view directory, std::string_view unit_name) {
  return tarvick::FormTargetPath(directory, unit_name);
}

// The unit file's name without a directory.
std::string UnitFile(std::string_view unit_name) {
  return std::string(unit_name) + std::string(tarvick::kUnitExtension);
}

// The longest file name that `directory` takes (Windows: 255 characters), or 0 for no limit.
std::size_t LongestFileName([[maybe_unused]] const fs::path& directory) {
#ifdef _WIN32
  return 255;
#else
  const long longest = ::pathconf(directory.c_str(), _PC_NAME_MAX);
  return longest > 0 && longest <= 4096 ? static_cast<std::size_t>(longest) : 0;
#endif
}

// What the program says of a unit whose file name is one byte longer than `directory` takes.
std::string TooLongMessage(const std::string& unit, std::size_t longest, std::string_view directory) {
  return "The UNITNAME " + unit + " gives the file name " + UnitFile(unit) + ", whose length of " +
         std::to_string(longest + 1) + " is more than the " + std::to_string(longest) + " that directory " +
         std::string(directory) + " allows.";
}

// A code page character as the program gets it, or empty when the ANSI code page lacks it.
[[maybe_unused]] std::string AnsiCharacter([[maybe_unused]] const wchar_t* wide) {
#ifdef _WIN32
  std::string bytes(8, '\0');
  BOOL lossy = FALSE;
  const int n = ::WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, wide, -1, bytes.data(), 8, nullptr, &lossy);
  if (lossy || n <= 1) return {};
  bytes.resize(static_cast<std::size_t>(n - 1));
  return bytes;
#else
  return {};
#endif
}

// Values of Run's `stdout_path` that are no path: a pipe whose reader has gone before the
// program starts, and a pipe that the test reads to its end while the program runs.
const std::string kClosedPipe = "|";
const std::string kPipe = "|read";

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
#ifdef _WIN32
    // The program takes the user's locale, which on Windows no environment variable sets; the
    // engine's bytes that the tests compare with come from the same one.
    std::setlocale(LC_ALL, "");
#endif
    root_ = tarvick::testing::MakeTempDirectory("tarvick-cli-");
    ASSERT_FALSE(root_.empty()) << "cannot create a temporary directory";
    work_ = root_ / "work";
    fs::create_directory(work_);
  }

  void TearDown() override { fs::remove_all(root_); }

#ifdef _WIN32
  // Runs the program in the work directory with SOURCE_DATE_EPOCH=`epoch` (unset when null);
  // standard output goes to a file, or into a pipe (kClosedPipe, kPipe).
  Result Run(const std::vector<std::string>& args, const char* epoch = kEpoch,
             const std::string& stdout_path = {}) const {
    std::string command_line = Quoted(kProgram);
    for (const std::string& arg : args) command_line.append(" ").append(Quoted(arg));
    // What CreateProcessA would do with it.
    std::wstring wide(command_line.size(), L'\0');
    wide.resize(static_cast<std::size_t>(::MultiByteToWideChar(CP_ACP, 0, command_line.data(),
                                                               static_cast<int>(command_line.size()), wide.data(),
                                                               static_cast<int>(wide.size()))));
    return Launch(std::move(wide), epoch, stdout_path);
  }

  // Runs the program with arguments in UTF-16, as a Windows program passes on what the user typed.
  Result RunWide(const std::vector<std::wstring>& args) const {
    std::wstring command_line = QuotedWide(std::filesystem::path(kProgram).wstring());
    for (const std::wstring& arg : args) command_line.append(L" ").append(QuotedWide(arg));
    return Launch(std::move(command_line), kEpoch, {});
  }

  Result Launch(std::wstring command_line, const char* epoch, const std::string& stdout_path) const {
    std::string environment;
    for (const char* var = ::GetEnvironmentStringsA(); *var != '\0'; var += std::strlen(var) + 1) {
      if (!std::string_view(var).starts_with("SOURCE_DATE_EPOCH=")) environment.append(var).push_back('\0');
    }
    if (epoch != nullptr) environment.append("SOURCE_DATE_EPOCH=").append(epoch).push_back('\0');
    environment.push_back('\0');

    SECURITY_ATTRIBUTES inherit{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
    const fs::path out_path = root_ / "stdout";
    const fs::path err_path = root_ / "stderr";
    const auto open = [&](const fs::path& path, DWORD access, DWORD disposition) {
      return ::CreateFileW(path.c_str(), access, FILE_SHARE_READ | FILE_SHARE_WRITE, &inherit, disposition,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
    };
    HANDLE in = open(L"NUL", GENERIC_READ, OPEN_EXISTING);
    HANDLE out = INVALID_HANDLE_VALUE;
    HANDLE read_end = nullptr;
    if (stdout_path == kClosedPipe || stdout_path == kPipe) {
      if (::CreatePipe(&read_end, &out, &inherit, 0)) {
        // The program gets the write end only.
        ::SetHandleInformation(read_end, HANDLE_FLAG_INHERIT, 0);
        if (stdout_path == kClosedPipe) {
          ::CloseHandle(read_end);
          read_end = nullptr;
        }
      }
    } else {
      out = open(out_path, GENERIC_WRITE, CREATE_ALWAYS);
    }
    HANDLE err = open(err_path, GENERIC_WRITE, CREATE_ALWAYS);
    Result result;
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = in;
    startup.hStdOutput = out;
    startup.hStdError = err;
    PROCESS_INFORMATION process{};
    const std::wstring directory = work_.wstring();
    if (::CreateProcessW(nullptr, command_line.data(), nullptr, nullptr, TRUE, 0, environment.data(), directory.c_str(),
                         &startup, &process)) {
      if (read_end != nullptr) {
        // Only the program holds the write end now: the pipe ends when the program has ended.
        ::CloseHandle(out);
        out = INVALID_HANDLE_VALUE;
        char buffer[65536];
        DWORD n = 0;
        while (::ReadFile(read_end, buffer, sizeof buffer, &n, nullptr) && n > 0) result.out.append(buffer, n);
      }
      ::WaitForSingleObject(process.hProcess, INFINITE);
      DWORD code = 0;
      if (::GetExitCodeProcess(process.hProcess, &code)) result.status = static_cast<int>(code);
      ::CloseHandle(process.hThread);
      ::CloseHandle(process.hProcess);
    }
    for (HANDLE handle : {in, out, err, read_end}) {
      if (handle != INVALID_HANDLE_VALUE && handle != nullptr) ::CloseHandle(handle);
    }
    if (stdout_path.empty()) result.out = ReadBytes(out_path);
    result.err = ReadBytes(err_path);
    return result;
  }

  // One argument of a command line as the C runtime splits it: in double quotes, with a
  // backslash before every quote and doubled backslashes where they come before a quote. The
  // runtime reads the line in the ANSI code page, where a two-byte character may end in 0x5C.
  static std::string Quoted(std::string_view arg) {
    std::string quoted = "\"";
    std::size_t backslashes = 0;
    for (std::size_t i = 0; i < arg.size(); ++i) {
      const char c = arg[i];
      if (i + 1 < arg.size() && ::IsDBCSLeadByte(static_cast<BYTE>(c))) {
        quoted.append(backslashes, '\\').append(arg.substr(i, 2));
        backslashes = 0;
        ++i;
        continue;
      }
      if (c == '\\') {
        ++backslashes;
        continue;
      }
      quoted.append(c == '"' ? 2 * backslashes + 1 : backslashes, '\\');
      backslashes = 0;
      quoted.push_back(c);
    }
    quoted.append(2 * backslashes, '\\');
    quoted.push_back('"');
    return quoted;
  }

  // The same in UTF-16, where no character holds the byte of a backslash.
  static std::wstring QuotedWide(std::wstring_view arg) {
    std::wstring quoted = L"\"";
    std::size_t backslashes = 0;
    for (const wchar_t c : arg) {
      if (c == L'\\') {
        ++backslashes;
        continue;
      }
      quoted.append(c == L'"' ? 2 * backslashes + 1 : backslashes, L'\\');
      backslashes = 0;
      quoted.push_back(c);
    }
    quoted.append(2 * backslashes, L'\\');
    quoted.push_back(L'"');
    return quoted;
  }
#else
  // Runs the program in the work directory with LC_ALL=C, TZ=UTC and SOURCE_DATE_EPOCH=`epoch`
  // (unset when null); the variables that the sanitizers read are passed on. Standard output
  // goes to the file `stdout_path` (a file of the test's own when empty), or into a pipe
  // (kClosedPipe, kPipe).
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
    int pipe_ends[2] = {-1, -1};
    const bool to_pipe = stdout_path == kClosedPipe || stdout_path == kPipe;
    if (to_pipe && ::pipe(pipe_ends) != 0) return {};
    if (stdout_path == kClosedPipe) {
      ::close(pipe_ends[0]);
      pipe_ends[0] = -1;
    }
    const pid_t pid = ::fork();
    if (pid == 0) {
      const int in = ::open("/dev/null", O_RDONLY);
      const int out = to_pipe ? pipe_ends[1] : ::open(out_path.c_str(), O_WRONLY | O_CREAT | stdout_flags_, 0644);
      if (pipe_ends[0] >= 0) ::close(pipe_ends[0]);
      const int err = ::open(err_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      if (in < 0 || out < 0 || err < 0) ChildFails("open stdin, stdout or stderr");
      if (::dup2(in, 0) < 0 || ::dup2(out, 1) < 0 || ::dup2(err, 2) < 0) ChildFails("dup2");
      if (::chdir(work_.c_str()) != 0) ChildFails("chdir to the work directory");
      if (file_size_limit_) {
        const rlimit limit = {*file_size_limit_, *file_size_limit_};
        if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) ChildFails("setrlimit");
      }
      if (open_files_limit_) {
        const rlimit limit = {*open_files_limit_, *open_files_limit_};
        if (::setrlimit(RLIMIT_NOFILE, &limit) != 0) ChildFails("setrlimit");
      }
      if (without_root_ && ::geteuid() == 0 && !DropRoot()) ChildFails("become nobody");
      ::execve(argv[0], argv.data(), envp.data());
      ChildFails("execve");
    }
    Result result;
    if (to_pipe) ::close(pipe_ends[1]);
    if (pipe_ends[0] >= 0) {
      // Only the program holds the write end now: the pipe ends when the program has ended.
      char buffer[65536];
      for (;;) {
        const ssize_t n = ::read(pipe_ends[0], buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        result.out.append(buffer, static_cast<std::size_t>(n));
      }
      ::close(pipe_ends[0]);
    }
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
#endif

  fs::path root_;
  fs::path work_;
  // The program that Run starts: the built one, or a copy that user nobody can reach.
  fs::path program_ = kProgram;
#ifndef _WIN32
  // Limits of the program's process: the largest file it may write, the files it may have open,
  // and whether it runs without root.
  std::optional<rlim_t> file_size_limit_;
  std::optional<rlim_t> open_files_limit_;
  bool without_root_ = false;
  // How a standard output given by path is opened besides for writing: emptied, appended to, or
  // neither (written from its start over what is there).
  int stdout_flags_ = O_TRUNC;
#endif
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

// The help names the unit file as this system's build of the program forms it.
TEST_F(TarvickCli, HelpNamesTheUnitFileAsWritten) {
  const Result help = Run({"--help"});
  EXPECT_THAT(help.out, ::testing::HasSubstr("\nThe unit file is " + UnitPath("DIR", "UNITNAME") + ", named by"));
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
      {{"t.tpl", "u.tpl", "v.tpl"}, kEpoch, "The following arguments were not expected: u.tpl v.tpl"},
      {{"--manifest", "m.ini", "--stdout"}, kEpoch, "--stdout cannot be used with --manifest"},
      {{"--list-macros", "--manifest", "m.ini"}, kEpoch, "--list-macros cannot be used with --manifest"},
      {{"--manifest", "m.ini", "-D", "X=1"}, kEpoch, "-D cannot be used with --manifest"},
      {{"--manifest", "m.ini", "-o", "out"}, kEpoch, "--output-dir cannot be used with --manifest"},
      {{"--manifest", "m.ini", "--owns-objects"}, kEpoch, "--owns-objects cannot be used with --manifest"},
      {{"--manifest", "m.ini", "--use-pointers"}, kEpoch, "--use-pointers cannot be used with --manifest"},
      {{"--manifest", "m.ini", "--compare-proc"}, kEpoch, "--compare-proc cannot be used with --manifest"},
      {{"--manifest", "m.ini", "--allow-undefined"}, kEpoch, "--allow-undefined cannot be used with --manifest"},
      {{"--manifest", ""}, kEpoch, "--manifest needs a file name"},
      {{"--manifest"}, kEpoch, "--manifest: 1 required TEXT missing"},
      {{"--check", "t.tpl"}, kEpoch, "--check needs --manifest"},
      {{"--describe", "t.tpl"}, kEpoch, "--describe needs --list-macros"},
      {{"--manifest", "m.ini", "--describe"}, kEpoch, "--describe cannot be used with --manifest"},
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
  WriteBytes(work_ / "m.ini", "[A]\r\n");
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
      {"missing template", "", {"missing.tpl"}, "Cannot open file missing.tpl: " + kFileNotFound},
      {"template is a directory", "", {"sub"}, "Cannot open file sub: " + kOpeningADirectory},
      {"malformed template",
       "Unit <!A>; <!UNITNAME\r\n",
       {"t.tpl", "--list-macros"},
       "t.tpl:1: Macro delimiter \">\" not found in line UNITNAME."},
      {"malformed template, later line",
       "a\r\nb\r<!X>\n<!UNITNAME\r\n",
       {"t.tpl"},
       "t.tpl:4: Macro delimiter \">\" not found in line UNITNAME."},
      {"malformed value",
       "a <!X> b\r\n",
       {"t.tpl", "--stdout", "-D", "X=<!FOO"},
       "t.tpl:1: Macro delimiter \">\" not found in line a <!FOO b."},
      {"unknown macro in value, stdout",
       "<!X>\r\n",
       {"t.tpl", "--stdout", "-D", "X=<!FOO>"},
       "t.tpl:1: Unknown macro FOO encountered!"},
      {"unknown macro in value, file",
       unit,
       {"t.tpl", "-D", "UNITNAME=U", "-D", "X=<!FOO>"},
       "t.tpl:2: Unknown macro FOO encountered!"},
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
#ifdef _WIN32
      {"UNITNAME that names a drive",
       unit,
       {"t.tpl", "-D", "UNITNAME=C:evil", "-D", "X=1"},
       "The UNITNAME C:evil must not contain a path separator or a NUL character."},
#endif
#ifdef _WIN32
      {"UNITNAME that names a device, before the directory is made",
       unit,
       {"t.tpl", "-D", "UNITNAME=CON", "-D", "X=1", "-o", "new"},
       "The UNITNAME CON gives the file name CON.PAS, which Windows takes for a device (CON, PRN, AUX, NUL, COM1 to "
       "COM9 and LPT1 to LPT9, with any extension)."},
      {"UNITNAME with a character that Windows refuses",
       unit,
       {"t.tpl", "-D", "UNITNAME=Shapes?", "-D", "X=1", "-o", "new"},
       "The UNITNAME Shapes? gives the file name Shapes?.PAS, which holds \"?\": Windows does not allow it in a "
       "file name."},
#endif
      {"output directory is a file",
       unit,
       {"t.tpl", "-D", "UNITNAME=U", "-D", "X=1", "-o", "t.tpl/sub"},
       "Unable to create directory t.tpl/sub: Not a directory"},
      {"target is a directory",
       unit,
       {"t.tpl", "-D", "UNITNAME=D", "-D", "X=1", "--force"},
       "Cannot create file " + UnitPath(".", "D") + ": " + kIsADirectory},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(work_);
    fs::create_directories(work_ / "sub");
    fs::create_directories(work_ / UnitFile("D"));
    WriteBytes(work_ / "t.tpl", c.template_text);
    const auto before = Snapshot(work_);
    const Result result = Run(c.args);
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(result.err, "tarvick-cli: " + c.message + "\n");
    EXPECT_EQ(Snapshot(work_), before);
  }
}

// A file name longer than the output directory takes stops the run before the directory is made,
// which is still to be made here.
TEST_F(TarvickCli, UnitNameLongerThanTheDirectoryTakesMakesNothing) {
  const std::size_t longest = LongestFileName(work_);
  if (longest == 0) GTEST_SKIP() << "the temporary directory's file system sets no file name limit";
  const std::string unit(longest + 1 - tarvick::kUnitExtension.size(), 'B');
  WriteBytes(work_ / "t.tpl", "Unit <!UNITNAME>;\n");
  const auto before = Snapshot(work_);
  const Result result = Run({"t.tpl", "-D", "UNITNAME=" + unit, "-o", "new/deeper"});
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(result.out, "");
  EXPECT_EQ(result.err, "tarvick-cli: " + TooLongMessage(unit, longest, "new/deeper") + "\n");
  EXPECT_EQ(Snapshot(work_), before);
}

// An output that takes nothing is a clear error, whether the unit is small or large enough to
// be written in many pieces.
TEST_F(TarvickCli, StdoutWriteErrorExitsWithOne) {
  WriteBytes(work_ / "t.tpl", "line <!X>\r\n");
  std::string large;
  for (int i = 0; i < 30000; ++i) large.append("line <!X> ").append(90, 'y').append("\r\n");  // 3 MB
  WriteBytes(work_ / "large.tpl", large);
  struct Case {
    const char* name;
    std::string stdout_path;
    std::string reason;  // empty where the system's words vary
  };
  const std::vector<Case> cases = {
      {"pipe without a reader", kClosedPipe,
#ifdef _WIN32
       ""},
#else
       std::make_error_code(std::errc::broken_pipe).message()},
      {"full device", "/dev/full", std::make_error_code(std::errc::no_space_on_device).message()},
#endif
  };
  for (const Case& c : cases) {
    for (const char* tpl : {"t.tpl", "large.tpl"}) {
      SCOPED_TRACE(std::string(c.name) + ", " + tpl);
      const Result result = Run({"--stdout", tpl, "-D", "X=x", "--allow-undefined"}, kEpoch, c.stdout_path);
      EXPECT_EQ(result.status, 1);
      if (c.reason.empty()) {
        // The C library's reason for a pipe with no reader varies; the text before it does not.
        EXPECT_THAT(result.err, ::testing::StartsWith("tarvick-cli: Stream write error: "));
      } else {
        EXPECT_EQ(result.err, "tarvick-cli: Stream write error: " + c.reason + "\n");
      }
    }
  }
}

// Into a pipe, a failed run sends not one byte, though the line that fails comes after many
// megabytes of the unit (in the second half of a template that two threads expand): every
// error that the template or the values can raise is found before the first byte goes out.
TEST_F(TarvickCli, FailedRunIntoAPipeSendsNothing) {
  std::string lines;
  for (int i = 0; i < 90000; ++i) lines.append("line <!X> ").append(90, 'y').append("\r\n");  // 9 MB
  struct Case {
    const char* name;
    std::string line;  // line 90001, followed by a few good lines
    std::vector<std::string> values;
    std::string message;
    bool allow_undefined = true;
  };
  const std::vector<Case> cases = {
      {"unknown macro in a value",
       "a <!Y> b",
       {"-D", "Y=<!Missing>"},
       "t.tpl:90001: Unknown macro Missing encountered!"},
      {"value without its >",
       "a <!Y> b",
       {"-D", "Y=<!Missing"},
       "t.tpl:90001: Macro delimiter \">\" not found in line a <!Missing b."},
      {"value ending in < joins the text after it",
       "<!Y>!Missing>",
       {"-D", "Y=<"},
       "t.tpl:90001: Unknown macro Missing encountered!"},
      {"value that refers to itself",
       "<!Y>",
       {"-D", "Y=<!Y>"},
       "t.tpl:90001: Expansion of macro Y does not end: it stopped at the expansion limit."},
      {"malformed template line", "a <!Y", {}, "t.tpl:90001: Macro delimiter \">\" not found in line Y."},
      {"blank value",
       "<!Y>",
       {"-D", "Y= "},
       "Macro Y is undefined. Give it a value with -D, or use --allow-undefined.",
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WriteBytes(work_ / "t.tpl", lines + c.line + "\r\n<!X>\r\nlast\r\n");
    std::vector<std::string> args = {"--stdout", "t.tpl", "-D", "X=x"};
    args.insert(args.end(), c.values.begin(), c.values.end());
    if (c.allow_undefined) args.push_back("--allow-undefined");
    const Result result = Run(args, kEpoch, kPipe);
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.out.size(), 0u);
    EXPECT_EQ(result.err, "tarvick-cli: " + c.message + "\n");
  }
}

// Into a pipe the unit is exactly the file that -o writes, rescanned and joined values, built-in
// macros and every kind of line break included; /dev/null takes it too.
TEST_F(TarvickCli, GoodRunIntoAPipeGivesTheBytesOfTheFile) {
  std::string text = "Unit <!UNITNAME>;\r\n<!DEFINES>\r\n{ <!DATE> <!VERSION> }\n";
  for (int i = 0; i < 90000; ++i) {
    // Some lines go the slow way of values that are rescanned or join the text around them.
    text.append(i % 50 == 0 ? "x <!X> <!L>!X> <<!E>!X> " : "p <!P> ")
        .append(i % 3 == 0 ? "\r" : "\r\n")
        .append(90, 'y')
        .append("\n");
  }
  ASSERT_GT(text.size(), std::size_t{8} << 20) << "large enough for two threads";
  WriteBytes(work_ / "t.tpl", text);
  const std::vector<std::string> values = {"t.tpl",
                                           "-D",
                                           "UNITNAME=U",
                                           "-D",
                                           "X=<!E>x<",
                                           "-D",
                                           "L=<",
                                           "-D",
                                           "E=",
                                           "-D",
                                           "P=plain",
                                           "--owns-objects",
                                           "--compare-proc",
                                           "--allow-undefined"};
  std::vector<std::string> to_file = values;
  to_file.insert(to_file.end(), {"-o", "out"});
  const Result written = Run(to_file);
  ASSERT_EQ(written.status, 0) << written.err;
  const std::string file = ReadBytes(work_ / "out" / UnitFile("U"));
  std::vector<std::string> to_stdout = values;
  to_stdout.push_back("--stdout");
  const Result piped = Run(to_stdout, kEpoch, kPipe);
  EXPECT_EQ(piped.status, 0);
  EXPECT_EQ(piped.err, "");
  EXPECT_TRUE(piped.out == file) << "the pipe took " << piped.out.size() << " bytes, the file has " << file.size();
#ifdef _WIN32
  const std::string null_device = "NUL";
#else
  const std::string null_device = "/dev/null";
#endif
  const Result discarded = Run(to_stdout, kEpoch, null_device);
  EXPECT_EQ(discarded.status, 0);
  EXPECT_EQ(discarded.err, "");
}

TEST_F(TarvickCli, WritesUnitFileAndReports) {
  struct Case {
    std::string name;
    std::vector<std::string> args;
    std::string path;
    std::string report;
  };
  const std::string sep(tarvick::kPathSeparator);
  const std::string created = "Unit " + UnitFile("MyList") + " has been created in directory ";
  const std::vector<Case> cases = {
      {"current directory", {}, UnitFile("MyList"), created + ".\n"},
      {"missing parents created",
       {"-o", "a" + sep + "b" + sep + "c"},
       "a/b/c/" + UnitFile("MyList"),
       created + "a" + sep + "b" + sep + "c\n"},
#ifdef _WIN32
      // A separator that ends the directory is not doubled on Windows ("\\?\" paths take none).
      {"existing directory with separator", {"--output-dir", "a" + sep}, "a/" + UnitFile("MyList"), created + "a\n"},
#else
      // The directory's text is used as given, so its own separator stays before the added one.
      {"existing directory with separator",
       {"--output-dir", "a" + sep},
       "a/" + UnitFile("MyList"),
       created + "a" + sep + sep + "\n"},
#endif
      {"absolute directory",
       {"-o", (work_ / "abs").string()},
       "abs/" + UnitFile("MyList"),
       created + (work_ / "abs").string() + "\n"},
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
  EXPECT_EQ(ReadBytes(work_ / UnitFile("U")), "Unit U;b\r\n");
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
  WriteBytes(work_ / UnitFile("U"), old_text);

  const Result refused = Run({"t.tpl", "-D", "UNITNAME=U"});
  EXPECT_EQ(refused.status, 1);
  EXPECT_EQ(refused.out, "");
  EXPECT_EQ(refused.err, "tarvick-cli: File " + UnitPath(".", "U") + " exists. Use --force to replace it.\n");
  EXPECT_EQ(ReadBytes(work_ / UnitFile("U")), old_text);

#ifndef _WIN32
  // A dangling symbolic link is something under the target's name as well.
  fs::create_symlink("nowhere", work_ / "L.pas");
  const Result link = Run({"t.tpl", "-D", "UNITNAME=L"});
  EXPECT_EQ(link.status, 1);
  EXPECT_EQ(link.err, "tarvick-cli: File ./L.pas exists. Use --force to replace it.\n");
#endif

  const Result forced = Run({"t.tpl", "-D", "UNITNAME=U", "--force"});
  EXPECT_EQ(forced.status, 0);
  EXPECT_EQ(forced.out, "Unit " + UnitFile("U") + " has been created in directory .\n");
  EXPECT_EQ(ReadBytes(work_ / UnitFile("U")), "Unit U;\r\n");
}

TEST_F(TarvickCli, ForcedGenerationThatFailsKeepsTheOldFile) {
  WriteBytes(work_ / "t.tpl", "Unit <!UNITNAME>;\n<!X>\n");
  WriteBytes(work_ / UnitFile("U"), "old content\r\n");
  const auto before = Snapshot(work_);
  const Result result = Run({"t.tpl", "-D", "UNITNAME=U", "-D", "X=<!Missing>", "--force"});
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(result.err, "tarvick-cli: t.tpl:2: Unknown macro Missing encountered!\n");
  EXPECT_EQ(Snapshot(work_), before);
}

TEST_F(TarvickCli, SourceDateEpochMakesDateReproducible) {
  struct Case {
    const char* epoch;
    std::string date;
  };
#ifdef _WIN32
  // The short date format is the user's: the engine gives the date of the instant in it.
  const auto date = [](std::time_t instant) {
    std::string value;
    tarvick::DateMacro(value, [instant] { return tarvick::UtcDate(instant); });
    return value;
  };
  const std::vector<Case> cases = {
      {kEpoch, date(kEpochValue)}, {"0", date(0)}, {"-86400", date(-86400)}, {"951782400", date(951782400)}};
#else
  const std::vector<Case> cases = {
      {kEpoch, "11/14/23"}, {"0", "01/01/70"}, {"-86400", "12/31/69"}, {"951782400", "02/29/00"}};
#endif
  WriteBytes(work_ / "t.tpl", "Unit <!UNITNAME>; { <!date> <!VERSION> }\n");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.epoch);
    const Result first = Run({"t.tpl", "-D", "UNITNAME=U", "-o", "first", "--force"}, c.epoch);
    const Result second = Run({"t.tpl", "-D", "UNITNAME=U", "-o", "second", "--force"}, c.epoch);
    EXPECT_EQ(first.status, 0);
    EXPECT_EQ(second.status, 0);
    const std::string expected = "Unit U; { " + c.date + " 1.0 }\r\n";
    EXPECT_EQ(ReadBytes(work_ / "first" / UnitFile("U")), expected);
    EXPECT_EQ(ReadBytes(work_ / "second" / UnitFile("U")), expected);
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

TEST_F(TarvickCli, DescribeListsEachMacroWithTheTextOfItsHeader) {
  struct Case {
    std::string name;
    std::string template_text;
    std::string listing;
  };
  const std::vector<Case> cases = {
      {"a header's Macros: block",
       "{+----\r\n"
       " | Macros:\r\n"
       " |   UNITNAME   the unit's name\r\n"
       " |   ITEM       the item type,\r\n"
       " |              one identifier:\r\n"
       " |                Integer  or so\r\n"
       " |\r\n"
       " |              and more\r\n"
       " |   UNUSED     a macro the template does not use\r\n"
       " +----}\r\n"
       "Unit <!UNITNAME>; <!ITEM> <!NOTE> <!>\r\n",
       "UNITNAME  the unit's name\n"
       "ITEM      the item type,\n"
       "          one identifier:\n"
       "            Integer  or so\n"
       "\n"
       "          and more\n"
       "NOTE\n"
       "\n"},
      {"no block: the names alone", "{ A unit }\nUnit <!UNITNAME>; <!ITEM>\n", "UNITNAME\nITEM\n"},
      {"no macros", "Unit X;\n", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WriteBytes(work_ / "t.tpl", c.template_text);
    const Result result = Run({"--list-macros", "--describe", "t.tpl"});
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.out, c.listing);
    EXPECT_EQ(result.err, "");
  }
}

// The built-in template's header has no block: the program gives its four macros their texts,
// and so it does for a file that holds the built-in template.
TEST_F(TarvickCli, DescribeGivesTheBuiltInTemplatesMacrosTheProgramsTexts) {
  WriteBytes(work_ / "copy.tpl", tarvick::DefaultTemplateText());
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"--list-macros", "--describe"}, {"--describe", "--list-macros", "copy.tpl"}}) {
    SCOPED_TRACE(::testing::PrintToString(args));
    const Result result = Run(args);
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.err, "");
    std::vector<std::string> names;
    std::istringstream lines(result.out);
    for (std::string line; std::getline(lines, line);) {
      // A description's further lines are indented as far as its first, which starts two
      // blanks after the longest name.
      const std::size_t name_end = line.find(' ');
      if (name_end > 0) names.push_back(line.substr(0, name_end));
      EXPECT_EQ(line.find_first_not_of(' ', name_end), 15u) << line;
    }
    EXPECT_THAT(names, ::testing::ElementsAre("UNITNAME", "USESCLAUSE", "DATATYPE", "LISTCLASSNAME"));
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
    EXPECT_EQ(ReadBytes(work_ / UnitFile("PointList")), expected);

    args.back() = "--stdout";
    const Result to_stdout = Run(args);
    EXPECT_EQ(to_stdout.status, 0);
    EXPECT_EQ(to_stdout.out, expected);
  }
}

}  // namespace

#ifdef _WIN32
TEST_F(TarvickCli, WriteStoppingShortKeepsTheOldFile) { GTEST_SKIP() << "POSIX RLIMIT_FSIZE"; }
TEST_F(TarvickCli, FullFileSystemKeepsTheOldFile) { GTEST_SKIP() << "needs a small tmpfs mounted"; }
TEST_F(TarvickCli, PermissionsThatStopReadingAndWriting) { GTEST_SKIP() << "POSIX permission bits"; }

// Windows's form of a file that cannot be read or replaced: another program holds it open
// without sharing it. A read-only target must keep its attribute and leave nothing behind.
TEST_F(TarvickCli, FilesHeldOpenByAnotherProgram) {
  struct Case {
    std::string name;
    std::string held;
    DWORD attributes;
    std::vector<std::string> args;
    std::string message;
  };
  const std::vector<Case> cases = {
      {"template",
       "locked.tpl",
       FILE_ATTRIBUTE_NORMAL,
       {"locked.tpl", "--stdout"},
       "Cannot open file locked.tpl: " + kSharingViolation},
      {"target",
       UnitFile("U"),
       FILE_ATTRIBUTE_NORMAL,
       {"t.tpl", "-D", "UNITNAME=U", "--force"},
       "Cannot create file " + UnitPath(".", "U") + ": " + kSharingViolation},
      {"read-only target",
       UnitFile("U"),
       FILE_ATTRIBUTE_READONLY,
       {"t.tpl", "-D", "UNITNAME=U", "--force"},
       "Cannot create file " + UnitPath(".", "U") + ": " + kSharingViolation},
  };
  WriteBytes(work_ / "t.tpl", "Unit <!UNITNAME>;\r\n");
  WriteBytes(work_ / "locked.tpl", "Unit <!UNITNAME>;\r\n");
  WriteBytes(work_ / UnitFile("U"), "old content\r\n");
  const auto before = Snapshot(work_);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path held = work_ / c.held;
    ASSERT_TRUE(::SetFileAttributesW(held.c_str(), c.attributes));
    HANDLE handle =
        ::CreateFileW(held.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(handle, INVALID_HANDLE_VALUE);
    const Result result = Run(c.args);
    ::CloseHandle(handle);
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(result.err, "tarvick-cli: " + c.message + "\n");
    EXPECT_EQ(::GetFileAttributesW(held.c_str()) & FILE_ATTRIBUTE_READONLY, c.attributes & FILE_ATTRIBUTE_READONLY);
    ASSERT_TRUE(::SetFileAttributesW(held.c_str(), FILE_ATTRIBUTE_NORMAL));
    EXPECT_EQ(Snapshot(work_), before);
  }
}
#else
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
  EXPECT_EQ(result.err, "tarvick-cli: Stream write error: File too large\n");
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
  EXPECT_EQ(result.err, "tarvick-cli: Stream write error: No space left on device\n");
  EXPECT_EQ(Snapshot(work_), before);
}

TEST_F(TarvickCli, PermissionsThatStopReadingAndWriting) {
  struct Case {
    std::string name;
    std::vector<std::string> args;
    std::string message;
  };
  const std::vector<Case> cases = {
      {"template without read permission",
       {"locked.tpl", "--stdout"},
       "Cannot open file locked.tpl: Permission denied"},
      {"directory without write permission",
       {"t.tpl", "-D", "UNITNAME=U", "-o", "locked", "--force"},
       "Cannot create file locked/U.pas: Permission denied"},
      // Whether the template is there cannot be known, so it is not said to be missing.
      {"template in a directory that cannot be entered",
       {"closed/t.tpl", "--stdout"},
       "Cannot open file closed/t.tpl: Permission denied"},
      {"new directory in a directory without write permission",
       {"t.tpl", "-D", "UNITNAME=U", "-o", "locked/new"},
       "Unable to create directory locked/new: Permission denied"},
  };
  if (const auto reason = RunWithoutRoot()) GTEST_SKIP() << *reason;
  WriteBytes(work_ / "t.tpl", "Unit <!UNITNAME>;\r\n");
  WriteBytes(work_ / "locked.tpl", "Unit <!UNITNAME>;\r\n");
  fs::create_directory(work_ / "locked");
  WriteBytes(work_ / "locked" / "U.pas", "old content\r\n");
  fs::create_directory(work_ / "closed");
  WriteBytes(work_ / "closed" / "t.tpl", "Unit <!UNITNAME>;\r\n");
  // Taken while every file can be read, by root or not.
  const auto before = Snapshot(work_);
  fs::permissions(work_ / "locked.tpl", fs::perms::none);
  fs::permissions(work_ / "locked", fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                                        fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec);
  // Readable, but no one may enter it.
  fs::permissions(work_ / "closed", fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Result result = Run(c.args);
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(result.err, "tarvick-cli: " + c.message + "\n");
  }
  fs::permissions(work_ / "locked", fs::perms::all);
  fs::permissions(work_ / "closed", fs::perms::all);
  fs::permissions(work_ / "locked.tpl", fs::perms::owner_read | fs::perms::owner_write);
  EXPECT_EQ(Snapshot(work_), before);
}
#endif

#ifdef _WIN32
// Windows's own forms of a directory: relative to the current directory of a drive (the work
// directory here), and the "\\?\" form that starts like a UNC path and takes no doubled separator.
TEST_F(TarvickCli, DriveRelativeAndUncLookingDirectories) {
  const std::string work = work_.string();
  const std::string drive = work.substr(0, 2);  // "C:"
  ASSERT_EQ(drive[1], ':') << work;
  struct Case {
    std::string name;
    std::string directory;
    fs::path written;
    std::string reported;
  };
  const std::vector<Case> cases = {
      {"drive-relative", drive + "rel", work_ / "rel" / "U.PAS", drive + "rel"},
      {"the drive alone", drive, work_ / "U.PAS", drive},
      {"\\\\?\\ prefix", "\\\\?\\" + work + "\\unc", work_ / "unc" / "U.PAS", "\\\\?\\" + work + "\\unc"},
      {"\\\\?\\ prefix with a separator at the end", "\\\\?\\" + work + "\\end\\", work_ / "end" / "U.PAS",
       "\\\\?\\" + work + "\\end"},
  };
  WriteBytes(work_ / "t.tpl", "Unit <!UNITNAME>;\n");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Result result = Run({"t.tpl", "-D", "UNITNAME=U", "-o", c.directory});
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.err, "");
    EXPECT_EQ(result.out, "Unit U.PAS has been created in directory " + c.reported + "\n");
    EXPECT_EQ(ReadBytes(c.written), "Unit U;\r\n");
    fs::remove(c.written);
  }
}

// On Japanese, Chinese and Korean Windows a character's second byte can be 0x5C, the byte of "\":
// U+8868 is 0x95 0x5C in code page 932. It is part of the character, no separator. This runs in a
// second start of the tests under a Japanese locale (cli_tests.cp932, see tests/CMakeLists.txt).
TEST_F(TarvickCli, DoubleByteCodePageNamesWithBackslashByte) {
  std::string kanji(4, '\0');
  BOOL lossy = FALSE;
  kanji.resize(static_cast<std::size_t>(
      ::WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, L"\u8868", 1, kanji.data(), 4, nullptr, &lossy)));
  if (lossy || kanji != "\x95\x5c")
    GTEST_SKIP() << "the ANSI code page " << ::GetACP() << " is not 932 (cli_tests.cp932 runs this under a "
                 << "Japanese locale, when tests.locale_ja could compile it)";
  WriteBytes(work_ / "t.tpl", "Unit <!UNITNAME>;\n");
  const Result result = Run({"t.tpl", "-D", "UNITNAME=" + kanji, "-o", kanji});
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(result.err, "");
  EXPECT_EQ(result.out, "Unit " + kanji + ".PAS has been created in directory " + kanji + "\n");
  EXPECT_EQ(ReadBytes(work_ / L"\u8868" / L"\u8868.PAS"), "Unit " + kanji + ";\r\n");
  EXPECT_EQ(Snapshot(work_).size(), 3u);  // t.tpl, the directory and the unit
}

// `text` in the ANSI code page, or nothing when the code page lacks one of its characters.
std::optional<std::string> InCodePage(const std::wstring& text) {
  BOOL lossy = FALSE;
  std::string narrow(4 * text.size(), '\0');
  const int n = ::WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, text.data(), static_cast<int>(text.size()),
                                      narrow.data(), static_cast<int>(narrow.size()), nullptr, &lossy);
  if (n <= 0 || lossy) return std::nullopt;
  narrow.resize(static_cast<std::size_t>(n));
  return narrow;
}

// What the user typed reaches the program as typed: a character that the ANSI code page lacks
// is an error that names its argument, never the look-alike that Windows would hand on ("A" for
// "\u0100"), which would give another value, or write or read another file.
TEST_F(TarvickCli, ArgumentOutsideTheCodePageIsRefused) {
  if (InCodePage(L"\u0100")) GTEST_SKIP() << "the ANSI code page " << ::GetACP() << " has \u0100";
  WriteBytes(work_ / "t.tpl", "unit <!UNITNAME>;\n");
  WriteBytes(work_ / "Abc.tpl", "the look-alike <!UNITNAME>\n");
  struct Case {
    std::string name;
    std::vector<std::wstring> args;
    std::string err;
  };
  const std::string refused =
      "tarvick-cli: Argument %s holds characters that the system's character set cannot hold (shown as ?): ";
  const auto message = [&](const char* number, const std::string& shown) {
    return tarvick::messages::Format(refused, number) + shown + "\n";
  };
  const std::vector<Case> cases = {
      {"a value", {L"t.tpl", L"-D", L"UNITNAME=\u0100x"}, message("3", "UNITNAME=?x")},
      {"an output directory", {L"t.tpl", L"-D", L"UNITNAME=X", L"-o", L"\u0100x"}, message("5", "?x")},
      {"a template", {L"\u0100bc.tpl", L"-D", L"UNITNAME=X"}, message("1", "?bc.tpl")},
      {"a manifest", {L"--manifest", L"\u0100bc.ini"}, message("2", "?bc.ini")},
  };
  const std::map<std::string, std::string> before = Snapshot(work_);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Result result = RunWide(c.args);
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.err, c.err);
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(Snapshot(work_), before);
  }
}

// A character that the code page has is taken in its form there, in a value and in a path alike.
TEST_F(TarvickCli, WideArgumentInTheCodePageIsTaken) {
  const std::optional<std::string> unit = InCodePage(L"\u00c4x");
  const std::optional<std::string> directory = InCodePage(L"\u00d6");
  if (!unit || !directory) GTEST_SKIP() << "the ANSI code page " << ::GetACP() << " has no \u00c4 or \u00d6";
  WriteBytes(work_ / "t.tpl", "unit <!UNITNAME>;\n");
  const Result result = RunWide({L"t.tpl", L"-D", L"UNITNAME=\u00c4x", L"-o", L"\u00d6"});
  EXPECT_EQ(result.status, 0) << result.err;
  EXPECT_EQ(result.out, "Unit " + UnitFile(*unit) + " has been created in directory " + *directory + "\n");
  EXPECT_EQ(ReadBytes(work_ / L"\u00d6" / L"\u00c4x.PAS"), "unit " + *unit + ";\r\n");
}

// A manifest in a directory whose name ends in a character with the byte of "\\" (U+8868, 0x95
// 0x5C) puts its output directory inside it, and a section name with the byte of "]" (U+30BE,
// 0x83 0x5D) is read whole.
TEST_F(TarvickCli, DoubleByteCodePageManifestDirectoryAndSection) {
  const std::string kanji = AnsiCharacter(L"\u8868");
  const std::string zo = AnsiCharacter(L"\u30be");
  if (kanji != "\x95\x5c" || zo != "\x83\x5d")
    GTEST_SKIP() << "the ANSI code page " << ::GetACP() << " is not 932 (cli_tests.cp932 runs this under a "
                 << "Japanese locale, when tests.locale_ja could compile it)";
  fs::create_directory(work_ / L"\u8868");
  WriteBytes(work_ / L"\u8868" / "t.tpl", "Unit <!UNITNAME>;\n");
  WriteBytes(work_ / L"\u8868" / "m.ini", "[defaults]\ntemplate = t.tpl\noutput = units\n[" + zo + "]\n");
  const Result result = Run({"--manifest", kanji + "\\m.ini"});
  EXPECT_EQ(result.status, 0) << result.err;
  EXPECT_EQ(result.out, "1 unit: 1 written, 0 unchanged\n");
  EXPECT_EQ(ReadBytes(work_ / L"\u8868" / "units" / L"\u30be.PAS"), "Unit " + zo + ";\r\n");
  EXPECT_EQ(Snapshot(work_).size(), 5u);  // the directory, t.tpl, m.ini, units and the unit
}
#else
TEST_F(TarvickCli, DriveRelativeAndUncLookingDirectories) { GTEST_SKIP() << "Windows drives"; }
TEST_F(TarvickCli, DoubleByteCodePageNamesWithBackslashByte) { GTEST_SKIP() << "Windows ANSI code pages"; }
TEST_F(TarvickCli, ArgumentOutsideTheCodePageIsRefused) { GTEST_SKIP() << "Windows ANSI code pages"; }
TEST_F(TarvickCli, WideArgumentInTheCodePageIsTaken) { GTEST_SKIP() << "Windows ANSI code pages"; }
TEST_F(TarvickCli, DoubleByteCodePageManifestDirectoryAndSection) { GTEST_SKIP() << "Windows ANSI code pages"; }
#endif

// Paths are the user's bytes from end to end: on Windows in the ANSI code page, in which the
// program gets its arguments; on POSIX any bytes.
TEST_F(TarvickCli, PathOutsideAsciiKeepsItsBytes) {
#ifdef _WIN32
  std::string directory(16, '\0');
  std::string unit(16, '\0');
  BOOL lossy = FALSE;
  directory.resize(static_cast<std::size_t>(
      ::WideCharToMultiByte(CP_ACP, 0, L"M\u00fcll", -1, directory.data(), 16, nullptr, &lossy) - 1));
  unit.resize(static_cast<std::size_t>(
      ::WideCharToMultiByte(CP_ACP, 0, L"Gr\u00f6\u00dfe", -1, unit.data(), 16, nullptr, &lossy) - 1));
  if (lossy) GTEST_SKIP() << "the ANSI code page has no \u00fc, \u00f6 or \u00df";
#else
  const std::string directory = "M\xfcll";
  const std::string unit =
      "Gr\xf6\xdf"
      "e";
#endif
  WriteBytes(work_ / "t.tpl", "Unit <!UNITNAME>;\n");
  const Result result = Run({"t.tpl", "-D", "UNITNAME=" + unit, "-o", directory});
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(result.err, "");
  EXPECT_EQ(result.out, "Unit " + UnitFile(unit) + " has been created in directory " + directory + "\n");
#ifdef _WIN32
  const fs::path written = work_ / L"M\u00fcll" / L"Gr\u00f6\u00dfe.PAS";
#else
  const fs::path written = work_ / directory / UnitFile(unit);
#endif
  EXPECT_EQ(ReadBytes(written), "Unit " + unit + ";\r\n");
}

// Real Windows refuses paths of more than 260 characters to programs that do not declare
// themselves long-path aware (Wine does not); the manifest is checked on its own below.
TEST_F(TarvickCli, DirectoryPathLongerThanTwoHundredSixtyCharacters) {
  std::string directory = work_.string();
  const std::string sep(tarvick::kPathSeparator);
  while (directory.size() <= 300) directory += sep + std::string(60, 'd');
  WriteBytes(work_ / "t.tpl", "Unit <!UNITNAME>;\n");
  const Result result = Run({"t.tpl", "-D", "UNITNAME=Deep", "-o", directory});
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(result.err, "");
  EXPECT_EQ(ReadBytes(UnitPath(directory, "Deep")), "Unit Deep;\r\n");
#ifdef _WIN32
  // std::filesystem cannot remove what lies so deep; the "\\?\" form of the paths can.
  std::wstring wide = L"\\\\?\\" + fs::path(directory).wstring();
  ::DeleteFileW((wide + L"\\Deep.PAS").c_str());
  while (wide.size() > 4 + work_.wstring().size()) {
    ::RemoveDirectoryW(wide.c_str());
    wide.resize(wide.rfind(L'\\'));
  }
#endif
}

// The manifest that makes the program long-path aware: resource 1 of type RT_MANIFEST.
TEST_F(TarvickCli, ManifestDeclaresLongPathAwareness) {
#ifdef _WIN32
  HMODULE module = ::LoadLibraryExA(kProgram, nullptr, LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
  ASSERT_NE(module, nullptr);
  std::string manifest;
  if (HRSRC resource = ::FindResourceA(module, MAKEINTRESOURCEA(1), MAKEINTRESOURCEA(24))) {
    const auto* data = static_cast<const char*>(::LockResource(::LoadResource(module, resource)));
    if (data != nullptr) manifest.assign(data, ::SizeofResource(module, resource));
  }
  ::FreeLibrary(module);
  EXPECT_THAT(manifest, ::testing::HasSubstr("xmlns:ws2=\"http://schemas.microsoft.com/SMI/2016/WindowsSettings\""));
  EXPECT_THAT(manifest, ::testing::HasSubstr("<ws2:longPathAware>true</ws2:longPathAware>"));
#else
  GTEST_SKIP() << "Windows programs only";
#endif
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
  const fs::path unit = work_ / UnitFile("Big");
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

namespace {

// A manifest whose units share the built-in template, a template of their own and settings of
// [defaults], with overrides of each.
constexpr std::string_view kManifest =
    "; lists of the project\r\n"
    "[defaults]\r\n"
    "output = units\r\n"
    "allow-undefined = yes\r\n"
    "USESCLAUSE =\r\n"
    "  datatype=Integer  \r\n"
    "options = compare-proc\r\n"
    "\r\n"
    "[IntLists]\r\n"
    "LISTCLASSNAME = TIntList\r\n"
    "\n"
    "# another template, another directory\n"
    "[Shapes]\n"
    "template = tpl/shapes.tpl\n"
    "output = ../shapes\n"
    "DATATYPE = TShape\n"
    "Item = TShape  \n"
    "LISTCLASSNAME = TShapeList\n"
    "USESCLAUSE = , ShapeUnit\n"
    "options = owns-objects,compare-proc\n"
    "[Points]\r"
    "options =\r"
    "LISTCLASSNAME = TPointList\r"
    "DATATYPE = TPoint\r";

constexpr std::string_view kShapesTemplate =
    "unit <!UNITNAME>; uses X<!usesclause>;\n<!DEFINES>\n<!Item> <!LISTCLASSNAME> <!DataType>\n";

}  // namespace

TEST_F(TarvickCli, ManifestGivesTheBytesOfTheEquivalentDefines) {
  fs::create_directories(work_ / "proj" / "tpl");
  WriteBytes(work_ / "proj" / "lists.ini", kManifest);
  WriteBytes(work_ / "proj" / "tpl" / "shapes.tpl", kShapesTemplate);
  const Result result = Run({"--manifest", "proj/lists.ini"});
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(result.out, "3 units: 3 written, 0 unchanged\n");
  EXPECT_EQ(result.err, "");

  struct Case {
    std::string unit_path;
    std::vector<std::string> args;
  };
  const std::vector<Case> cases = {
      {"proj/units/IntLists.pas",
       {"-D", "UNITNAME=IntLists", "-D", "DATATYPE=Integer", "-D", "LISTCLASSNAME=TIntList", "--compare-proc",
        "--allow-undefined"}},
      {"shapes/Shapes.pas",
       {"proj/tpl/shapes.tpl", "-D", "UNITNAME=Shapes", "-D", "ITEM=TShape", "-D", "DATATYPE=TShape", "-D",
        "LISTCLASSNAME=TShapeList", "-D", "USESCLAUSE=, ShapeUnit", "--owns-objects", "--compare-proc"}},
      {"proj/units/Points.pas",
       {"-D", "UNITNAME=Points", "-D", "DATATYPE=TPoint", "-D", "LISTCLASSNAME=TPointList", "--allow-undefined"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.unit_path);
    std::vector<std::string> args = c.args;
    args.push_back("--stdout");
    const Result single = Run(args);
    ASSERT_EQ(single.status, 0) << single.err;
    EXPECT_TRUE(ReadBytes(work_ / c.unit_path) == single.out);
  }
}

TEST_F(TarvickCli, ManifestRewritesOnlyUnitsThatChanged) {
  fs::create_directories(work_ / "proj" / "tpl");
  WriteBytes(work_ / "proj" / "lists.ini", kManifest);
  WriteBytes(work_ / "proj" / "tpl" / "shapes.tpl", kShapesTemplate);
  ASSERT_EQ(Run({"--manifest", "proj/lists.ini"}).status, 0);
  const std::vector<fs::path> units = {work_ / "proj/units/IntLists.pas", work_ / "shapes/Shapes.pas",
                                       work_ / "proj/units/Points.pas"};
  // Times long past, so that a rewrite shows whatever the clock's resolution.
  const auto old_time = fs::last_write_time(units[0]) - std::chrono::hours(24 * 365);
  for (const fs::path& unit : units) fs::last_write_time(unit, old_time);
  const auto before = Snapshot(work_);

  const Result again = Run({"--manifest", "proj/lists.ini"});
  EXPECT_EQ(again.status, 0);
  EXPECT_EQ(again.out, "3 units: 0 written, 3 unchanged\n");
  EXPECT_EQ(again.err, "");
  EXPECT_EQ(Snapshot(work_), before);
  for (const fs::path& unit : units) EXPECT_EQ(fs::last_write_time(unit), old_time) << unit;

  // A changed value rewrites its unit only; a damaged unit file is rewritten too.
  std::string manifest(kManifest);
  manifest.replace(manifest.find("TIntList"), 8, "TIntegerList");
  WriteBytes(work_ / "proj" / "lists.ini", manifest);
  const std::string points = ReadBytes(units[2]);
  WriteBytes(units[2], points + " ");
  fs::last_write_time(units[2], old_time);
  const Result changed = Run({"--manifest", "proj/lists.ini"});
  EXPECT_EQ(changed.status, 0);
  EXPECT_EQ(changed.out, "3 units: 2 written, 1 unchanged\n");
  EXPECT_THAT(ReadBytes(units[0]), ::testing::HasSubstr("TIntegerList = Class"));
  EXPECT_NE(fs::last_write_time(units[0]), old_time);
  EXPECT_EQ(fs::last_write_time(units[1]), old_time);
  EXPECT_NE(fs::last_write_time(units[2]), old_time);
  EXPECT_TRUE(ReadBytes(units[2]) == points);

  // Named units only; names match as section names do, without regard to case.
  fs::remove(units[0]);
  fs::remove(units[1]);
  const Result named = Run({"--manifest", "proj/lists.ini", "shapes"});
  EXPECT_EQ(named.status, 0);
  EXPECT_EQ(named.out, "1 unit: 1 written, 0 unchanged\n");
  EXPECT_TRUE(fs::exists(units[1]));
  EXPECT_FALSE(fs::exists(units[0]));
}

TEST_F(TarvickCli, ManifestCheckNamesMissingAndStaleUnits) {
  fs::create_directories(work_ / "proj" / "tpl");
  WriteBytes(work_ / "proj" / "lists.ini", kManifest);
  WriteBytes(work_ / "proj" / "tpl" / "shapes.tpl", kShapesTemplate);
  struct Case {
    std::string name;
    std::function<void()> change;
    std::vector<std::string> units;
    int status;
    std::string out;
    std::string err;
  };
  // Paths as the program joins them: the manifest's directory, the platform's separator, the path.
  const std::string units = "proj" + std::string(tarvick::kPathSeparator) + "units";
  const std::string shapes = UnitPath("proj" + std::string(tarvick::kPathSeparator) + "../shapes", "Shapes");
  const std::vector<Case> cases = {
      {"fresh", [] {}, {}, 0, "3 units: 3 up to date, 0 out of date\n", ""},
      {"stale",
       [&] { WriteBytes(work_ / "shapes/Shapes.pas", "old\r\n"); },
       {},
       1,
       "3 units: 2 up to date, 1 out of date\n",
       "tarvick-cli: proj/lists.ini:13: unit Shapes: " + shapes + " is out of date\n"},
      {"missing and stale",
       [&] {
         WriteBytes(work_ / "shapes/Shapes.pas", "old\r\n");
         fs::remove(work_ / "proj/units/IntLists.pas");
       },
       {},
       1,
       "3 units: 1 up to date, 2 out of date\n",
       "tarvick-cli: proj/lists.ini:9: unit IntLists: " + UnitPath(units, "IntLists") +
           " is missing\ntarvick-cli: proj/lists.ini:13: unit Shapes: " + shapes + " is out of date\n"},
      {"a directory in the unit's place",
       [&] {
         fs::remove(work_ / "proj/units/Points.pas");
         fs::create_directory(work_ / "proj/units/Points.pas");
       },
       {},
       1,
       "3 units: 2 up to date, 1 out of date\n",
       "tarvick-cli: proj/lists.ini:21: unit Points: " + UnitPath(units, "Points") + " is missing\n"},
      {"only the named unit",
       [&] { fs::remove(work_ / "proj/units/IntLists.pas"); },
       {"Points"},
       0,
       "1 unit: 1 up to date, 0 out of date\n",
       ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(work_ / "shapes");
    fs::remove_all(work_ / "proj" / "units");
    ASSERT_EQ(Run({"--manifest", "proj/lists.ini"}).status, 0);
    c.change();
    const auto before = Snapshot(work_);
    std::vector<std::string> args = {"--check", "--manifest", "proj/lists.ini"};
    args.insert(args.end(), c.units.begin(), c.units.end());
    const Result result = Run(args);
    EXPECT_EQ(result.status, c.status);
    // The summary follows the diffs, which ManifestCheckShowsADiffOfEachStaleUnit checks.
    EXPECT_THAT(result.out, ::testing::EndsWith(c.out));
    EXPECT_EQ(result.err, c.err);
    EXPECT_EQ(Snapshot(work_), before);
  }
}

TEST_F(TarvickCli, ManifestErrorsNameFileAndLineAndWriteNothing) {
  struct Case {
    std::string name;
    std::string manifest;
    std::vector<std::string> units;
    std::string message;
  };
  const std::string good = "[A]\nDATATYPE = Integer\nLISTCLASSNAME = TA\nUSESCLAUSE = , X\n";
  const std::string malformed = "': expected [UNIT], NAME = VALUE, or a comment starting with ';' or '#'";
  const std::vector<Case> cases = {
      {"malformed line", good + "DATATYPE Integer\n", {}, "m.ini:5: malformed line 'DATATYPE Integer" + malformed},
      {"unclosed section", good + "[B\n", {}, "m.ini:5: malformed line '[B" + malformed},
      {"empty section name", "[ ]\n", {}, "m.ini:1: malformed line '[ ]" + malformed},
      {"value before any section",
       "; lists\nDATATYPE = Integer\n" + good,
       {},
       "m.ini:2: 'DATATYPE = Integer' comes before the first section"},
      {"section given twice", good + "[B]\n[a]\n", {}, "m.ini:6: section [a] is given twice (first on line 1)"},
      {"defaults given twice",
       "[defaults]\n" + good + "[Defaults]\n",
       {},
       "m.ini:6: section [Defaults] is given twice (first on line 1)"},
      {"unit name with a separator",
       good + "[../B]\n",
       {},
       "m.ini:5: The UNITNAME ../B must not contain a path separator or a NUL character."},
#ifdef _WIN32
      // A drive-relative name, or on NTFS an alternate data stream of a file C.
      {"unit name with a colon",
       good + "[C:evil]\n",
       {},
       "m.ini:5: The UNITNAME C:evil must not contain a path separator or a NUL character."},
#endif
      {"unit name of control characters only", good + "[\x01\v]\n", {}, "m.ini:5: The UNITNAME cannot be empty."},
      {"section given twice once trimmed",
       good + "[B]\n[b\v]\n",
       {},
       "m.ini:6: section [b] is given twice (first on line 5)"},
      {"text after a section", good + "[B] x\n", {}, "m.ini:5: malformed line '[B] x" + malformed},
      {"key given twice",
       good + "datatype = Byte\n",
       {},
       "m.ini:5: datatype is given twice in section [A] (first on line 2)"},
      {"setting given twice",
       "[defaults]\noutput = a ; first\nOutput = b\n" + good,
       {},
       "m.ini:3: Output is given twice in section [defaults] (first on line 2)"},
      {"empty key", good + " = v\n", {}, "m.ini:5: malformed line ' = v': a name is missing before '='"},
      {"unclosed quote", good + "X = \", Y\n", {}, "m.ini:5: malformed line 'X = \", Y': the closing '\"' is missing"},
      {"text after the closing quote",
       good + "X = \"a\" b\n",
       {},
       "m.ini:5: malformed line 'X = \"a\" b': only a comment may follow the closing '\"'"},
      {"NUL byte",
       good + std::string("; a\0b\n[B]\n", 9),
       {},
       "m.ini:5: the line holds a NUL byte (a manifest is text)"},
      {"unknown option",
       good + "options = compare-proc, sorted\n",
       {},
       "m.ini:5: unknown option 'sorted' (the options are owns-objects, use-pointers and compare-proc)"},
      {"both storage options",
       "[defaults]\noptions = use-pointers,owns-objects\n" + good,
       {},
       "m.ini:2: owns-objects and use-pointers cannot be used together"},
      {"malformed true or false",
       good + "allow-undefined = maybe\n",
       {},
       "m.ini:5: allow-undefined must be true or false (yes/no, 1/0), not 'maybe'"},
      {"empty template", good + "template =\n", {}, "m.ini:5: template needs a value"},
      {"unit name as a value",
       good + "unitname = B\n",
       {},
       "m.ini:5: UNITNAME is the name of the unit's section and takes no value"},
      {"no such macro in the unit's template",
       good + "DATATYP = Integer\n",
       {},
       "m.ini:5: no macro 'DATATYP' in the template of unit A"},
      {"built-in macro", good + "Date = today\n", {}, "m.ini:5: 'Date' is a built-in macro and takes no value"},
      {"default that no template has",
       "[defaults]\nITEM = x\n" + good,
       {},
       "m.ini:2: unknown setting 'ITEM', and no unit's template has such a macro"},
      {"blank value names unit and macro",
       good + "[B]\nDATATYPE = Integer\n",
       {},
       "m.ini:5: unit B: Macros USESCLAUSE, LISTCLASSNAME are undefined. Give them values in the manifest, or set "
       "allow-undefined = true."},
      {"blank value from the defaults",
       "[defaults]\nLISTCLASSNAME = \t\n" + good +
           "[B]\nDATATYPE = Integer\n"
           "USESCLAUSE = , Y\n",
       {},
       "m.ini:7: unit B: Macro LISTCLASSNAME is undefined. Give it a value in the manifest, or set "
       "allow-undefined = true."},
      {"missing template",
       good + "template = none.tpl\n",
       {},
       "m.ini:1: unit A: Cannot open file none.tpl: " + kFileNotFound},
      {"malformed template",
       good + "[B]\ntemplate = bad.tpl\n",
       {},
       "m.ini:5: unit B: bad.tpl:2: Macro delimiter \">\" not found in line Y."},
      // A later unit's error keeps the earlier, good units from being written.
      {"second unit fails",
       good + "[B]\nallow-undefined = 1\nUSESCLAUSE = <!Nothing>\n",
       {},
       "m.ini:5: unit B: Unknown macro Nothing encountered!"},
      {"unknown unit named", good, {"A", "C"}, "no unit C in m.ini"},
      {"output directory is a file",
       good + "[B]\nDATATYPE = Integer\nLISTCLASSNAME = TB\nUSESCLAUSE = ,X\n"
              "output = m.ini\n",
       {},
       "m.ini:5: unit B: Unable to create directory m.ini: Not a directory"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(work_);
    fs::create_directories(work_);
    WriteBytes(work_ / "m.ini", c.manifest);
    WriteBytes(work_ / "bad.tpl", "<!UNITNAME>\nx <!Y\n");
    WriteBytes(work_ / "A.pas", "old A\r\n");
    const auto before = Snapshot(work_);
    std::vector<std::string> args = {"--manifest", "m.ini"};
    args.insert(args.end(), c.units.begin(), c.units.end());
    const Result result = Run(args);
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(result.err, "tarvick-cli: " + c.message + "\n");
    EXPECT_EQ(Snapshot(work_), before);
  }
}

TEST_F(TarvickCli, ManifestReadsIniAsPeopleWriteIt) {
  // Each manifest gives unit A these values, written as people write INI files.
  const std::vector<std::string> args = {"-D",
                                         "UNITNAME=A",
                                         "-D",
                                         "DATATYPE=Integer",
                                         "-D",
                                         "LISTCLASSNAME=T;A#1",
                                         "-D",
                                         "USESCLAUSE=, Y",
                                         "--compare-proc",
                                         "--stdout"};
  struct Case {
    std::string name;
    std::string manifest;
  };
  const std::vector<Case> cases = {
      {"plain", "[A]\nDATATYPE = Integer\nLISTCLASSNAME = T;A#1\nUSESCLAUSE = , Y\noptions = compare-proc\n"},
      {"byte-order mark and CR LF",
       "\xEF\xBB\xBF[A]\r\nDATATYPE = Integer\r\nLISTCLASSNAME = T;A#1\r\nUSESCLAUSE = , Y\r\noptions = "
       "compare-proc\r\n"},
      {"comments after sections and values",
       "[A] ; the list of integers\n"
       "DATATYPE = Integer ; the item\n"
       "LISTCLASSNAME = T;A#1\t# the class\n"
       "USESCLAUSE = , Y #\n"
       "options = compare-proc ; sorted\n"},
      {"section comment without a blank",
       "[A]; x\nDATATYPE=Integer\nLISTCLASSNAME=T;A#1\nUSESCLAUSE=, Y\noptions=compare-proc\n"},
      {"values in double quotes",
       "[A]\nDATATYPE = \"Integer\"\nLISTCLASSNAME = \"T;A#1\" ; quoted\nUSESCLAUSE = \", Y\"\noptions = "
       "\"compare-proc\"\n"},
  };
  const Result single = Run(args);
  ASSERT_EQ(single.status, 0) << single.err;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(work_);
    fs::create_directories(work_);
    WriteBytes(work_ / "m.ini", c.manifest);
    const Result result = Run({"--manifest", "m.ini"});
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.out, "1 unit: 1 written, 0 unchanged\n");
    EXPECT_TRUE(ReadBytes(work_ / UnitFile("A")) == single.out);
  }
}

// A section names its unit by the rule of every unit name: the value is trimmed of control
// characters and blanks, and names a file in the output directory.
TEST_F(TarvickCli, ManifestUnitNamesFollowTheRuleOfASingleRun) {
  WriteBytes(work_ / "m.ini", "[\vB\x01]\nDATATYPE = Integer\nLISTCLASSNAME = TB\nUSESCLAUSE = , Y\n");
  const Result single = Run({"-D", "UNITNAME=\vB\x01", "-D", "DATATYPE=Integer", "-D", "LISTCLASSNAME=TB", "-D",
                             "USESCLAUSE=, Y", "-o", "single"});
  ASSERT_EQ(single.status, 0) << single.err;
  const Result result = Run({"--manifest", "m.ini"});
  EXPECT_EQ(result.status, 0) << result.err;
  EXPECT_EQ(Snapshot(work_ / "single"),
            (std::map<std::string, std::string>{{UnitFile("B"), ReadBytes(work_ / "single" / UnitFile("B"))}}));
  EXPECT_TRUE(ReadBytes(work_ / UnitFile("B")) == ReadBytes(work_ / "single" / UnitFile("B")));
}

// [defaults] is found by the same rule: control characters and blanks around the name are not
// part of it, so no unit is named "defaults".
TEST_F(TarvickCli, ManifestDefaultsAreNamedByTheRuleOfUnitNames) {
  WriteBytes(work_ / "m.ini", "[\vDefaults\x01]\noutput = gen\nallow-undefined = true\nDATATYPE = Integer\n[A]\n");
  const Result result = Run({"--manifest", "m.ini"});
  EXPECT_EQ(result.status, 0) << result.err;
  EXPECT_EQ(result.out, "1 unit: 1 written, 0 unchanged\n");
  const Result single = Run({"-D", "UNITNAME=A", "-D", "DATATYPE=Integer", "--allow-undefined", "-o", "single"});
  ASSERT_EQ(single.status, 0) << single.err;
  EXPECT_EQ(Snapshot(work_ / "gen"),
            (std::map<std::string, std::string>{{UnitFile("A"), ReadBytes(work_ / "single" / UnitFile("A"))}}));
}

// A unit that cannot be written keeps every unit of the run from being replaced.
TEST_F(TarvickCli, ManifestReplacesNoUnitWhenOneCannotBeWritten) {
  WriteBytes(work_ / "m.ini", "[defaults]\nallow-undefined = true\nDATATYPE = Integer\n[A]\n[B]\n[C]\n");
  WriteBytes(work_ / UnitFile("A"), "old A\r\n");
  WriteBytes(work_ / UnitFile("C"), "old C\r\n");
  // What stands in the way of B's file is a directory.
  fs::create_directory(work_ / UnitFile("B"));
  const auto before = Snapshot(work_);
  const Result result = Run({"--manifest", "m.ini"});
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(result.out, "");
  EXPECT_EQ(result.err,
            "tarvick-cli: m.ini:5: unit B: Cannot create file " + UnitPath(".", "B") + ": " + kIsADirectory + "\n");
  EXPECT_EQ(Snapshot(work_), before);
}

// Every unit's file name is checked before any unit is written: a name that the file system
// refuses stops the run with every unit as it was, the ones before it too.
TEST_F(TarvickCli, ManifestRefusesAFileNameBeforeReplacingAnyUnit) {
  const std::size_t longest = LongestFileName(work_);
  if (longest == 0) GTEST_SKIP() << "the temporary directory's file system sets no file name limit";
  const std::string too_long(longest + 1 - tarvick::kUnitExtension.size(), 'B');
  struct Case {
    std::string unit;
    std::string message;
  };
  const std::vector<Case> cases = {
      {too_long, TooLongMessage(too_long, longest, "gen")},
#ifdef _WIN32
      {"Shapes?",
       "The UNITNAME Shapes? gives the file name Shapes?.PAS, which holds \"?\": Windows does not allow it in a "
       "file name."},
      {"con",
       "The UNITNAME con gives the file name con.PAS, which Windows takes for a device (CON, PRN, AUX, NUL, "
       "COM1 to COM9 and LPT1 to LPT9, with any extension)."},
#endif
  };
  fs::create_directory(work_ / "gen");
  WriteBytes(work_ / "gen" / UnitFile("Alpha"), "old Alpha\r\n");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.unit);
    WriteBytes(work_ / "m.ini",
               "[defaults]\nallow-undefined = true\noutput = gen\nDATATYPE = Integer\n[Alpha]\n[" + c.unit + "]\n");
    const auto before = Snapshot(work_);
    const Result result = Run({"--manifest", "m.ini"});
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(result.err, "tarvick-cli: m.ini:6: unit " + c.unit + ": " + c.message + "\n");
    EXPECT_EQ(Snapshot(work_), before);
  }
}

// A directory written with "/" at its end, on the command line or in a manifest, names the same
// files run after run: on Windows every separator of a unit's path is "\\", as ReplaceFileW needs
// to replace the unit the second time.
TEST_F(TarvickCli, DirectoryEndingInSlashTakesEveryLaterReplacement) {
  WriteBytes(work_ / "t.tpl", "Unit <!UNITNAME>; <!X>\n");
  fs::create_directory(work_ / "deps");
  for (const std::string value : {"1", "2"}) {
    SCOPED_TRACE(value);
    const Result single = Run({"t.tpl", "-D", "UNITNAME=U", "-D", "X=" + value, "-o", "units/", "--force"});
    EXPECT_EQ(single.status, 0) << single.err;
    EXPECT_EQ(ReadBytes(work_ / "units" / UnitFile("U")), "Unit U; " + value + "\r\n");
    WriteBytes(work_ / "m.ini", "[defaults]\ntemplate = t.tpl\noutput = listed/\nX = " + value + "\n[M]\n");
    const Result manifest = Run({"--manifest", "m.ini", "--depfile", "deps/m.d"});
    EXPECT_EQ(manifest.status, 0) << manifest.err;
    EXPECT_EQ(manifest.out, "1 unit: 1 written, 0 unchanged\n");
    EXPECT_EQ(ReadBytes(work_ / "listed" / UnitFile("M")), "Unit M; " + value + "\r\n");
  }
  EXPECT_EQ(Snapshot(work_ / "units").size(), 1u);
  EXPECT_EQ(Snapshot(work_ / "listed").size(), 1u);
}

// A manifest that starts with the byte-order mark is UTF-8: on Windows it is read in the ANSI code
// page, and a character that the code page lacks is an error naming its line. On POSIX, and
// without the mark, the bytes stay as they are.
TEST_F(TarvickCli, ManifestWithByteOrderMarkIsUtf8) {
  const std::string utf8_name =
      "Gr\xC3\xB6\xC3\x9F"
      "e";
#ifdef _WIN32
  const std::string oe = AnsiCharacter(L"\u00f6");
  const std::string sz = AnsiCharacter(L"\u00df");
  if (oe.empty() || sz.empty()) GTEST_SKIP() << "the ANSI code page " << ::GetACP() << " has no \u00f6 or \u00df";
  const std::string name = "Gr" + oe + sz + "e";
  const fs::path written = work_ / L"Gr\u00f6\u00dfe.PAS";
#else
  const std::string name = utf8_name;
  const fs::path written = work_ / UnitFile(utf8_name);
#endif
  WriteBytes(work_ / "t.tpl", "Unit <!UNITNAME>; <!X>\n");
  WriteBytes(work_ / "m.ini", "\xEF\xBB\xBF[defaults]\ntemplate = t.tpl\n[" + utf8_name + "]\nX = " + utf8_name + "\n");
  const Result result = Run({"--manifest", "m.ini"});
  EXPECT_EQ(result.status, 0) << result.err;
  EXPECT_EQ(ReadBytes(written), "Unit " + name + "; " + name + "\r\n");
  EXPECT_EQ(Snapshot(work_).size(), 3u);
#ifdef _WIN32
  // U+0100 is in no Western code page, U+3042 in no single-byte one.
  const std::string missing = AnsiCharacter(L"\u0100").empty() ? "\xC4\x80" : "\xE3\x81\x82";
  if (missing != "\xC4\x80" && !AnsiCharacter(L"\u3042").empty()) GTEST_SKIP() << "the code page has both";
  WriteBytes(work_ / "m.ini", "\xEF\xBB\xBF[defaults]\ntemplate = t.tpl\n[A]\nX = " + missing + "\n");
  const auto before = Snapshot(work_);
  const Result refused = Run({"--manifest", "m.ini"});
  EXPECT_EQ(refused.status, 1);
  EXPECT_EQ(refused.err,
            "tarvick-cli: m.ini:4: the line holds characters that the system's character set cannot hold (a manifest "
            "that starts with a byte-order mark is read as UTF-8)\n");
  EXPECT_EQ(Snapshot(work_), before);
#endif
}

#ifdef _WIN32
TEST_F(TarvickCli, ManifestOfMoreUnitsThanFilesOpenAtOnce) { GTEST_SKIP() << "POSIX RLIMIT_NOFILE"; }
#else
// Every unit is written before any is put in place, but not every file is open at once.
TEST_F(TarvickCli, ManifestOfMoreUnitsThanFilesOpenAtOnce) {
  std::string manifest = "[defaults]\nallow-undefined = true\n";
  for (int i = 0; i < 100; ++i) manifest += "[U" + std::to_string(i) + "]\n";
  WriteBytes(work_ / "m.ini", manifest);
  open_files_limit_ = 32;
  const Result result = Run({"--manifest", "m.ini"});
  EXPECT_EQ(result.status, 0) << result.err;
  EXPECT_EQ(result.out, "100 units: 100 written, 0 unchanged\n");
  EXPECT_EQ(Snapshot(work_).size(), 101U);
}
#endif

TEST_F(TarvickCli, ManifestPathsAreRelativeToTheManifest) {
  // The same manifest named relatively from above it, from beside it and absolutely.
  fs::create_directories(work_ / "a" / "b");
  WriteBytes(work_ / "a" / "b" / "m.ini",
             "[defaults]\noutput = out\nDATATYPE = Integer\nLISTCLASSNAME = TL\nallow-undefined = true\n"
             "[One]\n[Two]\ntemplate = ../t.tpl\noutput = ../../top\n");
  WriteBytes(work_ / "a" / "t.tpl", "unit <!UNITNAME>; <!DATATYPE>\n");
  struct Case {
    std::string manifest;
    std::string out;
  };
  const std::vector<Case> cases = {
      {"a/b/m.ini", "2 units: 2 written, 0 unchanged\n"},
      {(work_ / "a" / "b" / "m.ini").string(), "2 units: 0 written, 2 unchanged\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.manifest);
    const Result result = Run({"--manifest", c.manifest});
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.out, c.out);
    EXPECT_THAT(ReadBytes(work_ / "a/b/out/One.pas"), ::testing::HasSubstr("\r\nUnit One;\r\n"));
    EXPECT_EQ(ReadBytes(work_ / "top/Two.pas"), "unit Two; Integer\r\n");
  }
  EXPECT_FALSE(fs::exists(work_ / "out"));
  // From the manifest's own directory, it is named without a directory.
  fs::remove_all(work_ / "top");
  work_ = work_ / "a" / "b";
  const Result beside = Run({"--manifest", "m.ini"});
  EXPECT_EQ(beside.status, 0) << beside.err;
  EXPECT_EQ(beside.out, "2 units: 1 written, 1 unchanged\n");
  EXPECT_EQ(ReadBytes(work_ / "../../top/Two.pas"), "unit Two; Integer\r\n");
}

// The README's manifest commands, run as written from a copy of the repository's examples and
// the container templates, two of which the example manifest uses.
TEST_F(TarvickCli, ReadmeManifestExampleWorksVerbatim) {
  const fs::path source = TARVICK_SOURCE_DIR;
  fs::copy(source / "examples", work_ / "examples", fs::copy_options::recursive);
  fs::copy(source / "templates", work_ / "templates", fs::copy_options::recursive);
  std::istringstream readme(ReadBytes(source / "README.md"));
  std::vector<std::vector<std::string>> commands;
  for (std::string line; std::getline(readme, line);) {
    if (!line.starts_with("tarvick-cli --manifest examples/")) continue;
    std::istringstream words(line.substr(std::string_view("tarvick-cli ").size()));
    commands.emplace_back(std::istream_iterator<std::string>(words), std::istream_iterator<std::string>());
  }
  const std::vector<std::string> outputs = {"4 units: 4 written, 0 unchanged\n", "1 unit: 0 written, 1 unchanged\n",
                                            "4 units: 4 up to date, 0 out of date\n"};
  ASSERT_EQ(commands.size(), outputs.size());
  for (std::size_t i = 0; i < commands.size(); ++i) {
    SCOPED_TRACE(::testing::PrintToString(commands[i]));
    const Result result = Run(commands[i]);
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.out, outputs[i]);
    EXPECT_EQ(result.err, "");
  }
  const std::string shapes = ReadBytes(work_ / "examples/units/Shapes.pas");
  EXPECT_THAT(shapes, ::testing::HasSubstr("\r\nunit Shapes;\r\n"));
  EXPECT_THAT(shapes, ::testing::HasSubstr("\r\n  Contnrs, ShapeUnit;\r\n"));
  EXPECT_THAT(shapes, ::testing::HasSubstr("\r\n  TShapeList = class(TObjectList)\r\n"));
  EXPECT_THAT(shapes, ::testing::HasSubstr("\r\n{$DEFINE TVK_OWNSOBJECTS}\r\n{$DEFINE TVK_USECOMPAREPROC}\r\n"));
  EXPECT_THAT(ReadBytes(work_ / "examples/units/IntLists.pas"), ::testing::HasSubstr("\r\n  TIntList = Class("));
  EXPECT_THAT(ReadBytes(work_ / "examples/units/WordCounts.pas"),
              ::testing::HasSubstr("\r\n  TWordCounts = Class\r\n"));
  EXPECT_THAT(ReadBytes(work_ / "examples/units/Deadlines.pas"),
              ::testing::HasSubstr("\r\n  TDeadlines = Class( TObject )\r\n"));
}

TEST_F(TarvickCli, DepfileNamesTheInputsOfEveryUnitWritten) {
  fs::create_directories(work_ / "proj" / "tpl");
  WriteBytes(work_ / "proj" / "lists.ini", kManifest);
  WriteBytes(work_ / "proj" / "tpl" / "shapes.tpl", kShapesTemplate);
  WriteBytes(work_ / "t.tpl", "unit <!UNITNAME>;\n");
  // Paths as the program forms them: the manifest as given, the rest joined to its directory.
  const std::string proj = "proj" + std::string(tarvick::kPathSeparator);
  const std::string int_lists = UnitPath(proj + "units", "IntLists");
  const std::string shapes = UnitPath(proj + "../shapes", "Shapes");
  const std::string points = UnitPath(proj + "units", "Points");
  // As the manifest names it, with the separators of a joined path.
  const std::string shapes_template = proj + "tpl" + std::string(tarvick::kPathSeparator) + "shapes.tpl";
  struct Case {
    std::string name;
    std::vector<std::string> args;
    std::string depfile_path;
    int status;
    std::string depfile;
  };
  const std::vector<Case> cases = {
      {"every unit of a manifest",
       {"--manifest", "proj/lists.ini", "--depfile", "deps/lists d.d"},
       "deps/lists d.d",
       0,
       int_lists + ": proj/lists.ini\n" + shapes + ": proj/lists.ini " + shapes_template + "\n" + points +
           ": proj/lists.ini\ndeps/lists\\ d.d: proj/lists.ini " + shapes_template + "\n" + shapes_template + ":\n"},
      {"the named unit only",
       {"--manifest", "proj/lists.ini", "--depfile", "deps/lists d.d", "IntLists"},
       "deps/lists d.d",
       0,
       int_lists + ": proj/lists.ini\ndeps/lists\\ d.d: proj/lists.ini\n"},
      {"a check of up-to-date units",
       {"--manifest", "proj/lists.ini", "--check", "--depfile", "deps/lists d.d", "Shapes"},
       "deps/lists d.d",
       0,
       shapes + ": proj/lists.ini " + shapes_template + "\ndeps/lists\\ d.d: proj/lists.ini " + shapes_template + "\n" +
           shapes_template + ":\n"},
      {"a check that fails",
       {"--manifest", "proj/lists.ini", "--check", "--depfile", "deps/lists d.d", "Points"},
       "deps/lists d.d",
       1,
       points + ": proj/lists.ini\ndeps/lists\\ d.d: proj/lists.ini\n"},
      {"a single run from a template file",
       {"t.tpl", "-D", "UNITNAME=U", "-o", "out", "--force", "--depfile", "deps/u.d"},
       "deps/u.d",
       0,
       UnitPath("out", "U") + ": t.tpl\ndeps/u.d: t.tpl\nt.tpl:\n"},
      {"a single run from the built-in template",
       {"-D", "UNITNAME=U", "-D", "DATATYPE=X", "-D", "LISTCLASSNAME=T", "--allow-undefined", "--force", "--depfile",
        "deps/u.d"},
       "deps/u.d",
       0,
       UnitPath(".", "U") + ":\ndeps/u.d:\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_EQ(Run({"--manifest", "proj/lists.ini"}).status, 0);
    if (c.status != 0) WriteBytes(work_ / "proj/units/Points.pas", "old\r\n");
    // An earlier file is replaced.
    fs::remove_all(work_ / "deps");
    fs::create_directory(work_ / "deps");
    WriteBytes(work_ / c.depfile_path, "old\n");
    const Result result = Run(c.args);
    EXPECT_EQ(result.status, c.status) << result.err;
    EXPECT_EQ(ReadBytes(work_ / c.depfile_path), c.depfile);
    EXPECT_EQ(Snapshot(work_ / "deps").size(), 1U);
  }
}

TEST_F(TarvickCli, DepfileErrors) {
  fs::create_directories(work_ / "proj" / "tpl");
  WriteBytes(work_ / "proj" / "lists.ini", kManifest);
  WriteBytes(work_ / "proj" / "tpl" / "shapes.tpl", kShapesTemplate);
  WriteBytes(work_ / "t.tpl", "unit <!UNITNAME>;\n");
  WriteBytes(work_ / "bad.ini", "[A]\nNOSUCH = 1\n");
  fs::create_directory(work_ / "a dir");
  WriteBytes(work_ / "old.d", "old\n");
  struct Case {
    std::string name;
    std::vector<std::string> args;
    int status;
    std::string err;
  };
  const std::string usage = "\n" + std::string(kTryHelp);
  const std::vector<Case> cases = {
      {"no file name", {"t.tpl", "--depfile", ""}, 2, "tarvick-cli: --depfile needs a file name" + usage},
      {"with --stdout",
       {"t.tpl", "-D", "UNITNAME=U", "--stdout", "--depfile", "x.d"},
       2,
       "tarvick-cli: --depfile cannot be used with --stdout" + usage},
      {"with --list-macros",
       {"t.tpl", "--list-macros", "--depfile", "x.d"},
       2,
       "tarvick-cli: --depfile cannot be used with --list-macros" + usage},
      // Nothing is written when the dependency file could not name a path.
      {"a line break in a single run's path",
       {"t.tpl", "-D", "UNITNAME=U", "-o", "new\ndir", "--depfile", "x.d"},
       1,
       "tarvick-cli: Cannot name " + UnitPath("new\ndir", "U") +
           " in a dependency file: the path holds a line break\n"},
      {"a line break in the dependency file's path",
       {"--manifest", "proj/lists.ini", "--depfile", "x\n.d"},
       1,
       "tarvick-cli: Cannot name x\n.d in a dependency file: the path holds a line break\n"},
      // A manifest that fails keeps the earlier dependency file.
      {"a manifest error",
       {"--manifest", "bad.ini", "--depfile", "old.d"},
       1,
       "tarvick-cli: bad.ini:2: no macro 'NOSUCH' in the template of unit A\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto before = Snapshot(work_);
    const Result result = Run(c.args);
    EXPECT_EQ(result.status, c.status);
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(result.err, c.err);
    EXPECT_EQ(Snapshot(work_), before);
  }

  // A dependency file that cannot be written fails the run, after the units are written.
  const Result single = Run({"t.tpl", "-D", "UNITNAME=U", "--depfile", "a dir"});
  EXPECT_EQ(single.status, 1);
  EXPECT_EQ(single.err, "tarvick-cli: Cannot create file a dir: " + kIsADirectory + "\n");
  EXPECT_TRUE(fs::exists(work_ / UnitFile("U")));
  const Result manifest = Run({"--manifest", "proj/lists.ini", "--depfile", "a dir"});
  EXPECT_EQ(manifest.status, 1);
  EXPECT_EQ(manifest.out, "3 units: 3 written, 0 unchanged\n");
  EXPECT_EQ(manifest.err, "tarvick-cli: Cannot create file a dir: " + kIsADirectory + "\n");
  EXPECT_TRUE(fs::is_directory(work_ / "a dir"));
}

TEST_F(TarvickCli, ManifestCheckShowsADiffOfEachStaleUnit) {
  constexpr std::string_view kTwoUnits =
      "[defaults]\n"
      "template = t.tpl\n"
      "output = units\n"
      "[A]\n"
      "V = 1\n"
      "[B]\n"
      "V = 2\n";
  WriteBytes(work_ / "t.tpl", "unit <!UNITNAME>;\nconst V = <!V>;\nend.\n");
  const std::string a = UnitPath("units", "A");
  const std::string b = UnitPath("units", "B");
  struct Case {
    std::string name;
    std::function<void()> change;
    std::string out;
    std::string err;
  };
  const std::vector<Case> cases = {
      {"up to date", [] {}, "2 units: 2 up to date, 0 out of date\n", ""},
      {"a value changed in the manifest",
       [&] {
         std::string manifest = ReadBytes(work_ / "m.ini");
         manifest.replace(manifest.find("V = 2"), 5, "V = 3");
         WriteBytes(work_ / "m.ini", manifest);
       },
       "--- " + b + "\n+++ " + b + "\n@@ -1,3 +1,3 @@\n unit B;\r\n-const V = 2;\r\n+const V = 3;\r\n end.\r\n" +
           "2 units: 1 up to date, 1 out of date\n",
       "tarvick-cli: m.ini:6: unit B: " + b + " is out of date\n"},
      {"a missing unit and one with other line ends",
       [&] {
         fs::remove(work_ / a);
         WriteBytes(work_ / b, "unit B;\nconst V = 2;\r\nend.\r\n");
       },
       "--- /dev/null\n+++ " + a + "\n@@ -0,0 +1,3 @@\n+unit A;\r\n+const V = 1;\r\n+end.\r\n" + "--- " + b + "\n+++ " +
           b + "\n@@ -1,3 +1,3 @@\n-unit B;\n+unit B;\r\n const V = 2;\r\n end.\r\n" +
           "2 units: 0 up to date, 2 out of date\n",
       "tarvick-cli: m.ini:4: unit A: " + a + " is missing\ntarvick-cli: m.ini:6: unit B: " + b + " is out of date\n"},
      {"a directory in the unit's place",
       [&] {
         fs::remove(work_ / a);
         fs::create_directory(work_ / a);
       },
       "--- /dev/null\n+++ " + a + "\n@@ -0,0 +1,3 @@\n+unit A;\r\n+const V = 1;\r\n+end.\r\n" +
           "2 units: 1 up to date, 1 out of date\n",
       "tarvick-cli: m.ini:4: unit A: " + a + " is missing\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WriteBytes(work_ / "m.ini", kTwoUnits);
    fs::remove_all(work_ / "units");
    ASSERT_EQ(Run({"--manifest", "m.ini"}).status, 0);
    c.change();
    const auto before = Snapshot(work_);
    const Result result = Run({"--manifest", "m.ini", "--check"});
    EXPECT_EQ(result.status, c.err.empty() ? 0 : 1);
    EXPECT_EQ(result.out, c.out);
    EXPECT_EQ(result.err, c.err);
    EXPECT_EQ(Snapshot(work_), before);
  }
}

#ifndef _WIN32
// A unit file that cannot be read is named as out of date, without a diff.
TEST_F(TarvickCli, ManifestCheckOfAnUnreadableUnitShowsNoDiff) {
  if (const auto reason = RunWithoutRoot()) GTEST_SKIP() << *reason;
  WriteBytes(work_ / "m.ini", "[defaults]\ntemplate = t.tpl\n[A]\n");
  WriteBytes(work_ / "t.tpl", "unit <!UNITNAME>;\n");
  WriteBytes(work_ / "A.pas", "unit A;\r\n");
  fs::permissions(work_ / "A.pas", fs::perms::none);
  const Result result = Run({"--manifest", "m.ini", "--check"});
  fs::permissions(work_ / "A.pas", fs::perms::owner_read | fs::perms::owner_write);
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(result.out, "1 unit: 0 up to date, 1 out of date\n");
  EXPECT_EQ(result.err, "tarvick-cli: m.ini:3: unit A: ./A.pas is out of date\n");
}
#endif

#ifndef _WIN32
// A regular file on standard output that the run alone writes takes the unit as it is expanded;
// when a later line fails, or the file cannot take it all, it is cut back to what it held
// before the run. A file appended to, which others may append to as well, and one written over
// are not touched at all when a line fails.
TEST_F(TarvickCli, StdoutFileKeepsItsContentAfterAnError) {
  std::string text;
  for (int i = 0; i < 30000; ++i) text.append("line <!X> ").append(90, 'y').append("\r\n");  // 3 MB
  WriteBytes(work_ / "t.tpl", text + "<!X>\n<!Y>\n");
  WriteBytes(work_ / "good.tpl", text + "<!Y>");
  std::string unit;
  for (int i = 0; i < 30000; ++i) unit.append("line x ").append(90, 'y').append("\r\n");
  unit.append("\r\n");
  struct Case {
    std::string name;
    int flags;
    std::string before;
    std::optional<rlim_t> limit;
    std::string args_template;
    int status;
    std::string err;
    std::string after;
    bool untouched = false;  // not written to, nor cut: its modification time stays
  };
  const std::string old = "kept from before\n";
  const std::vector<Case> cases = {
      {"emptied, then a line fails",
       O_TRUNC,
       old,
       {},
       "t.tpl",
       1,
       "tarvick-cli: t.tpl:30002: Unknown macro Missing encountered!\n",
       ""},
      {"appended to, then a line fails",
       O_APPEND,
       old,
       {},
       "t.tpl",
       1,
       "tarvick-cli: t.tpl:30002: Unknown macro Missing encountered!\n",
       old,
       true},
      {"appended to, then the file is full", O_APPEND, old, 1 << 20, "good.tpl", 1,
       "tarvick-cli: Stream write error: File too large\n", old},
      {"appended to", O_APPEND, old, {}, "good.tpl", 0, "", old + unit},
      // Bytes after the offset would be lost by cutting back: nothing goes out before the unit is decided.
      {"written over, then a line fails",
       0,
       old,
       {},
       "t.tpl",
       1,
       "tarvick-cli: t.tpl:30002: Unknown macro Missing encountered!\n",
       old,
       true},
  };
  const fs::path out = root_ / "unit.out";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WriteBytes(out, c.before);
    const fs::file_time_type yesterday = fs::file_time_type::clock::now() - std::chrono::hours(24);
    fs::last_write_time(out, yesterday);
    stdout_flags_ = c.flags;
    file_size_limit_ = c.limit;
    const std::string y = c.args_template == "t.tpl" ? "Y=<!Missing>" : "Y=";
    const Result result =
        Run({"--stdout", c.args_template, "-D", "X=x", "-D", y, "--allow-undefined"}, kEpoch, out.string());
    EXPECT_EQ(result.status, c.status);
    EXPECT_EQ(result.err, c.err);
    EXPECT_TRUE(ReadBytes(out) == c.after) << ReadBytes(out).size();
    if (c.untouched) {
      EXPECT_TRUE(fs::last_write_time(out) == yesterday) << "the file was written to";
    }
  }
}
#else
TEST_F(TarvickCli, StdoutFileKeepsItsContentAfterAnError) {
  GTEST_SKIP() << "POSIX open flags and RLIMIT_FSIZE; on Windows no file on standard output is cut back";
}
#endif
