/*
 * Holds the fixed wording of the command-line program: its version and help texts, and the
 * patterns for its errors and summaries. The manifest code passes a pattern to the engine's Format
 * together with the texts for its %s slots, in the order the slots appear, so reordering or adding
 * a slot means changing the callers too. Numbers go in as text, as Summary does with
 * std::to_string. Messages also nest: a finished text can become the last slot of an outer pattern
 * that adds the unit's name. Being inline constexpr, the constants can be included in several
 * source files without clashing definitions.
 */
#pragma once

#include <string_view>

/// The texts that only the command-line twin shows; the engine's own texts stay in engine/messages.hpp.
namespace tarvick::cli::messages {

// Diff hands data() to fprintf as a C string, which works only because the view covers a whole
// string literal and so ends at its NUL. The version, try-help and help texts spell the name out
// themselves, so a rename has to reach them as well.
inline constexpr std::string_view kProgramName = "tarvick-cli";
// The last line has no line break, unlike kHelp, which ends with one.
inline constexpr std::string_view kVersion =
    "tarvick-cli 1.0\n"
    "Copyright (C) 2026 The Tarvick developers\n"
    "License: MIT <https://opensource.org/licenses/MIT>\n"
    "Units generated from the default template may be used without restriction.";
inline constexpr std::string_view kTryHelp = "Try 'tarvick-cli --help' for more information.";

inline constexpr std::string_view kDefineWithoutEquals = "-D needs NAME=VALUE, not '%s'";
inline constexpr std::string_view kNotATemplateMacro = "no macro '%s' in the template";
// Takes one slot, the macro's name. CheckDefaults picks between this and kManifestUnknownDefault
// in a single Format call, so both must keep the same slot count.
inline constexpr std::string_view kBuiltinMacro = "'%s' is a built-in macro and takes no value";
// The manifest has the same rule in its own spelling, kManifestOwnsWithPointers; a change to the
// rule touches both texts.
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
inline constexpr std::string_view kStdoutKeepsPart =
    "%s; what standard output took of the unit stays there, since other output follows it";

inline constexpr std::string_view kDescribeWithoutListMacros = "--describe needs --list-macros";

// The unit file's name as the program forms it on this system.
#ifdef _WIN32
#define TARVICK_HELP_UNIT_FILE "DIR\\UNITNAME.PAS"
#else
// This has to stay a macro that expands to a string literal: kHelp joins it with the literals
// around it at compile time, which a string_view constant would not allow.
#define TARVICK_HELP_UNIT_FILE "DIR/UNITNAME.pas"
#endif

inline constexpr std::string_view kAtLine = "%s:%s: %s";

inline constexpr std::string_view kManifestWith = "%s cannot be used with --manifest";
inline constexpr std::string_view kEmptyManifest = "--manifest needs a file name";
inline constexpr std::string_view kCheckWithoutManifest = "--check needs --manifest";
inline constexpr std::string_view kEmptyDepfile = "--depfile needs a file name";
inline constexpr std::string_view kDepfileWith = "--depfile cannot be used with %s";
// A line break would end the rule in the middle of the path. RunManifest builds the dependency
// text before it writes a unit, so a path that cannot be named stops the run with the unit files
// untouched.
inline constexpr std::string_view kDepfileLineBreak =
    "Cannot name %s in a dependency file: the path holds a line break";
inline constexpr std::string_view kDepfileUnreadable =
    "Cannot name %s in a dependency file: make cannot read '%s' in a rule";
// In a make rule a final backslash would act on what follows the path, escaping a space or joining
// the next line.
inline constexpr std::string_view kDepfileEndsInBackslash =
    "Cannot name %s in a dependency file: the path ends in a backslash";
inline constexpr std::string_view kArgumentNotExpected = "The following argument was not expected: %s";
inline constexpr std::string_view kArgumentsNotExpected = "The following arguments were not expected: %s";

inline constexpr std::string_view kManifestAt = "%s:%s: %s";
inline constexpr std::string_view kManifestMalformedLine =
    "malformed line '%s': expected [UNIT], NAME = VALUE, or a comment starting with ';' or '#'";
inline constexpr std::string_view kManifestEmptyKey = "malformed line '%s': a name is missing before '='";
inline constexpr std::string_view kManifestUnclosedQuote = "malformed line '%s': the closing '\"' is missing";
inline constexpr std::string_view kManifestAfterQuote =
    "malformed line '%s': only a comment may follow the closing '\"'";
inline constexpr std::string_view kManifestKeyTwice = "%s is given twice in section [%s] (first on line %s)";
inline constexpr std::string_view kManifestNotInCodePage =
    "the line holds characters that the system's character set cannot hold (a manifest that starts with a "
    "byte-order mark is read as UTF-8)";
inline constexpr std::string_view kManifestNul = "the line holds a NUL byte (a manifest is text)";
inline constexpr std::string_view kManifestOutsideSection = "'%s' comes before the first section";
inline constexpr std::string_view kManifestSectionTwice = "section [%s] is given twice (first on line %s)";
// The option names are listed by hand, so an option added to the manifest must be added here too.
inline constexpr std::string_view kManifestUnknownOption =
    "unknown option '%s' (the options are owns-objects, use-pointers and compare-proc)";
inline constexpr std::string_view kManifestOwnsWithPointers = "owns-objects and use-pointers cannot be used together";
inline constexpr std::string_view kManifestBadBoolean = "%s must be true or false (yes/no, 1/0), not '%s'";
inline constexpr std::string_view kManifestEmptySetting = "%s needs a value";
// FillValues stores the section's name in the UNITNAME row after all other values, so a value
// given under this key would be overwritten.
inline constexpr std::string_view kManifestUnitNameKey =
    "UNITNAME is the name of the unit's section and takes no value";
// ValueMessage fills in the macro's name first, then the unit's.
inline constexpr std::string_view kManifestNotAUnitMacro = "no macro '%s' in the template of unit %s";
inline constexpr std::string_view kManifestUnknownDefault =
    "unknown setting '%s', and no unit's template has such a macro";
// UnitMessage fills this in and passes the result to ManifestMessage with the line of the unit's
// section. For a unit Foo whose file is stale the inner text reads "unit Foo: Foo.pas is out of
// date".
inline constexpr std::string_view kManifestUnitError = "unit %s: %s";
// What a commit that stopped half-way left, after its error.
inline constexpr std::string_view kManifestCommitReplaced = "; replaced already: %s";
// Starts with "; " because Commit appends it to the error text. It is left out when nothing was
// replaced and at most one file is unchanged, since the error then says enough.
inline constexpr std::string_view kManifestCommitUnchanged = "; left as they were: %s";
// Expand passes this and the plural form below to CheckBlankValues as a pair, so the two need
// matching slots.
inline constexpr std::string_view kManifestUnitUndefined =
    "Macro %s is undefined. Give it a value in the manifest, or set allow-undefined = true.";
inline constexpr std::string_view kManifestUnitsUndefined =
    "Macros %s are undefined. Give them values in the manifest, or set allow-undefined = true.";
inline constexpr std::string_view kManifestNoSuchUnit = "no unit %s in %s";
// A missing file counts as out of date in the summary; only the line for the unit itself tells the
// two cases apart.
inline constexpr std::string_view kManifestMissing = "%s is missing";
inline constexpr std::string_view kManifestDiffers = "%s is out of date";
// Summary adds the two counts for the total and picks "unit" or "units" from it: 1 written and 2
// unchanged give "3 units: 1 written, 2 unchanged".
inline constexpr std::string_view kManifestWritten = "%s %s: %s written, %s unchanged";
// Here the changed units come last, not first as in kManifestWritten, so Check passes the
// up-to-date count before the stale one.
inline constexpr std::string_view kManifestChecked = "%s %s: %s up to date, %s out of date";

// Exit status 1 also covers --check finding a stale unit, which RunManifest returns without an
// error being thrown.
inline constexpr std::string_view kHelp =
    "Usage: tarvick-cli [OPTION]... [TEMPLATE]\n"
    "  or:  tarvick-cli --manifest FILE [--check] [--depfile FILE] [UNIT]...\n"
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
    "      --describe           with --list-macros: print what each macro means, as\n"
    "                             the template's header says (see below)\n"
    "      --manifest FILE      generate every unit that the INI file FILE lists, or\n"
    "                             only the UNITs named after it; units whose bytes\n"
    "                             are unchanged are not rewritten\n"
    "      --check              with --manifest: write nothing, and fail naming every\n"
    "                             unit whose file is missing or out of date, with a\n"
    "                             unified diff of each on standard output\n"
    "      --depfile FILE       also write FILE, a dependency file for make and ninja\n"
    "                             (as gcc -MD writes it) that names the manifest and\n"
    "                             the template of every unit file\n"
    "  -h, --help               display this help and exit\n"
    "      --version            output version information and exit\n"
    "\n"
    "The unit file is " TARVICK_HELP_UNIT_FILE
    ", named by the value of macro UNITNAME.\n"
    "With --describe, each macro's line holds its name, blanks, and the first\n"
    "line of its description; the description's further lines follow, each\n"
    "indented as far as the first (a line that starts with a blank continues the\n"
    "macro above it). A macro that the header does not describe stands alone.\n"
    "When SOURCE_DATE_EPOCH is set, the DATE macro gives the date of that instant\n"
    "in UTC instead of today's local date.\n"
    "\n"
    "Exit status: 0 on success, 1 on an error of the template, a macro, a value or\n"
    "a file, 2 on a usage error.\n";

}  // namespace tarvick::cli::messages
