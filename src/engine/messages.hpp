/*
 * Supplies the user-visible wording as constant patterns, and Format fills their "%s" placeholders
 * by position. The scanner, for instance, formats a pattern with the offending text and throws the
 * result as an EMacroError. Placeholders carry neither name nor type, so the order of a pattern's
 * placeholders has to agree with the arguments at each place that formats it, and numbers must be
 * passed as text.
 */
#pragma once

#include <string>
#include <string_view>

/// Every text that the engine and its front ends show to the user.
namespace tarvick::messages {

// The placeholder takes text, not a line number: CollectMacros passes what follows the unclosed
// "<!", the expander the whole line as it stands at the failure.
inline constexpr std::string_view kDelimiterNotFound = "Macro delimiter \">\" not found in line %s.";
inline constexpr std::string_view kUnknownMacro = "Unknown macro %s encountered!";
inline constexpr std::string_view kUnitNameEmpty = "The UNITNAME cannot be empty.";
// A separator would lead the file into another directory, and a NUL would end the path early in
// system calls that take C strings.
inline constexpr std::string_view kUnitNameUnsafe =
    "The UNITNAME %s must not contain a path separator or a NUL character.";
// Five arguments, in order: unit name, file name, its length, the limit, the directory.
inline constexpr std::string_view kUnitFileTooLong =
    "The UNITNAME %s gives the file name %s, whose length of %s is more than the %s that directory %s allows.";
inline constexpr std::string_view kUnitFileRefusedCharacter =
    "The UNITNAME %s gives the file name %s, which holds %s: Windows does not allow it in a file name.";
// A fragment without capital or full stop, so that it can stand after "holds" in
// kUnitFileRefusedCharacter.
inline constexpr std::string_view kControlCharacter = "a control character (code %s)";
inline constexpr std::string_view kUnitFileTrailingDot =
    "The UNITNAME %s gives the file name %s, which ends in a blank or a full stop: Windows would drop it.";
// The extension does not help: a unit named CON gives CON.pas, which still means the device.
inline constexpr std::string_view kUnitFileDeviceName =
    "The UNITNAME %s gives the file name %s, which Windows takes for a device (CON, PRN, AUX, NUL, COM1 to "
    "COM9 and LPT1 to LPT9, with any extension).";
// Thrown when either the number of replacements or the line's length passes its limit; the macro
// named is the one being replaced at that moment, not necessarily the one that started the cycle.
inline constexpr std::string_view kEndlessExpansion =
    "Expansion of macro %s does not end: it stopped at the expansion limit.";
inline constexpr std::string_view kCannotOpenFile = "Cannot open file %s";
inline constexpr std::string_view kCannotCreateFile = "Cannot create file %s";
inline constexpr std::string_view kCannotCreateFileKept =
    "Cannot create file %s (it is missing now: the new file is kept as %s)";
// Arguments in order: the target, the path of the new file, the path of the old one.
inline constexpr std::string_view kCannotCreateFileKeptBoth =
    "Cannot create file %s (it is missing now: the new file is kept as %s, the old one as %s)";
inline constexpr std::string_view kStreamWriteError = "Stream write error";
inline constexpr std::string_view kUnitCreated = "Unit %s has been created in directory %s";
inline constexpr std::string_view kMacroUndefined = "Macro %s is undefined. Proceed anyway?";
// One placeholder stands for all the names, so they must be joined into one string first.
inline constexpr std::string_view kMacrosUndefined = "Macros %s are undefined. Proceed anyway?";
inline constexpr std::string_view kFileExists = "File %s exists. OK to overwrite?";
inline constexpr std::string_view kTemplateNotFound =
    "Specified template file %s not found, will use default template.";
inline constexpr std::string_view kUnableToCreateDirectory = "Unable to create directory";
inline constexpr std::string_view kCannotOpenHelpFile = "Cannot open the help file %s";
inline constexpr std::string_view kValueNotInEncoding =
    "The value of macro %s holds characters that the system's character set cannot hold.";
inline constexpr std::string_view kArgumentNotInEncoding =
    "Argument %s holds characters that the system's character set cannot hold (shown as ?): %s";
inline constexpr std::string_view kTemplateNameNotInEncoding =
    "The name of the template file holds characters that the system's character set cannot hold (shown as ?): %s";
// What the built-in template's macros mean, as the header of a library template says it of its own.
inline constexpr std::string_view kDefaultUnitNameDescription =
    "the unit's name, which is also the name of its file\n"
    "(UNITNAME.pas) and the name other units use it by";
// The leading comma lets the value follow the units already listed, and lets an empty value leave
// the clause valid.
inline constexpr std::string_view kDefaultUsesClauseDescription =
    "empty, or more units for the interface's uses clause,\n"
    "each preceded by a comma: , SysUtils, Graphics\n"
    "(Classes and AbstractTypedList are always used). Name\n"
    "the unit that declares DATATYPE here.";
// One identifier is required because the type is also pasted into other names, as in
// IntegerSortCompare.
inline constexpr std::string_view kDefaultDataTypeDescription =
    "the item type, one identifier; it also names the\n"
    "compare function type (Integer: IntegerSortCompare)\n"
    "and the compare procedure (IntegerCompare). Unless an\n"
    "option says otherwise, each item is held in its pointer\n"
    "slot: types no larger than a pointer (4 bytes on 32\n"
    "bits), strings, interfaces and dynamic arrays with\n"
    "their reference counts. Larger types (Int64 on 32 bits,\n"
    "Variant, most records) need \"Datasize is greater than\n"
    "4 bytes\" (--use-pointers), which holds a copy of each\n"
    "item on the heap; a class whose objects the list frees\n"
    "needs \"Contains and owns Objects\" (--owns-objects).";
inline constexpr std::string_view kDefaultListClassNameDescription =
    "the list class's name (TIntList); it derives from\n"
    "TAbstractTypedList of unit AbstractTypedList";
// What a screen reader says of the macro table; the window itself shows none of it.
inline constexpr std::string_view kMacroTableName = "Macros";
inline constexpr std::string_view kNameColumnHeader = "Macro";
inline constexpr std::string_view kValueColumnHeader = "Value";
inline constexpr std::string_view kValueOfMacro = "Value of macro %s";

/// Replaces the placeholders "%s" of `pattern` from left to right by `args`; surplus placeholders stay.
std::string Format(std::string_view pattern, std::initializer_list<std::string_view> args);

// The braces select the list overload above, so this call does not recurse.
inline std::string Format(std::string_view pattern, std::string_view arg) { return Format(pattern, {arg}); }

}  // namespace tarvick::messages
