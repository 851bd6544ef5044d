#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>
#include <vector>

#include "cli/cli_messages.hpp"
#include "cli/cli_options.hpp"
#include "cli/cli_run.hpp"
#include "engine/process_setup.hpp"
#include "engine/standard_output.hpp"

namespace {

constexpr int kExitFailure = 1;
constexpr int kExitUsage = 2;

void PrintError(const char* message) {
  std::fprintf(stderr, "%s: %s\n", tarvick::cli::messages::kProgramName.data(), message);
}

// Runs the program on `argv`, bytes of the system's narrow encoding; the process is set up.
int RunProgram(int argc, const char* const* argv) {
  namespace cli = tarvick::cli;
  try {
    const cli::ParsedCommandLine parsed = cli::ParseCommandLine(argc, argv);
    switch (parsed.action) {
      case cli::Action::Help:
        cli::WriteStdout(cli::messages::kHelp);
        return EXIT_SUCCESS;
      case cli::Action::Version:
        cli::WriteStdout(std::string(cli::messages::kVersion) + "\n");
        return EXIT_SUCCESS;
      case cli::Action::Run:
        break;
    }
    return cli::Run(parsed.options, cli::ParseSourceDateEpoch(std::getenv("SOURCE_DATE_EPOCH")));
  } catch (const cli::UsageError& error) {
    PrintError(error.what());
    std::fprintf(stderr, "%s\n", cli::messages::kTryHelp.data());
    return kExitUsage;
  } catch (const std::exception& error) {
    PrintError(cli::ErrorText(error).c_str());
    return kExitFailure;
  }
}

void SetUpProcess() {
  // Macro names compare under the user's locale, and DATE follows its LC_TIME.
  std::setlocale(LC_ALL, "");
  tarvick::IgnoreFileSizeSignal();
  tarvick::IgnoreBrokenPipeSignal();
  // The unit's bytes go to standard output unchanged, CR LF line ends and all.
  tarvick::BinaryStandardStreams();
}

}  // namespace

#ifdef _WIN32
// The C runtime's narrow arguments hold look-alikes of what the ANSI code page lacks ("A" for
// "\u0100"), which would name other files and give other values: the wide ones are converted
// here instead, and such a character is an error.
int wmain(int argc, wchar_t** argv) {
  SetUpProcess();
  std::vector<std::string> arguments;
  try {
    arguments = tarvick::NarrowArguments(argc, argv);
  } catch (const std::exception& error) {
    PrintError(error.what());
    return kExitFailure;
  }
  std::vector<const char*> pointers;
  for (const std::string& argument : arguments) pointers.push_back(argument.c_str());
  pointers.push_back(nullptr);
  return RunProgram(argc, pointers.data());
}
#else
int main(int argc, char** argv) {
  SetUpProcess();
  return RunProgram(argc, argv);
}
#endif
