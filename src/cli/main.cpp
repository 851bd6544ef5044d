/*
 * Sets up the process, parses the command line, then prints the help or version text or hands over
 * to Run. Exceptions derived from std::exception end here as one message on standard error and an
 * exit status: 2 with a hint for a wrong invocation, 1 for other failures.
 */
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>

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

}  // namespace

int main(int argc, char** argv) {
  // Macro names compare under the user's locale, and DATE follows its LC_TIME.
  std::setlocale(LC_ALL, "");
  tarvick::IgnoreFileSizeSignal();
  tarvick::IgnoreBrokenPipeSignal();
  // The unit's bytes go to standard output unchanged, CR LF line ends and all.
  tarvick::BinaryStandardStreams();
  namespace cli = tarvick::cli;
  try {
    const cli::ParsedCommandLine parsed = cli::ParseCommandLine(argc, argv);
    switch (parsed.action) {
      case cli::Action::Help:
        // WriteStdout throws if the text cannot be written, so --help can end with status 1 too.
        cli::WriteStdout(cli::messages::kHelp);
        return EXIT_SUCCESS;
      case cli::Action::Version:
        cli::WriteStdout(std::string(cli::messages::kVersion) + "\n");
        return EXIT_SUCCESS;
      case cli::Action::Run:
        break;
    }
    // The variable is read only for a run, so a malformed one does not stop --help or --version.
    return cli::Run(parsed.options, cli::ParseSourceDateEpoch(std::getenv("SOURCE_DATE_EPOCH")));
  } catch (const cli::UsageError& error) {
    // UsageError is itself a std::exception, so this handler must come first or status 2 would
    // never be returned.
    PrintError(error.what());
    std::fprintf(stderr, "%s\n", cli::messages::kTryHelp.data());
    return kExitUsage;
  } catch (const std::exception& error) {
    PrintError(cli::ErrorText(error).c_str());
    return kExitFailure;
  }
}
