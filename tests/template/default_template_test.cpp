/*
 * Checks the built-in template as text, as the source of a generated unit, and as something the
 * program recognises and describes. For generation, one fixed set of macro values and one fixed
 * date go through the engine; the resulting bytes are split at CR LF and the lines are compared by
 * order, by count and by position. The remaining tests pass template text straight to
 * IsDefaultTemplate and DescribeMacros. TARVICK_TEMPLATE_FILE must name the template on disk, and
 * its folder must also hold the other library templates, since the last test walks it.
 */
#include "template/default_template.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "engine/generate.hpp"
#include "engine/macro_registry.hpp"
#include "engine/macro_table.hpp"
#include "engine/scanner.hpp"
#include "engine/template_file.hpp"
#include "engine_fixture.hpp"

namespace tarvick {
namespace {

using ::testing::ElementsAre;

// Gets the date text from the same DateMacro and the same FixedDate that the generated units use.
// The tests therefore depend on no particular date format: a change of format alters the expected
// and the generated text alike.
std::string FixedDateText() {
  std::string text;
  DateMacro(text, testing::FixedDate);
  return text;
}

// Binary mode keeps line ends as they are on disk, so that a CR in the file would show up in the
// comparison with the embedded text. A file that cannot be opened reads as an empty string rather
// than raising an error.
std::string ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The written file split at CR LF; the CR LF after the last line ends it and opens no further line.
std::vector<std::string> SplitCrLf(std::string_view bytes) {
  std::vector<std::string> lines;
  // Each round cuts one line and its two end bytes off the front of the view. "a\r\n \r\n" gives
  // "a" and then " ", after which the view is empty and the loop ends. Empty input gives no lines
  // at all.
  while (!bytes.empty()) {
    const auto end = bytes.find("\r\n");
    if (end == std::string_view::npos) {
      // Text after the last CR LF is kept as a line of its own, so an unfinished last line still
      // reaches the tests. A lone LF does not split: it stays inside its line, which then fails to
      // match the expected one.
      lines.emplace_back(bytes);
      break;
    }
    lines.emplace_back(bytes.substr(0, end));
    bytes.remove_prefix(end + 2);
  }
  return lines;
}

// Generates from the default template with the unit IntegerList of Integer items.
std::string GenerateIntegerList(const FixedOptions& options) {
  // The values are set by macro name after the scan of the template has made the rows, so each
  // name here must be one that the template uses. The USESCLAUSE value starts with its own comma
  // because it continues a list of units: the result is "Uses Classes, AbstractTypedList ,
  // SysUtils;". No date source is passed, so the unit carries FixedDate.
  return testing::UnitFromValues(DefaultTemplateLines(),
                                 {{"UNITNAME", "IntegerList"},
                                  {"USESCLAUSE", ", SysUtils"},
                                  {"DATATYPE", "Integer"},
                                  {"LISTCLASSNAME", "TIntegerList"}},
                                 options);
}

// Compares the embedded copy with the file twice, as raw bytes and as parsed lines. After an edit
// of the template file the embedded text has to be made again, or the first check fails; the
// second also ties the two ways of getting lines, from memory and from disk, to each other.
TEST(DefaultTemplate, EmbeddedTextEqualsTemplateFile) {
  EXPECT_EQ(DefaultTemplateText(), ReadBytes(TARVICK_TEMPLATE_FILE));
  EXPECT_EQ(DefaultTemplateLines(), ReadTemplateFile(TARVICK_TEMPLATE_FILE));
}

TEST(DefaultTemplate, IsPlainAsciiWithLfLineEndsAndEndsInSingleBlankLine) {
  const std::string_view text = DefaultTemplateText();
  for (const char c : text) {
    // Plain char may be signed, in which case a byte of 0x80 or more would be negative. As
    // unsigned char it is compared, and printed through int, by its true value.
    const auto byte = static_cast<unsigned char>(c);
    // LF is the one control character let through, so tabs and CR fail as well as bytes beyond
    // ASCII. WithLineEnds relies on this: in such a text every '\n' is a whole line end.
    ASSERT_TRUE(byte == '\n' || (byte >= 0x20 && byte < 0x7f)) << "byte " << int{byte};
  }
  // The last line is a single space with an LF after it. It comes out in the generated unit as " "
  // and CR LF, which the tests of the unit check at its end.
  EXPECT_TRUE(text.ends_with("}.\n \n"));
}

// Order matters beyond the list of names: the scan makes one table row per user macro, and the
// rows must follow the same order. Built-in macros such as the date must not appear, which the
// exact match of the list and the row count of 4 both enforce.
TEST(DefaultTemplate, DiscoversTheFourUserMacrosInOrder) {
  VectorMacroTable table;
  FixedOptions options;
  MacroRegistry registry(table, options, testing::FixedDate);
  TemplateScanner scanner(registry, table);
  scanner.BuildMacroLists(DefaultTemplateLines());
  EXPECT_THAT(scanner.TemplateMacros(), ElementsAre("UNITNAME", "USESCLAUSE", "DATATYPE", "LISTCLASSNAME"));
  // Stops the test before rows 0 and 3 are read if the table has another size.
  ASSERT_EQ(table.RowCount(), 4);
  EXPECT_EQ(table.NameCell(0), "UNITNAME");
  EXPECT_EQ(table.NameCell(3), "LISTCLASSNAME");
}

// Every line of the unit that the layout fixes, in order, for IntegerList of Integer (so also the
// names IntegerSortCompare, IntegerCompare and Integer_Ptr), no option checked. "@" stands for the date. Lines between
// them (documentation text, statements without a macro) are free; lines holding "@" other than the date
// (the typecasts of a slot's address) are left out.
constexpr std::string_view kFixedLines[] = {
    "{+------------------------------------------------------------",
    " | Unit IntegerList",
    " |",
    " | Version: 1.0  Created: @",
    " |               Last Modified: @",
    " | Author : Tarvick Version 1.0",
    " | Project: General utilities",
    " | Description:",
    " |   A typed list made by Tarvick from its built-in template:",
    " |   Checked with Free Pascal 3.2.2 (modes Delphi, DelphiUnicode",
    " |   and ObjFPC; i386 and x86_64), range, overflow and complete",
    " |   Boolean evaluation switched on and off. The unit's own code",
    " | Options (window / tarvick-cli / symbol):",
    " | Example: write units/IntLists.pas, a list of Integer:",
    " +------------------------------------------------------------}",
    "Unit IntegerList;",
    "Interface",
    "",
    "Uses Classes, AbstractTypedList , SysUtils;",
    "",
    "",
    "{ The switches this unit's code relies on, whatever the project sets:",
    "  short-circuit Boolean evaluation and long strings. }",
    "{$B-} {$H+}",
    "",
    "{ for ... in: Free Pascal, and Delphi 2005 and later; define TVK_NOENUMERATOR in the",
    "  project to compile the unit as Delphi 7 does, without it. }",
    "{$IFNDEF TVK_NOENUMERATOR}",
    "  {$IFDEF FPC}",
    "    {$DEFINE TVK_ENUMERATOR}",
    "  {$ELSE}",
    "    {$IF CompilerVersion >= 17.0}",
    "      {$DEFINE TVK_ENUMERATOR}",
    "    {$IFEND}",
    "  {$ENDIF}",
    "{$ENDIF}",
    "",
    "Type",
    "  IntegerSortCompare = Function( Const item1, item2: Integer ): Integer;",
    "",
    "  TIntegerList = Class;",
    "  {$IFDEF TVK_ENUMERATOR}",
    "  TIntegerListEnumerator = Class",
    "    Constructor Create( AOwner: TIntegerList );",
    "    Function MoveNext: Boolean;",
    "    Property Current: Integer Read GetCurrent;",
    "  End;",
    "  {$ENDIF}",
    "",
    "  TIntegerList = Class( TAbstractTypedList )",
    "  Private",
    "    Procedure Put( index: Integer; Const Item: Integer );",
    "    Function  Get( index: Integer ): Integer;",
    "    Procedure FreeItem( index: Integer );",
    "    Procedure QuickSort(L, R: Integer; Compare: IntegerSortCompare );",
    "",
    "  Public",
    "    Function Clone: TIntegerList;",
    "",
    "    Procedure Assign( source: TPersistent ); override;",
    "    Function  Add(Const Item: Integer): Integer;",
    "    Procedure Insert(Index: Integer; Const Item: Integer);",
    "",
    "    Procedure Clear; override;",
    "    Procedure Delete(Index: Integer); override;",
    "    Function  Detach(Index: Integer): Integer; ",
    "",
    "    Function LinearSearch( Const Item: Integer; ",
    "                           Compare: IntegerSortCompare): Integer;",
    "    Function BinarySearch( Const Item: Integer; ",
    "                           Compare: IntegerSortCompare): Integer;",
    "    Procedure Sort(Compare: IntegerSortCompare);",
    "    {$IFDEF TVK_ENUMERATOR}",
    "    Function GetEnumerator: TIntegerListEnumerator;",
    "    {$ENDIF}",
    "",
    "    Property Items[Index: Integer]: Integer read Get write Put; default;",
    "  End;",
    "",
    "{$IFDEF TVK_USECOMPAREPROC} ",
    "Function IntegerCompare( Const item1, item2: Integer ): Integer;",
    "{$ENDIF} ",
    "",
    "Implementation",
    "",
    "Type",
    "    Integer_Ptr = ^Integer;",
    "",
    "{$IFNDEF TVK_USEPOINTERS}",
    "Var",
    "  NoItem: Integer;",
    "{$IF SizeOf( NoItem ) > SizeOf( Pointer )}",
    "{$IFEND}",
    "{$ENDIF}",
    "",
    "{$IFDEF TVK_USECOMPAREPROC} ",
    "{+------------------------------------------------------------",
    " | Function IntegerCompare",
    " |",
    " | Parameters :",
    " |   item1, item2: the two Integer items to compare",
    " | Returns    : ",
    " | Error Conditions: none",
    " | Created: @ by Tarvick Version 1.0",
    " +------------------------------------------------------------}",
    "Function IntegerCompare( Const item1, item2: Integer ): Integer;",
    "  Begin ",
    "    {  MODIFY THIS IMPLEMENTATION AS APPROPRIATE!  }",
    "    If item1 < item2 Then ",
    "      Result := -1",
    "    Else If item1 > item2 Then ",
    "      Result := 1",
    "    Else",
    "      Result := 0;",
    "  End; { IntegerCompare }",
    "{$ENDIF} ",
    "",
    "{+-----------------------------",
    " | Methods of TIntegerList ",
    " +----------------------------}",
    "",
    " | Function TIntegerList.Clone: TIntegerList;",
    " |",
    " | Returns : a deep copy of this list instance.",
    " | Call method: static",
    " | Visibility : public",
    " | Description:",
    " | Error Conditions: none",
    " | Created: @ by Tarvick Version 1.0",
    " +------------------------------------------------------------}",
    "Function TIntegerList.Clone: TIntegerList;",
    "  Begin",
    "    Result := TIntegerList.Create;",
    "  End; { TIntegerList.Clone }",
    "",
    " | Procedure TIntegerList.Assign",
    " | Parameters :",
    " |   source: list instance to copy",
    " | Call method: virtual, overriden",
    " | Visibility : public",
    " | Description:",
    " | Error Conditions: ",
    " | Created: @ by Tarvick Version 1.0",
    "Procedure TIntegerList.Assign( source: TPersistent ); ",
    "  Var",
    "    i: Integer;",
    "    aList : TIntegerList;",
    "  Begin",
    "      If source Is TIntegerList Then Begin ",
    "        aList := TIntegerList( source );",
    "  End; { TIntegerList.Assign }",
    "",
    " | Function TIntegerList.Add",
    " | Parameters :",
    " | Returns    : the index of the item",
    " | Call method: static",
    " | Visibility : public",
    " | Description:",
    " | Error Conditions: ",
    " | Created: @ by Tarvick Version 1.0",
    "Function TIntegerList.Add(Const Item: Integer): Integer;",
    "  Begin",
    "  End; { TIntegerList.Add }",
    "",
    " | Procedure TIntegerList.Insert",
    " | Parameters :",
    " | Call method: static",
    " | Visibility : public",
    " | Description:",
    " | Error Conditions: ",
    " | Created: @ by Tarvick Version 1.0",
    "Procedure TIntegerList.Insert(Index: Integer; Const Item: Integer);",
    "  Begin",
    "  End; { TIntegerList.Insert }",
    "",
    " | Procedure TIntegerList.Clear",
    " | Parameters : none",
    " | Call method: virtual, overriden",
    " | Visibility : public",
    " | Description:",
    " | Error Conditions: none",
    " | Created: @ by Tarvick Version 1.0",
    "Procedure TIntegerList.Clear; ",
    "  Var",
    "    i: Integer;",
    "  Begin",
    "    For i := LastIndex Downto 0 Do",
    "      FreeItem( i );",
    "    inherited Clear;",
    "  End; { TIntegerList.Clear }",
    "",
    " | Procedure TIntegerList.FreeItem",
    " | Parameters : index of item to free",
    " | Call method: static",
    " | Visibility : private",
    " | Description:",
    " | Error Conditions: ",
    " | Created: @ by Tarvick Version 1.0",
    "Procedure TIntegerList.FreeItem( index: Integer );",
    "  Var",
    "    Slot: Pointer;",
    "  Begin",
    "    Slot := Storage.Items[ index ];",
    "      Dispose( Integer_Ptr( Slot ) );",
    "  End; { TIntegerList.FreeItem }",
    "",
    " | Procedure TIntegerList.Delete",
    " | Parameters :",
    " |   Index: index of item to delete.",
    " | Call method: virtual, overridden",
    " | Visibility : public",
    " | Description:",
    " | Error Conditions: ",
    " | Created: @ by Tarvick Version 1.0",
    "Procedure TIntegerList.Delete(Index: Integer); ",
    "  Begin",
    "  End; { TIntegerList.Delete }",
    "",
    " | Function  TIntegerList.Detach",
    " | Parameters : index of item to remove from the list",
    " | Returns    : the removed item",
    " | Call method: static",
    " | Visibility : public",
    " | Description:",
    " | Error Conditions: ",
    " | Created: @ by Tarvick Version 1.0",
    "Function  TIntegerList.Detach(Index: Integer): Integer; ",
    "  Begin",
    "  End; { TIntegerList.Detach }",
    "",
    " | Procedure TIntegerList.Put",
    " | Property   : Items ( write )",
    " | Call method: static",
    " | Visibility : private",
    " | Description:",
    " | Error Conditions: ",
    " | Created: @ by Tarvick Version 1.0",
    "Procedure TIntegerList.Put( index: Integer; Const Item: Integer );",
    "  Var",
    "    Old: Pointer;",
    "  {$IFDEF TVK_USEPOINTERS}",
    "    pTemp: Integer_Ptr;",
    "  {$ELSE}",
    "    Slot: Pointer;",
    "  {$ENDIF}",
    "  Begin",
    "    Old := Storage.Items[ index ];",
    "    If Slot = Old Then",
    "    Storage.Items[ index ] := Slot;",
    "  End; { TIntegerList.Put }",
    "",
    " | Function  TIntegerList.Get",
    " | Property   : Items ( read )",
    " | Call method: static",
    " | Visibility : private",
    " | Description:",
    " | Error Conditions: ",
    " | Created: @ by Tarvick Version 1.0",
    "Function  TIntegerList.Get( index: Integer ): Integer;",
    "  Begin",
    "    Result := Integer_Ptr( Storage.Items[ index ] )^",
    "    Slot := Storage.Items[ index ];",
    "  End; { TIntegerList.Get }",
    "",
    " | Function TIntegerList.LinearSearch",
    " | Parameters :",
    " |   Item: item to search for",
    " |   Compare: compare method to use",
    " | Returns    : the index of the item, or -1, if the item is not",
    " |              found.",
    " | Call method: static",
    " | Visibility : public",
    " | Description:",
    " | Error Conditions: none",
    " | Created: @ by Tarvick Version 1.0",
    "Function TIntegerList.LinearSearch( Const Item: Integer; ",
    "                       Compare: IntegerSortCompare): Integer;",
    "  Var",
    "    i: Integer;",
    "  Begin",
    "  End; { TIntegerList.LinearSearch }",
    "",
    " | Function TIntegerList.BinarySearch",
    " | Parameters :",
    " |   Item: item to search for",
    " |   Compare: compare method to use",
    " | Returns    : the index of the item, or -1, if the item is not",
    " |              found.",
    " | Call method: static",
    " | Visibility : public",
    " | Description:",
    " | Error Conditions: none",
    " | Created: @ by Tarvick Version 1.0",
    "Function TIntegerList.BinarySearch( Const Item: Integer; ",
    "                       Compare: IntegerSortCompare): Integer;",
    "  Var",
    "    first, last, pivot, res: Integer;",
    "  Begin",
    "      pivot := ( first + last ) div 2;",
    "  End; { TIntegerList.BinarySearch }",
    "",
    "Procedure TIntegerList.QuickSort(L, R: Integer; Compare: IntegerSortCompare );",
    "  Var",
    "    I, J: Integer;",
    "    P: Integer;",
    "  Begin",
    "  End; { TIntegerList.QuickSort }",
    "",
    " | Procedure TIntegerList.Sort",
    " | Parameters : function to use to compare items",
    " | Call method: static",
    " | Visibility : public",
    " | Description:",
    " | Error Conditions: none",
    " | Created: @ by Tarvick Version 1.0",
    "Procedure TIntegerList.Sort(Compare: IntegerSortCompare);",
    "  Begin",
    "  End; { TIntegerList.Sort }",
    "",
    "{$IFDEF TVK_ENUMERATOR}",
    " | Function TIntegerList.GetEnumerator",
    " | Returns    : a new enumerator over this list",
    " | Created: @ by Tarvick Version 1.0",
    "Function TIntegerList.GetEnumerator: TIntegerListEnumerator;",
    "    Result := TIntegerListEnumerator.Create( Self );",
    "Constructor TIntegerListEnumerator.Create( AOwner: TIntegerList );",
    "Function TIntegerListEnumerator.MoveNext: Boolean;",
    "Function TIntegerListEnumerator.GetCurrent: Integer;",
    "    Result := FOwner.Items[ FIndex ];",
    "{$ENDIF}",
    "",
    "Initialization",
    "  Initialize( NoItem );",
    "End { IntegerList }.",
    " ",
};

// Replaces the first "@" only, which is enough because the expected lines hold at most one. A line
// without "@" is returned unchanged.
std::string WithDate(std::string_view line, const std::string& date) {
  std::string text(line);
  if (const auto at = text.find('@'); at != std::string::npos) text.replace(at, 1, date);
  return text;
}

// Walks the unit once, looking for each expected line from just after the previous match. Taking
// the earliest match leaves the most lines for the rest, so an ordered match is found whenever
// there is one. Unit lines that are not in the list are skipped, which is why new documentation
// text in the template does not break this test, while a moved or reworded fixed line does.
TEST(DefaultTemplate, GeneratedUnitHoldsEveryFixedLineInOrder) {
  const std::vector<std::string> unit = SplitCrLf(GenerateIntegerList(FixedOptions()));
  const std::string date = FixedDateText();
  auto next = unit.begin();
  for (const std::string_view fixed : kFixedLines) {
    const std::string expected = WithDate(fixed, date);
    const auto found = std::find(next, unit.end(), expected);
    // The number in the message is how many unit lines were already passed, that is the 1-based
    // line of the last match. The search for the missing line began right after it.
    ASSERT_NE(found, unit.end()) << "missing, or out of order, after line " << (next - unit.begin()) << ": \""
                                 << expected << "\"";
    // Stepping past the match keeps one unit line from serving two expected lines: two "" entries
    // in a row need two separate blank lines.
    next = found + 1;
  }
  // The last expected line is " ", so after its match nothing may be left. A further line at the
  // end of the unit would be skipped by the loop and is caught here.
  EXPECT_EQ(next, unit.end()) << "the unit must end with the single blank line";
}

// Counts whole lines, so an extra or missing block shows up even where the ordered search would
// pass over it. It then checks the position of the Created line within each block.
TEST(DefaultTemplate, DateAndVersionStandOnHeaderAndEveryDocumentationBlock) {
  const std::vector<std::string> unit = SplitCrLf(GenerateIntegerList(FixedOptions()));
  const std::string date = FixedDateText();
  // Both the expected and the generated lines take their date from DateMacro. If that gave
  // nothing, they would still agree, and the counts below would pass without any date in the unit.
  ASSERT_FALSE(date.empty());
  const std::string created = " | Created: " + date + " by Tarvick Version 1.0";
  // The 15 are IntegerCompare, thirteen methods of TIntegerList from Clone to Sort, and
  // GetEnumerator. The compare function counts although no option is set, because its text stands
  // in the unit between conditional directives either way. A documentation block added to the
  // template or taken out of it changes this number.
  EXPECT_EQ(std::count(unit.begin(), unit.end(), created), 15);
  EXPECT_EQ(std::count(unit.begin(), unit.end(), " | Version: 1.0  Created: " + date), 1);
  EXPECT_EQ(std::count(unit.begin(), unit.end(), " |               Last Modified: " + date), 1);
  EXPECT_EQ(std::count(unit.begin(), unit.end(), " | Author : Tarvick Version 1.0"), 1);
  // Every documentation block after the unit's header closes with its Created line.
  const std::string closing = " +------------------------------------------------------------}";
  // The first closing line ends the unit's header, which has Created on its version line instead
  // and so must be left out of the loop. The match is on the full line, so the shorter frame
  // around "Methods of TIntegerList" is not taken for a documentation block.
  const auto header_end = std::find(unit.begin(), unit.end(), closing);
  ASSERT_NE(header_end, unit.end());
  // Starting one past the header's end also guarantees that the line before, read in the check
  // below, exists.
  for (auto i = static_cast<std::size_t>(header_end - unit.begin()) + 1; i < unit.size(); ++i) {
    if (unit[i] == closing) {
      EXPECT_EQ(unit[i - 1], created) << "block ending at line " << i + 1;
    }
  }
}

// One set of options and the lines expected at the place of the option defines. With no option set
// that is one empty line, not an empty list, because the line of the template remains.
struct OptionCase {
  const char* name;
  FixedOptions options;
  std::vector<std::string> define_lines;
};

// The defines take the place of one template line, so n of them add n - 1 lines: none for no
// option or a single one, and one more for two options. Anything else that an option added to the
// unit or removed from it would break the sum.
TEST(DefaultTemplate, LineCountGrowsOnlyByTheExtraDefineLines) {
  const std::size_t template_lines = DefaultTemplateLines().size();
  const OptionCase cases[] = {
      {"no option", FixedOptions(false, false, false), {""}},
      {"compare only", FixedOptions(false, false, true), {"{$DEFINE TVK_USECOMPAREPROC}"}},
      {"owns objects and compare",
       FixedOptions(true, false, true),
       {"{$DEFINE TVK_OWNSOBJECTS}", "{$DEFINE TVK_USECOMPAREPROC}"}},
      {"use pointers and compare",
       FixedOptions(false, true, true),
       {"{$DEFINE TVK_USEPOINTERS}", "{$DEFINE TVK_USECOMPAREPROC}"}},
  };
  for (const OptionCase& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string bytes = GenerateIntegerList(c.options);
    const std::vector<std::string> unit = SplitCrLf(bytes);
    EXPECT_EQ(unit.size(), template_lines + c.define_lines.size() - 1);
    const auto uses = std::find(unit.begin(), unit.end(), "Uses Classes, AbstractTypedList , SysUtils;");
    ASSERT_LT(uses + 2 + c.define_lines.size(), unit.end());
    // The defines start two lines below the Uses clause, after one blank line. With two options
    // they are at uses + 2 and uses + 3.
    EXPECT_EQ(std::vector<std::string>(uses + 2, uses + 2 + c.define_lines.size()), c.define_lines);
    // The line right after the defines must be the next fixed text of the template, at uses + 3
    // for one define line and uses + 4 for two. This catches a stray blank line between them.
    EXPECT_EQ(*(uses + 2 + c.define_lines.size()),
              "{ The switches this unit's code relies on, whatever the project sets:");
    // "<!" opens a macro in a template, so one left in the output would mean a macro that was not
    // expanded.
    EXPECT_EQ(bytes.find("<!"), std::string::npos);
    EXPECT_TRUE(bytes.ends_with("\r\n \r\n"));
  }
}

// Each line end replaced by `end`.
std::string WithLineEnds(std::string_view bytes, std::string_view end) {
  std::string changed;
  for (const char c : bytes) {
    // Looking at LF alone is enough for the template text, which has no CR. "a\nb\n" with the end
    // "\r\n" becomes "a\r\nb\r\n".
    if (c == '\n') {
      changed.append(end);
    } else {
      changed.push_back(c);
    }
  }
  return changed;
}

// The comparison is by lines, not by bytes: another kind of line end, or none after the last line,
// still counts as the default template, while a change of letter case or of the number of lines
// does not.
TEST(IsDefaultTemplate, TakesTheDefaultTemplatesLinesWhateverTheirEnds) {
  const std::string text(DefaultTemplateText());
  std::string one_byte_changed = text;
  // A single letter in another case is the smallest change here, and it must be noticed although
  // Pascal itself ignores case.
  one_byte_changed[text.find("Interface")] = 'i';
  // Cutting one byte from the end removes just the last LF and keeps the line " ", so the lines
  // are the same. Cutting two removes that line as well, and one more LF adds an empty line; both
  // must be refused. The NUL is added through std::string(1, '\0') because a literal starting with
  // NUL would append nothing. What follows the NUL is expected to be ignored.
  struct Case {
    const char* name;
    std::string bytes;
    bool is_default;
  } cases[] = {
      {"the default template", text, true},
      {"CR LF", WithLineEnds(text, "\r\n"), true},
      {"lone CR", WithLineEnds(text, "\r"), true},
      {"no break after the last line", text.substr(0, text.size() - 1), true},
      {"a NUL and more after it", text + std::string(1, '\0') + "more", true},
      {"a letter of another case", one_byte_changed, false},
      {"one more line", text + "\n", false},
      {"without its last line", text.substr(0, text.size() - 2), false},
      {"twice", text + text, false},
      {"empty", "", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Asks once with the lines taken from the raw bytes and once with lines that ParseTemplate has
    // already split. Both forms must give the same answer for every case.
    EXPECT_EQ(IsDefaultTemplate(TemplateLines(c.bytes)), c.is_default);
    // The window holds the lines one string a line.
    const std::vector<std::string> held = ParseTemplate(c.bytes);
    EXPECT_EQ(IsDefaultTemplate(TemplateLines(held)), c.is_default);
  }
}

// The texts come back in the order of the macros passed in, so texts[i] belongs to macros[i]. Most
// checks look at the beginning alone, which leaves the rest of the wording free to change.
TEST(DescribeMacros, GivesTheDefaultTemplatesMacrosTheProgramsTexts) {
  const std::vector<std::string> macros = {"UNITNAME", "USESCLAUSE", "DATATYPE", "LISTCLASSNAME"};
  const std::vector<std::string> texts = DescribeMacros(TemplateLines(DefaultTemplateText()), macros);
  // The size is checked first because the lines below index the result directly.
  ASSERT_EQ(texts.size(), 4u);
  EXPECT_THAT(texts[0], ::testing::StartsWith("the unit's name"));
  EXPECT_THAT(texts[1], ::testing::StartsWith("empty, or more units"));
  EXPECT_THAT(texts[2], ::testing::StartsWith("the item type"));
  // The text may run over several lines, and the line break between them is part of it.
  EXPECT_THAT(texts[2], ::testing::HasSubstr("Datasize is greater than\n4 bytes"));
  EXPECT_THAT(texts[3], ::testing::StartsWith("the list class's name"));
  // Another template with these macros has only what its own header says.
  const std::string other =
      "{\n | Macros:\n |   DATATYPE  the item\n |   UNUSED    not used\n}\n<!UNITNAME> <!DATATYPE>\n";
  // UNITNAME is used but not described, so its text is empty rather than left out, which keeps the
  // result in step with the names. UNUSED is described but not asked for and does not appear.
  EXPECT_THAT(DescribeMacros(TemplateLines(other), {"UNITNAME", "DATATYPE"}), ElementsAre("", "the item"));
  // A template without any header is no error either: its macro just gets an empty text.
  EXPECT_THAT(DescribeMacros(TemplateLines(std::string_view("<!A>\n")), {"A"}), ElementsAre(""));
}

// Every template of the library, those added later too, says in its header what each of its
// macros means, and the program reads it there.
TEST(DescribeMacros, GivesEveryMacroOfEveryLibraryTemplateAText) {
  // The folder is found from the default template's path, so a template put beside it is tested
  // without a change here.
  const std::filesystem::path folder = std::filesystem::path(TARVICK_TEMPLATE_FILE).parent_path();
  std::vector<std::filesystem::path> templates;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    if (entry.path().extension() == ".tpl") templates.push_back(entry.path());
  }
  // A directory iterator gives no fixed order; sorting makes failures appear in the same order on
  // every machine.
  std::sort(templates.begin(), templates.end());
  // The built-in one and the four containers at least.
  ASSERT_GE(templates.size(), 5u) << folder;
  for (const std::filesystem::path& path : templates) {
    SCOPED_TRACE(path.filename().string());
    const std::string bytes = ReadBytes(path.string());
    const TemplateLines lines(bytes);
    VectorMacroTable table;
    const FixedOptions options;
    Generation generation(table, options, testing::FixedDate);
    // Discover has to run before Macros is asked, since it is what finds the macros in these
    // lines.
    generation.Discover(lines);
    // A template in which no macro was found would skip the loop below and pass unnoticed, so it
    // fails here instead.
    ASSERT_FALSE(generation.Macros().empty());
    const std::vector<std::string> texts = DescribeMacros(lines, generation.Macros());
    for (std::size_t i = 0; i < texts.size(); ++i) {
      EXPECT_NE(texts[i], "") << "no description of macro " << generation.Macros()[i];
    }
  }
}

}  // namespace
}  // namespace tarvick
