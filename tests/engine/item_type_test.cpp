/*
 * Checks which item type names count as managed, and when a Generation reports its DATATYPE value
 * as an uncounted item type. A table of spellings drives IsManagedTypeName directly. The
 * Generation tests go through a template: Discover reads its macros, values go into the table's
 * rows, and UncountedItemType expands DATATYPE and judges the result. That gives a type only when
 * use-pointers is off and the expanded text is a managed name.
 */
#include "engine/item_type.hpp"

#include <gtest/gtest.h>

#include <string>

#include "engine/generate.hpp"
#include "engine/macro_table.hpp"
#include "engine/template_lines.hpp"
#include "engine_fixture.hpp"

namespace tarvick {
namespace {

struct TypeCase {
  std::string type;
  bool managed;
};

// Case, outer blanks and a "System." prefix make no difference, but the rest must match as a
// whole: "Strings" and "Other.AnsiString" fail. A dynamic array needs "array", blanks, "of",
// blanks and an element type, so "Array Of" and "Array OfInteger" are both false.
const TypeCase kTypes[] = {
    {"string", true},
    {"String", true},
    {"  AnsiString\t", true},
    {"WIDESTRING", true},
    {"UnicodeString", true},
    {"UTF8String", true},
    {"RawByteString", true},
    {"Variant", true},
    {"OleVariant", true},
    {"IInterface", true},
    {"iunknown", true},
    {"IDispatch", true},
    {"IInvokable", true},
    {"System.AnsiString", true},
    {"system.IInterface", true},
    {"Array Of Integer", true},
    {"array\tof  string", true},
    {"ARRAY OF TObject", true},
    // Not sure: a name that looks like an interface may be a record or a class.
    {"IShape", false},
    {"IPAddress", false},
    {"Integer", false},
    {"TObject", false},
    {"Pointer", false},
    {"PChar", false},
    {"ShortString", false},
    {"String[20]", false},
    {"TStringList", false},
    {"Strings", false},
    {"AnsiStringList", false},
    {"Array[0..3] Of Integer", false},
    {"ArrayOf Integer", false},
    {"Array Of", false},
    {"Array OfInteger", false},
    {"Other.AnsiString", false},
    {"System.", false},
    {"", false},
};

TEST(IsManagedTypeName, KnowsTheRtlNamesOfManagedTypesAndDynamicArrays) {
  for (const TypeCase& c : kTypes) EXPECT_EQ(IsManagedTypeName(c.type), c.managed) << '"' << c.type << '"';
}

// The default template's macros with these values.
struct Unit {
  explicit Unit(bool use_pointers, const std::string& datatype, const std::string& other = "") {
    options.Set(Option::UsePointers, use_pointers);
    // Discover must run before the values are set, since MacroRow looks up the rows of the macros
    // it found.
    generation.Discover(TemplateLines(bytes));
    table.SetValueCell(generation.MacroRow("DATATYPE"), datatype);
    table.SetValueCell(generation.MacroRow("OTHER"), other);
  }
  std::string bytes = "Unit <!UNITNAME>; <!DATATYPE>; <!OTHER>\n";
  VectorMacroTable table;
  FixedOptions options;
  // Declared after table and options because members are initialised in declaration order and this
  // initialiser uses both. The constructor body changes them later, and generation must see those
  // changes.
  Generation generation{table, options, testing::FixedDate};
};

TEST(Generation, UncountedItemTypeIsAManagedTypeWithoutUsePointers) {
  struct Case {
    std::string datatype;
    std::string other;
    bool use_pointers;
    // The expanded and trimmed text, not the cell's own: "Wide<!OTHER>" with OTHER set to "String"
    // gives "WideString".
    std::optional<std::string> expected;
  } cases[] = {
      {" AnsiString ", "", false, "AnsiString"},
      {" AnsiString ", "", true, std::nullopt},
      {"Array Of Byte", "", false, "Array Of Byte"},
      {"Array Of Byte", "", true, std::nullopt},
      {"Integer", "", false, std::nullopt},
      {"Integer", "", true, std::nullopt},
      // As the unit spells it: values bring in other values.
      {"<!OTHER>", "WideString", false, "WideString"},
      {"<!OTHER>", "WideString", true, std::nullopt},
      {"Wide<!OTHER>", "String", false, "WideString"},
      // A value that does not expand is no type; generating says why.
      {"<!MISSING>", "", false, std::nullopt},
      {"<!OTHER>", "<!DATATYPE>", false, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.datatype + " / " + c.other + (c.use_pointers ? " with use-pointers" : ""));
    const Unit unit(c.use_pointers, c.datatype, c.other);
    EXPECT_EQ(unit.generation.UncountedItemType(), c.expected);
  }
}

TEST(Generation, UncountedItemTypeNeedsADataTypeMacro) {
  VectorMacroTable table;
  const FixedOptions options;
  Generation generation(table, options, testing::FixedDate);
  const std::string bytes = "Unit <!UNITNAME>; <!ITEM>\n";
  generation.Discover(TemplateLines(bytes));
  // "string" is a managed name, so only the absence of a DATATYPE macro can make the result empty.
  table.SetValueCell(1, "string");
  EXPECT_EQ(generation.UncountedItemType(), std::nullopt);
}

}  // namespace
}  // namespace tarvick
