#pragma once

#include <string_view>

/// The texts that only the command-line twin shows; the engine's own texts stay in engine/messages.hpp.
namespace tarvick::cli::messages {

inline constexpr std::string_view kProgramName = "tarvick-cli";
inline constexpr std::string_view kVersion =
    "tarvick-cli 1.0\n"
    "Copyright (C) 2026 The Tarvick developers\n"
    "License: MIT <https://opensource.org/licenses/MIT>\n"
    "Units generated from the default template may be used without restriction.";
inline constexpr std::string_view kTryHelp = "Try 'tarvick-cli --help' for more information.";

inline constexpr std::string_view kDefineWithoutEquals = "-D needs NAME=VALUE, not '%s'";
inline constexpr std::string_view kNotATemplateMacro = "no macro '%s' in the template";
inline constexpr std::string_view kBuiltinMacro = "'%s' is a built-in macro and takes no value";
inline constexpr std::string_view kOwnsWithPointers = "--owns-objects and --use-pointers cannot be used together";
inline constexpr std::string_view kStdoutWith = "--stdout cannot be used with %s";
inline constexpr std::string_view kEmptyOutputDir = "--output-dir needs a directory name";
inline constexpr std::string_view kBadSourceDateEpoch =
    "SOURCE_DATE_EPOCH must be a whole number of seconds since 1970-01-01 00:00:00 UTC, not '%s'";

inline constexpr std::string_view kMacroUndefined =
    "Macro %s is undefined. Give it a value with -D, or use --allow-undefined.";
inline constexpr std::string_view kMacrosUndefined =
    "Macros %s are undefined. Give them values with -D, or use --allow-undefined.";
inline constexpr std::string_view kFileExistsNoForce = "File %s exists. Use --force to replace it.";
inline constexpr std::string_view kUnableToCreateDirectory = "Unable to create directory %s";

// The unit file's name as the program forms it on this system.
#ifdef _WIN32
#define TARVICK_HELP_UNIT_FILE "DIR\\UNITNAME.PAS"
#else
#define TARVICK_HELP_UNIT_FILE "DIR/UNITNAME.pas"
#endif

inline constexpr std::string_view kHelp =
    "Usage: tarvick-cli [OPTION]... [TEMPLATE]\n"
    "Generate an Object Pascal unit that declares a typed list class, from TEMPLATE\n"
    "or, without it, from the built-in default template.\n"
    "\n"
    "  -D, --define NAME=VALUE  give template macro NAME the value VALUE; NAME is\n"
    "                             matched without regard to case, the last -D wins\n"
    "      --owns-objects       the list contains and owns objects (TVK_OWNSOBJECTS)\n"
    "      --use-pointers       items are larger than 4 bytes and held as heap\n"
    "                             copies (TVK_USEPOINTERS)\n"
    "      --compare-proc       generate a compare procedure (TVK_USECOMPAREPROC)\n"
    "      --allow-undefined    generate even when macros have blank values\n"
    "  -o, --output-dir DIR     write the unit into DIR, created if missing\n"
    "                             (default: the current directory)\n"
    "      --force              replace an existing unit file\n"
    "      --stdout             write the unit to standard output, not to a file\n"
    "      --list-macros        print the template's macros, one a line, and exit\n"
    "  -h, --help               display this help and exit\n"
    "      --version            output version information and exit\n"
    "\n"
    "The unit file is " TARVICK_HELP_UNIT_FILE ", named by the value of macro UNITNAME.\n"
    "When SOURCE_DATE_EPOCH is set, the DATE macro gives the date of that instant\n"
    "in UTC instead of today's local date.\n"
    "\n"
    "Exit status: 0 on success, 1 on an error of the template, a macro, a value or\n"
    "a file, 2 on a usage error.\n";

}  // namespace tarvick::cli::messages
