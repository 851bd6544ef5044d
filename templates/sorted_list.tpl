{+------------------------------------------------------------
 | Unit <!UNITNAME>
 |
 | Version: 1.0  Created: <!DATE>
 | Author : Tarvick Version <!VERSION>
 | Template: sorted_list.tpl
 | Description:
 |   Declares <!LISTCLASSNAME>, a list of <!DATATYPE> that keeps
 |   its items in order: Add inserts an item where it belongs
 |   and returns that index, AddItems adds an open array of
 |   items as Add of each in turn would but with one sort (in
 |   time n log n, where adding them one by one takes time
 |   that grows as the square of their number) and returns
 |   how many it added, Find and IndexOf search by binary
 |   search, Items reads them (read only), Delete and Clear
 |   remove them, and for ... in visits them in index order.
 |   The unit needs only Classes and SysUtils.
 |   Order      : <!COMPARE>
 |   Duplicates : <!DUPLICATES>
 |   Checked with Free Pascal 3.2.2 (modes Delphi, DelphiUnicode
 |   and ObjFPC; i386 and x86_64), range, overflow and complete
 |   Boolean evaluation switched on and off.
 |   The unit switches short-circuit Boolean evaluation and
 |   long strings on for its own code ($B- and $H+): in ObjFPC
 |   mode without $H+ a string item of the unit is still an
 |   AnsiString.
 |
 | Macros:
 |   UNITNAME      the unit's name and file name
 |   LISTCLASSNAME the class's name
 |   DATATYPE      the item type
 |   COMPARE       an Integer expression that compares item A
 |                 with item B: below 0 when A comes first, 0
 |                 when they are equal, above 0 when A comes
 |                 after B. It is written into the sort and the
 |                 search loops, so it costs no call unless it
 |                 makes one:
 |                   Ord(A > B) - Ord(A < B)  ordinals, floats
 |                   CompareChars(A, B)  string or AnsiString,
 |                                       by the values of their
 |                                       Chars, in every mode
 |                   CompareAsciiText(A, B)  the same, but the
 |                                       ASCII letters a..z
 |                                       equal to A..Z; no other
 |                                       letter is folded
 |                   MyCompare(A, B)    a function of yours
 |                 The unit declares CompareChars and
 |                 CompareAsciiText for string and, where string
 |                 is UnicodeString, for AnsiString, so that no
 |                 item is converted. SysUtils' CompareStr and
 |                 CompareText take AnsiString in Free Pascal:
 |                 with a UnicodeString item they would compare
 |                 a lossy conversion.
 |                 Blank with the compare procedure option.
 |   DUPLICATES    what Add does with an item equal to one in
 |                 the list, as a value of Classes.TDuplicates:
 |                 dupAccept inserts it after the equal ones,
 |                 dupIgnore leaves the list as it was and
 |                 returns the index of the first equal item
 |                 (as TStringList.Add does), dupError raises
 |                 EListError. The Duplicates property changes
 |                 it at run time.
 |                 AddItems leaves out, under dupIgnore, each
 |                 item equal to one in the list or to an
 |                 earlier one of its items; under dupError it
 |                 adds none when any item is equal to one in
 |                 the list or to another of its items.
 |   USESCLAUSE    empty, or more units each preceded by a
 |                 comma: , Shapes
 |
 | Options (all three make sense):
 |   Contains and owns Objects (--owns-objects): DATATYPE is a
 |     class; the list frees an item when it is deleted or
 |     cleared and when the list is destroyed; Extract takes an
 |     object out of the list unfreed (as TObjectList.Extract).
 |     An item that Add or AddItems rejects stays the caller's:
 |     AddItems( Items, LeftOut ) hands back the ones it left
 |     out, so that the caller can free them.
 |   Datasize is greater than 4 bytes (--use-pointers): each
 |     item is held as a copy on the heap, so that inserting
 |     and deleting move pointers, not large records.
 |   Generate compare procedure (--compare-proc): the list
 |     compares with a function of the type that its class name
 |     followed by Compare names, given to Create and held by
 |     the Compare property, instead of COMPARE.
 |   The first two exclude each other: the unit stops with an
 |   error when both are set.
 |
 | Sorting: AddItems first sees whether the items are in order
 |   already, or in strictly descending order. Otherwise it
 |   sorts them (held in place) by a sort that may reorder
 |   equal items: a radix sort when items of 4 or 8 bytes
 |   (no objects, and no items that count references where
 |   Free Pascal tells) seem to compare as signed integers,
 |   else a quicksort. Then it
 |   checks the result: the items must be in COMPARE's order,
 |   and any two that compare equal must be the same bytes, so
 |   that no order of them can be told from another. Where the
 |   check fails it sorts them again with a merge sort, which
 |   keeps equal items in their order (and it always does so
 |   with the use-pointers option). The result is always the
 |   one that Add of each item in turn gives, whatever COMPARE
 |   is; equal items that differ (copies of one string, say,
 |   or objects) cost the second sort.
 |
 | Example:
 |   tarvick-cli -D UNITNAME=SortedInts -D USESCLAUSE=
 |     -D DATATYPE=Integer -D LISTCLASSNAME=TSortedIntList
 |     -D "COMPARE=Ord(A > B) - Ord(A < B)"
 |     -D DUPLICATES=dupIgnore --allow-undefined
 |     templates/sorted_list.tpl -o units
 +------------------------------------------------------------}
Unit <!UNITNAME>;
Interface

Uses Classes, SysUtils <!USESCLAUSE>;

<!DEFINES>
{ The switches this unit's code relies on, whatever the project sets:
  short-circuit Boolean evaluation and long strings. }
{$B-} {$H+}

{ for ... in: Free Pascal, and Delphi 2005 and later; define TVK_NOENUMERATOR in the
  project to compile the unit as Delphi 7 does, without it. }
{$IFNDEF TVK_NOENUMERATOR}
  {$IFDEF FPC}
    {$DEFINE TVK_ENUMERATOR}
  {$ELSE}
    {$IF CompilerVersion >= 17.0}
      {$DEFINE TVK_ENUMERATOR}
    {$IFEND}
  {$ENDIF}
{$ENDIF}

{$IFDEF TVK_OWNSOBJECTS}
  {$IFDEF TVK_USEPOINTERS}
    {$MESSAGE ERROR 'A list that owns objects holds references, never heap copies: set either the owns-objects or the use-pointers option, not both.'}
  {$ENDIF}
{$ENDIF}

Type
  {$IFDEF TVK_USECOMPAREPROC}
  { Compares A with B: below 0 when A comes first, 0 when they
    are equal, above 0 when A comes after B. }
  <!LISTCLASSNAME>Compare = Function( Const A, B: <!DATATYPE> ): Integer;
  {$ENDIF}

  { One slot of the list. The item is called B because the
    comparison sees the item of the list under that name. }
  <!LISTCLASSNAME>Slot = Record
    B: <!DATATYPE>;
  End;
  {$IFDEF TVK_USEPOINTERS}
  <!LISTCLASSNAME>SlotPtr = ^<!LISTCLASSNAME>Slot;
  {$ENDIF}
  { Items that AddItems left out. }
  <!LISTCLASSNAME>Items = Array Of <!DATATYPE>;

  <!LISTCLASSNAME> = Class;

  {$IFDEF TVK_ENUMERATOR}
  { Visits the items of a list in index order. }
  <!LISTCLASSNAME>Enumerator = Class
  Private
    FOwner: <!LISTCLASSNAME>;
    FIndex: Integer;
    Function GetCurrent: <!DATATYPE>;
  Public
    Constructor Create( AOwner: <!LISTCLASSNAME> );
    Function MoveNext: Boolean;
    Property Current: <!DATATYPE> Read GetCurrent;
  End;
  {$ENDIF}

  <!LISTCLASSNAME> = Class
  Private
    {$IFDEF TVK_USEPOINTERS}
    FItems: Array Of <!LISTCLASSNAME>SlotPtr;
    {$ELSE}
    FItems: Array Of <!LISTCLASSNAME>Slot;
    {$ENDIF}
    { The items are FItems[ FFirst ] .. FItems[ FFirst + FCount
      - 1 ]; every other slot is cleared. A deletion moves the
      items on the shorter side of the gap, so that room opens
      in front as well as behind. }
    FFirst: Integer;
    FCount: Integer;
    FDuplicates: TDuplicates;
    { Whether two items may be equal: only then must a search
      go on past the first equal item it meets. }
    FEqualItems: Boolean;
    {$IFDEF TVK_USECOMPAREPROC}
    FCompare: <!LISTCLASSNAME>Compare;
    Procedure SetCompare( Value: <!LISTCLASSNAME>Compare );
    {$ENDIF}
    Function  Get( Index: Integer ): <!DATATYPE>;
    Function  GetCapacity: Integer;
    Procedure SetCapacity( Value: Integer );
    Procedure Arrange( NewLength, Lead: Integer );
    Function  Search( Const A: <!DATATYPE>; AfterEqual: Boolean; From: Integer;
                      Out Index: Integer ): Boolean;
    Procedure CheckIndex( Index: Integer );
    Procedure Unlink( Index: Integer );
    Function  Merge( Const Items: Array Of <!DATATYPE>; Collect: Boolean;
                     Out LeftOut: <!LISTCLASSNAME>Items ): Integer;

  Public
    {$IFDEF TVK_USECOMPAREPROC}
    Constructor Create( ACompare: <!LISTCLASSNAME>Compare );
    {$ELSE}
    Constructor Create;
    {$ENDIF}
    Destructor Destroy; override;

    Function  Add( Const Item: <!DATATYPE> ): Integer;
    Function  AddItems( Const Items: Array Of <!DATATYPE> ): Integer; overload;
    Function  AddItems( Const Items: Array Of <!DATATYPE>;
                        Out LeftOut: <!LISTCLASSNAME>Items ): Integer; overload;
    Function  Find( Const Item: <!DATATYPE>; Out Index: Integer ): Boolean;
    Function  IndexOf( Const Item: <!DATATYPE> ): Integer;
    Procedure Delete( Index: Integer );
    {$IFDEF TVK_OWNSOBJECTS}
    Function  Extract( Item: <!DATATYPE> ): <!DATATYPE>;
    {$ENDIF}
    Procedure Clear;
    {$IFDEF TVK_ENUMERATOR}
    Function  GetEnumerator: <!LISTCLASSNAME>Enumerator;
    {$ENDIF}

    Property Count: Integer read FCount;
    Property Capacity: Integer read GetCapacity write SetCapacity;
    Property Duplicates: TDuplicates read FDuplicates write FDuplicates;
    {$IFDEF TVK_USECOMPAREPROC}
    Property Compare: <!LISTCLASSNAME>Compare read FCompare write SetCompare;
    {$ENDIF}
    Property Items[ Index: Integer ]: <!DATATYPE> read Get; default;
  End;

Implementation

Type
  { An item seen under other names: the comparison calls the
    first of two items A, and an item's bytes (with the
    use-pointers option its address) move without counting
    references. }
  <!LISTCLASSNAME>Probe = Record
    A: <!DATATYPE>;
  End;
  <!LISTCLASSNAME>ProbePtr = ^<!LISTCLASSNAME>Probe;
  <!LISTCLASSNAME>SlotRef = ^<!LISTCLASSNAME>Slot;
  {$IFDEF TVK_USEPOINTERS}
  <!LISTCLASSNAME>Raw = Pointer;
  {$ELSE}
  <!LISTCLASSNAME>Raw = Record
    Bytes: Array[ 0 .. SizeOf( <!LISTCLASSNAME>Slot ) - 1 ] Of Byte;
  End;
  {$ENDIF}
  <!LISTCLASSNAME>Raws = Array[ 0 .. MaxInt Div SizeOf( <!LISTCLASSNAME>Raw ) - 1 ] Of <!LISTCLASSNAME>Raw;
  <!LISTCLASSNAME>RawsPtr = ^<!LISTCLASSNAME>Raws;
  <!LISTCLASSNAME>RawArray = Array Of <!LISTCLASSNAME>Raw;

{+------------------------------------------------------------
 | Functions CompareChars and CompareAsciiText
 |
 | Returns    : below 0 when A comes first, 0 when A equals B,
 |              above 0 when A comes after B.
 | Description:
 |   For COMPARE: CompareChars orders strings by the values of
 |   their Chars (a string that begins another comes first);
 |   CompareAsciiText does the same with the letters a..z taken
 |   as A..Z, and folds no other letter. Where string is
 |   UnicodeString there is an AnsiString twin of each, so that
 |   neither item type is converted.
 +------------------------------------------------------------}
Function CompareChars( Const A, B: String ): Integer; overload;
  Const
    Step = SizeOf( Integer ) Div SizeOf( Char );
  Var
    I, N: Integer;
    PA, PB: PChar;
  Begin
    { One string (or two empty ones) equals itself. }
    Result := 0;
    If Pointer( A ) = Pointer( B ) Then
      Exit;
    N := Length( A );
    If Length( B ) < N Then
      N := Length( B );
    PA := PChar( A );
    PB := PChar( B );
    I := 0;
    { Four bytes at a time while they are equal. }
    While I + Step <= N Do Begin
      If PInteger( @PA[ I ] )^ <> PInteger( @PB[ I ] )^ Then
        Break;
      Inc( I, Step );
    End; { While }
    While I < N Do Begin
      If PA[ I ] <> PB[ I ] Then
        Break;
      Inc( I );
    End; { While }
    If I < N Then
      Result := Ord( PA[ I ] ) - Ord( PB[ I ] )
    Else
      Result := Length( A ) - Length( B );
  End; { CompareChars }

Function CompareAsciiText( Const A, B: String ): Integer; overload;
  Var
    I, N, CA, CB: Integer;
    PA, PB: PChar;
  Begin
    { One string (or two empty ones) equals itself. }
    Result := 0;
    If Pointer( A ) = Pointer( B ) Then
      Exit;
    N := Length( A );
    If Length( B ) < N Then
      N := Length( B );
    PA := PChar( A );
    PB := PChar( B );
    For I := 0 To N - 1 Do Begin
      CA := Ord( PA[ I ] );
      CB := Ord( PB[ I ] );
      If ( CA >= Ord( 'a' ) ) And ( CA <= Ord( 'z' ) ) Then
        Dec( CA, 32 );
      If ( CB >= Ord( 'a' ) ) And ( CB <= Ord( 'z' ) ) Then
        Dec( CB, 32 );
      If CA <> CB Then Begin
        Result := CA - CB;
        Exit;
      End; { If }
    End; { For }
    Result := Length( A ) - Length( B );
  End; { CompareAsciiText }

{$IFDEF UNICODE}
Function CompareChars( Const A, B: AnsiString ): Integer; overload;
  Var
    I, N: Integer;
    PA, PB: PAnsiChar;
  Begin
    { One string (or two empty ones) equals itself. }
    Result := 0;
    If Pointer( A ) = Pointer( B ) Then
      Exit;
    N := Length( A );
    If Length( B ) < N Then
      N := Length( B );
    PA := PAnsiChar( A );
    PB := PAnsiChar( B );
    I := 0;
    While I + 4 <= N Do Begin
      If PInteger( @PA[ I ] )^ <> PInteger( @PB[ I ] )^ Then
        Break;
      Inc( I, 4 );
    End; { While }
    While I < N Do Begin
      If PA[ I ] <> PB[ I ] Then
        Break;
      Inc( I );
    End; { While }
    If I < N Then
      Result := Ord( PA[ I ] ) - Ord( PB[ I ] )
    Else
      Result := Length( A ) - Length( B );
  End; { CompareChars }

Function CompareAsciiText( Const A, B: AnsiString ): Integer; overload;
  Var
    I, N, CA, CB: Integer;
    PA, PB: PAnsiChar;
  Begin
    { One string (or two empty ones) equals itself. }
    Result := 0;
    If Pointer( A ) = Pointer( B ) Then
      Exit;
    N := Length( A );
    If Length( B ) < N Then
      N := Length( B );
    PA := PAnsiChar( A );
    PB := PAnsiChar( B );
    For I := 0 To N - 1 Do Begin
      CA := Ord( PA[ I ] );
      CB := Ord( PB[ I ] );
      If ( CA >= Ord( 'a' ) ) And ( CA <= Ord( 'z' ) ) Then
        Dec( CA, 32 );
      If ( CB >= Ord( 'a' ) ) And ( CB <= Ord( 'z' ) ) Then
        Dec( CB, 32 );
      If CA <> CB Then Begin
        Result := CA - CB;
        Exit;
      End; { If }
    End; { For }
    Result := Length( A ) - Length( B );
  End; { CompareAsciiText }
{$ENDIF}

{+------------------------------------------------------------
 | Constructor <!LISTCLASSNAME>.Create
 |
 | Creates an empty list whose duplicates policy is
 | <!DUPLICATES>. With the compare procedure option, ACompare
 | orders the items; a nil ACompare raises EListError.
 +------------------------------------------------------------}
{$IFDEF TVK_USECOMPAREPROC}
Constructor <!LISTCLASSNAME>.Create( ACompare: <!LISTCLASSNAME>Compare );
{$ELSE}
Constructor <!LISTCLASSNAME>.Create;
{$ENDIF}
  Begin
    inherited Create;
    FDuplicates := <!DUPLICATES>;
    {$IFDEF TVK_USECOMPAREPROC}
    SetCompare( ACompare );
    {$ENDIF}
  End; { <!LISTCLASSNAME>.Create }

{+------------------------------------------------------------
 | Destructor <!LISTCLASSNAME>.Destroy
 |
 | Clears the list, which frees the items it owns.
 +------------------------------------------------------------}
Destructor <!LISTCLASSNAME>.Destroy;
  Begin
    Clear;
    inherited Destroy;
  End; { <!LISTCLASSNAME>.Destroy }

{$IFDEF TVK_USECOMPAREPROC}
{+------------------------------------------------------------
 | Procedure <!LISTCLASSNAME>.SetCompare
 |
 | Property   : Compare ( write )
 | Error Conditions:
 |   A nil function, or a list that holds items (whose order
 |   would no longer hold), raises EListError.
 +------------------------------------------------------------}
Procedure <!LISTCLASSNAME>.SetCompare( Value: <!LISTCLASSNAME>Compare );
  Begin
    If Not Assigned( Value ) Then
      Raise EListError.Create( '<!LISTCLASSNAME> needs a compare function' );
    If FCount > 0 Then
      Raise EListError.Create( 'The compare function of a <!LISTCLASSNAME> that holds items cannot change' );
    FCompare := Value;
  End; { <!LISTCLASSNAME>.SetCompare }
{$ENDIF}

{+------------------------------------------------------------
 | Procedure <!LISTCLASSNAME>.CheckIndex
 |
 | Error Conditions:
 |   An index outside 0 .. Count - 1 raises EListError.
 +------------------------------------------------------------}
Procedure <!LISTCLASSNAME>.CheckIndex( Index: Integer );
  Begin
    If ( Index < 0 ) Or ( Index >= FCount ) Then
      Raise EListError.CreateFmt( '<!LISTCLASSNAME> index (%d) out of bounds', [ Index ] );
  End; { <!LISTCLASSNAME>.CheckIndex }

{+------------------------------------------------------------
 | Function <!LISTCLASSNAME>.Search
 |
 | Returns    : whether an item equal to A is in the list.
 | Description:
 |   Binary search among the items from index From on, which
 |   must not come after A. Index is the first position whose
 |   item does not come before A, or, with AfterEqual, the
 |   first position whose item comes after A: where A is
 |   inserted.
 |   Items held in place that neither count references nor
 |   are objects are searched without a branch that the
 |   processor could not predict: each step reads the three
 |   items at the quarters of the span at once and goes on in
 |   the quarter that arithmetic picks. Where a comparison
 |   reads memory that the item points to (strings, objects,
 |   heap copies), a branch lets the processor read ahead on
 |   the side that it guesses, which is faster there. (Delphi
 |   takes every item without the owns-objects or use-pointers
 |   option as one of the first kind.)
 +------------------------------------------------------------}
Function <!LISTCLASSNAME>.Search( Const A: <!DATATYPE>; AfterEqual: Boolean; From: Integer;
                                  Out Index: Integer ): Boolean;
  Var
    Base, N, Half, Quarter, Steps, C, Bias: Integer;
    {$IFDEF FPC}
    Ahead, Last: Integer;
    {$ENDIF}
    Branches: Boolean;
    Slots: <!LISTCLASSNAME>RawsPtr;
  Begin
    Result := False;
    Index := From;
    N := FCount - From;
    If N <= 0 Then
      Exit;
    {$IFDEF FPC}
    Last := N;
    {$ENDIF}
    {$IFDEF TVK_USEPOINTERS}
    Branches := True;
    {$ELSE}
      {$IFDEF TVK_OWNSOBJECTS}
    Branches := True;
      {$ELSE}
        {$IFDEF FPC}
    Branches := IsManagedType( <!DATATYPE> );
        {$ELSE}
    Branches := False;
        {$ENDIF}
      {$ENDIF}
    {$ENDIF}
    { The search steps over an item when C > Bias: when the
      item comes before A, or with AfterEqual when it does not
      come after A. Index lies in Base .. Base + N. }
    Bias := -Ord( AfterEqual );
    Slots := <!LISTCLASSNAME>RawsPtr( @FItems[ FFirst + From ] );
    Base := 0;
    If Branches Then Begin
      While N > 0 Do Begin
        Half := N Shr 1;
        {$IFDEF FPC}
        { The memory that the first pointer of each item that the
          next step may compare points to (a string's characters,
          an object, a heap copy) is fetched while this step
          compares: a prefetch never faults, whatever the
          address. Only in the last dozen steps: the items of the
          first ones, which every search reads, stay in the
          cache. }
        If N < 4096 Then Begin
          Ahead := Base + Half Shr 1;
          Prefetch( PByte( PPointer( @Slots^[ Ahead ] )^ )^ );
          Ahead := Base + Half + 1 + ( N - Half - 1 ) Shr 1;
          If Ahead < Last Then
            Prefetch( PByte( PPointer( @Slots^[ Ahead ] )^ )^ );
        End; { If }
        {$ENDIF}
        {$IFDEF TVK_USEPOINTERS}
        With <!LISTCLASSNAME>SlotRef( Slots^[ Base + Half ] )^ Do
        {$ELSE}
        With <!LISTCLASSNAME>SlotRef( @Slots^[ Base + Half ] )^ Do
        {$ENDIF}
          {$IFDEF TVK_USECOMPAREPROC}
          C := FCompare( A, B );
          {$ELSE}
          C := <!COMPARE>;
          {$ENDIF}
        { While no two items are equal, the first equal item
          found is the only one. }
        If C = 0 Then
          If Not FEqualItems Then Begin
            Index := From + Base + Half + Ord( AfterEqual );
            Result := True;
            Exit;
          End; { If }
        If C > Bias Then Begin
          Base := Base + Half + 1;
          N := N - Half - 1;
        End { If }
        Else
          N := Half;
      End; { While }
    End { If }
    Else Begin
      While N > 3 Do Begin
        Quarter := N Shr 2;
        {$IFDEF TVK_USEPOINTERS}
        With <!LISTCLASSNAME>SlotRef( Slots^[ Base + Quarter ] )^ Do
        {$ELSE}
        With <!LISTCLASSNAME>SlotRef( @Slots^[ Base + Quarter ] )^ Do
        {$ENDIF}
          {$IFDEF TVK_USECOMPAREPROC}
          C := FCompare( A, B );
          {$ELSE}
          C := <!COMPARE>;
          {$ENDIF}
        Steps := Ord( C > Bias );
        {$IFDEF TVK_USEPOINTERS}
        With <!LISTCLASSNAME>SlotRef( Slots^[ Base + 2 * Quarter ] )^ Do
        {$ELSE}
        With <!LISTCLASSNAME>SlotRef( @Slots^[ Base + 2 * Quarter ] )^ Do
        {$ENDIF}
          {$IFDEF TVK_USECOMPAREPROC}
          C := FCompare( A, B );
          {$ELSE}
          C := <!COMPARE>;
          {$ENDIF}
        Inc( Steps, Ord( C > Bias ) );
        {$IFDEF TVK_USEPOINTERS}
        With <!LISTCLASSNAME>SlotRef( Slots^[ Base + 3 * Quarter ] )^ Do
        {$ELSE}
        With <!LISTCLASSNAME>SlotRef( @Slots^[ Base + 3 * Quarter ] )^ Do
        {$ENDIF}
          {$IFDEF TVK_USECOMPAREPROC}
          C := FCompare( A, B );
          {$ELSE}
          C := <!COMPARE>;
          {$ENDIF}
        Inc( Steps, Ord( C > Bias ) );
        Inc( Base, Steps * Quarter );
        Dec( N, 3 * Quarter );
      End; { While }
      While N > 1 Do Begin
        Half := N Shr 1;
        {$IFDEF TVK_USEPOINTERS}
        With <!LISTCLASSNAME>SlotRef( Slots^[ Base + Half ] )^ Do
        {$ELSE}
        With <!LISTCLASSNAME>SlotRef( @Slots^[ Base + Half ] )^ Do
        {$ENDIF}
          {$IFDEF TVK_USECOMPAREPROC}
          C := FCompare( A, B );
          {$ELSE}
          C := <!COMPARE>;
          {$ENDIF}
        Inc( Base, Half And -Ord( C > Bias ) );
        Dec( N, Half );
      End; { While }
      {$IFDEF TVK_USEPOINTERS}
      With <!LISTCLASSNAME>SlotRef( Slots^[ Base ] )^ Do
      {$ELSE}
      With <!LISTCLASSNAME>SlotRef( @Slots^[ Base ] )^ Do
      {$ENDIF}
        {$IFDEF TVK_USECOMPAREPROC}
        C := FCompare( A, B );
        {$ELSE}
        C := <!COMPARE>;
        {$ENDIF}
      If C > Bias Then
        Inc( Base );
    End; { Else }
    Index := From + Base;
    { Whether the item beside Index equals A: the one at Index
      (the first not before A), or with AfterEqual the one
      before it (the last not after A). }
    Dec( Base, Ord( AfterEqual ) );
    If ( Base < 0 ) Or ( From + Base = FCount ) Then
      Exit;
    {$IFDEF TVK_USEPOINTERS}
    With <!LISTCLASSNAME>SlotRef( Slots^[ Base ] )^ Do
    {$ELSE}
    With <!LISTCLASSNAME>SlotRef( @Slots^[ Base ] )^ Do
    {$ENDIF}
      {$IFDEF TVK_USECOMPAREPROC}
      C := FCompare( A, B );
      {$ELSE}
      C := <!COMPARE>;
      {$ENDIF}
    Result := C = 0;
  End; { <!LISTCLASSNAME>.Search }

{+------------------------------------------------------------
 | Function <!LISTCLASSNAME>.Add
 |
 | Parameters :
 |   Item: the item to add; with the use-pointers option a
 |         copy of it is stored.
 | Returns    : the index at which the item was inserted, or,
 |              when the policy dupIgnore rejected it, the index
 |              of the first item equal to it.
 | Error Conditions:
 |   An item equal to one in the list raises EListError under
 |   the policy dupError; the list is unchanged.
 +------------------------------------------------------------}
Function <!LISTCLASSNAME>.Add( Const Item: <!DATATYPE> ): Integer;
  Var
    Index, NewLength, Lead, C: Integer;
    ToFront: Boolean;
    {$IFDEF TVK_USEPOINTERS}
    Slot: <!LISTCLASSNAME>SlotPtr;
    {$ENDIF}
  Begin
    { An item that comes after the last one, as items added in
      order do, needs no search. }
    C := -1;
    If FCount > 0 Then
      {$IFDEF TVK_USEPOINTERS}
      With <!LISTCLASSNAME>ProbePtr( @Item )^, FItems[ FFirst + FCount - 1 ]^ Do
      {$ELSE}
      With <!LISTCLASSNAME>ProbePtr( @Item )^, FItems[ FFirst + FCount - 1 ] Do
      {$ENDIF}
        {$IFDEF TVK_USECOMPAREPROC}
        C := FCompare( A, B );
        {$ELSE}
        C := <!COMPARE>;
        {$ENDIF}
    If ( C > 0 ) Or ( ( C = 0 ) And ( FDuplicates = dupAccept ) ) Then Begin
      Index := FCount;
      If C = 0 Then
        FEqualItems := True;
    End { If }
    Else If Search( Item, FDuplicates = dupAccept, 0, Index ) Then Begin
      If FDuplicates = dupError Then
        Raise EListError.Create( 'Duplicate item: this <!LISTCLASSNAME> does not accept duplicates' );
      If FDuplicates = dupIgnore Then Begin
        Result := Index;
        Exit;
      End; { If }
      FEqualItems := True;
    End; { If }
    { The items before the new one move to the front when there
      is room there and they are fewer than the ones after it;
      otherwise the ones after it move back. Where no room is
      left behind, the items move (into a larger array unless
      more than a quarter of their number is free in front):
      to the start for an item added at the end, so that items
      added in order find all the room behind them, otherwise
      to the middle, so that either side has room. }
    ToFront := ( FFirst > 0 ) And ( Index < FCount Div 2 );
    If Not ToFront And ( FFirst + FCount = Length( FItems ) ) Then Begin
      If FFirst > FCount Div 4 Then
        NewLength := Length( FItems )
      Else
        NewLength := 2 * FCount + 4;
      If Index = FCount Then
        Lead := 0
      Else
        Lead := ( NewLength - FCount ) Div 2;
      Arrange( NewLength, Lead );
      ToFront := ( FFirst > 0 ) And ( Index < FCount Div 2 );
    End; { If }
    {$IFDEF TVK_USEPOINTERS}
    New( Slot );
    Slot^.B := Item;
    {$ENDIF}
    { The slots move as bytes: the one left behind is cleared
      without finalizing what it shared with its neighbour. }
    If ToFront Then Begin
      Dec( FFirst );
      If Index > 0 Then
        Move( FItems[ FFirst + 1 ], FItems[ FFirst ], Index * SizeOf( FItems[ 0 ] ) );
    End
    Else If Index < FCount Then
      Move( FItems[ FFirst + Index ], FItems[ FFirst + Index + 1 ], ( FCount - Index ) * SizeOf( FItems[ 0 ] ) );
    FillChar( FItems[ FFirst + Index ], SizeOf( FItems[ 0 ] ), 0 );
    {$IFDEF TVK_USEPOINTERS}
    FItems[ FFirst + Index ] := Slot;
    {$ELSE}
    FItems[ FFirst + Index ].B := Item;
    {$ENDIF}
    Inc( FCount );
    Result := Index;
  End; { <!LISTCLASSNAME>.Add }
{+------------------------------------------------------------
 | Function <!LISTCLASSNAME>.AddItems
 |
 | Parameters :
 |   Items: the items to add; with the use-pointers option
 |          copies of them are stored.
 |   LeftOut: the items that were not added (under dupIgnore
 |          the ones equal to an item of the list or to an
 |          earlier one of Items), in COMPARE's order, equal
 |          ones as given; nil when every item was added or
 |          AddItems raised. With the
 |          owns-objects option these objects stay the
 |          caller's, who frees them.
 | Returns    : the number of items added.
 | Description:
 |   Leaves the list as Add of each item in turn would, in
 |   time that grows as n log n: the items are sorted once
 |   (see Sorting in the header) and merged with the list.
 |   Under dupIgnore an item equal to one in the list or to
 |   an earlier one of Items is left out (an object left out
 |   stays the caller's, as with Add).
 | Error Conditions:
 |   Under dupError, an item equal to one in the list or to
 |   another one of Items raises EListError, and none is
 |   added. An exception of the comparison adds none either.
 +------------------------------------------------------------}
Function <!LISTCLASSNAME>.AddItems( Const Items: Array Of <!DATATYPE> ): Integer;
  Var
    LeftOut: <!LISTCLASSNAME>Items;
  Begin
    Result := Merge( Items, False, LeftOut );
  End; { <!LISTCLASSNAME>.AddItems }

Function <!LISTCLASSNAME>.AddItems( Const Items: Array Of <!DATATYPE>;
                                    Out LeftOut: <!LISTCLASSNAME>Items ): Integer;
  Begin
    Result := Merge( Items, True, LeftOut );
  End; { <!LISTCLASSNAME>.AddItems }

{+------------------------------------------------------------
 | Function <!LISTCLASSNAME>.Merge
 |
 | Does the work of AddItems; LeftOut is filled when Collect
 | is set.
 +------------------------------------------------------------}
Function <!LISTCLASSNAME>.Merge( Const Items: Array Of <!DATATYPE>; Collect: Boolean;
                                 Out LeftOut: <!LISTCLASSNAME>Items ): Integer;
  Const
    RunLength = 16;
    {$IFNDEF TVK_USEPOINTERS}
    { The quicksort sorts parts up to SmallPart items by
      insertion, and takes the median of nine items as the pivot
      of parts above LargePart items. The radix sort is tried
      from RadixLeast items on. }
    SmallPart = 24;
    LargePart = 128;
    RadixLeast = 512;
    { How many places ahead a partition fetches memory. }
    Distance = 8;
    {$ENDIF}

  { Orders Target[ Lo ] .. Target[ Hi - 1 ], keeping equal
    items in their order, where Source holds the same items:
    a merge sort that sorts each half (into Source) before it
    merges them (into Target), so that the items of the
    smaller parts stay in the cache; parts of a few items are
    sorted by insertion. }
  Procedure SortRange( Source, Target: <!LISTCLASSNAME>RawsPtr; Lo, Hi: Integer );
    Var
      Mid, L, R, W, C, Right: Integer;
      Held: <!LISTCLASSNAME>Raw;
    Begin
      If Hi - Lo <= RunLength Then Begin
        For R := Lo + 1 To Hi - 1 Do Begin
          { W becomes the first place whose item comes after
            item R, among the sorted ones before it. }
          W := R;
          Repeat
            {$IFDEF TVK_USEPOINTERS}
            With <!LISTCLASSNAME>ProbePtr( Target^[ R ] )^, <!LISTCLASSNAME>SlotRef( Target^[ W - 1 ] )^ Do
            {$ELSE}
            With <!LISTCLASSNAME>ProbePtr( @Target^[ R ] )^, <!LISTCLASSNAME>SlotRef( @Target^[ W - 1 ] )^ Do
            {$ENDIF}
              {$IFDEF TVK_USECOMPAREPROC}
              C := FCompare( A, B );
              {$ELSE}
              C := <!COMPARE>;
              {$ENDIF}
            If C >= 0 Then
              Break;
            Dec( W );
          Until W = Lo;
          If W < R Then Begin
            Held := Target^[ R ];
            For L := R Downto W + 1 Do
              Target^[ L ] := Target^[ L - 1 ];
            Target^[ W ] := Held;
          End; { If }
        End; { For }
        Exit;
      End; { If }
      Mid := Lo + ( Hi - Lo ) Div 2;
      SortRange( Target, Source, Lo, Mid );
      SortRange( Target, Source, Mid, Hi );
      { Two halves already in order are copied as they are. }
      {$IFDEF TVK_USEPOINTERS}
      With <!LISTCLASSNAME>ProbePtr( Source^[ Mid - 1 ] )^, <!LISTCLASSNAME>SlotRef( Source^[ Mid ] )^ Do
      {$ELSE}
      With <!LISTCLASSNAME>ProbePtr( @Source^[ Mid - 1 ] )^, <!LISTCLASSNAME>SlotRef( @Source^[ Mid ] )^ Do
      {$ENDIF}
        {$IFDEF TVK_USECOMPAREPROC}
        C := FCompare( A, B );
        {$ELSE}
        C := <!COMPARE>;
        {$ENDIF}
      If C <= 0 Then Begin
        Move( Source^[ Lo ], Target^[ Lo ], ( Hi - Lo ) * SizeOf( <!LISTCLASSNAME>Raw ) );
        Exit;
      End; { If }
      L := Lo;
      R := Mid;
      W := Lo;
      { The item taken is chosen by arithmetic, not by a branch
        that the processor could not predict: Right is 1 when
        the right one comes first. }
      Repeat
        {$IFDEF TVK_USEPOINTERS}
        With <!LISTCLASSNAME>ProbePtr( Source^[ L ] )^, <!LISTCLASSNAME>SlotRef( Source^[ R ] )^ Do
        {$ELSE}
        With <!LISTCLASSNAME>ProbePtr( @Source^[ L ] )^, <!LISTCLASSNAME>SlotRef( @Source^[ R ] )^ Do
        {$ENDIF}
          {$IFDEF TVK_USECOMPAREPROC}
          C := FCompare( A, B );
          {$ELSE}
          C := <!COMPARE>;
          {$ENDIF}
        Right := Ord( C > 0 );
        Target^[ W ] := Source^[ L + Right * ( R - L ) ];
        Inc( R, Right );
        Inc( L, 1 - Right );
        Inc( W );
      Until ( L = Mid ) Or ( R = Hi );
      If L < Mid Then
        Move( Source^[ L ], Target^[ W ], ( Mid - L ) * SizeOf( <!LISTCLASSNAME>Raw ) )
      Else
        Move( Source^[ R ], Target^[ W ], ( Hi - R ) * SizeOf( <!LISTCLASSNAME>Raw ) );
    End; { SortRange }

  { Orders S[ 0 ] .. S[ N - 1 ] by the merge sort, which keeps
    equal items in their order. }
  Procedure StableSort( S: <!LISTCLASSNAME>RawsPtr; N: Integer );
    Var
      Spare: <!LISTCLASSNAME>RawArray;
    Begin
      If N > RunLength Then Begin
        Spare := Nil;
        SetLength( Spare, N );
        Move( S^[ 0 ], Spare[ 0 ], N * SizeOf( <!LISTCLASSNAME>Raw ) );
        SortRange( <!LISTCLASSNAME>RawsPtr( @Spare[ 0 ] ), S, 0, N );
      End { If }
      Else
        SortRange( S, S, 0, N );
    End; { StableSort }

  {$IFNDEF TVK_USEPOINTERS}
  { The comparison of item I with item J of S, for the steps
    that run a few times for each part. }
  Function CompareAt( S: <!LISTCLASSNAME>RawsPtr; I, J: Integer ): Integer;
    Var
      C: Integer;
    Begin
      With <!LISTCLASSNAME>ProbePtr( @S^[ I ] )^, <!LISTCLASSNAME>SlotRef( @S^[ J ] )^ Do
        {$IFDEF TVK_USECOMPAREPROC}
        C := FCompare( A, B );
        {$ELSE}
        C := <!COMPARE>;
        {$ENDIF}
      Result := C;
    End; { CompareAt }

  Procedure Swap( S: <!LISTCLASSNAME>RawsPtr; I, J: Integer );
    Var
      Held: <!LISTCLASSNAME>Raw;
    Begin
      Held := S^[ I ];
      S^[ I ] := S^[ J ];
      S^[ J ] := Held;
    End; { Swap }

  { Orders items I, J and K of S. }
  Procedure Sort3( S: <!LISTCLASSNAME>RawsPtr; I, J, K: Integer );
    Begin
      If CompareAt( S, J, I ) < 0 Then
        Swap( S, I, J );
      If CompareAt( S, K, J ) < 0 Then Begin
        Swap( S, J, K );
        If CompareAt( S, J, I ) < 0 Then
          Swap( S, I, J );
      End; { If }
    End; { Sort3 }

  { Orders S[ Lo ] .. S[ Hi - 1 ] by insertion. With Limit 0
    or more it gives up (returns False) once more than Limit
    moves were made, leaving the items in some order. }
  Function InsertionSort( S: <!LISTCLASSNAME>RawsPtr; Lo, Hi, Limit: Integer ): Boolean;
    Var
      I, J, C, Moved: Integer;
      Held: <!LISTCLASSNAME>Raw;
    Begin
      Result := False;
      Moved := 0;
      For I := Lo + 1 To Hi - 1 Do Begin
        J := I;
        Held := S^[ I ];
        While J > Lo Do Begin
          With <!LISTCLASSNAME>ProbePtr( @Held )^, <!LISTCLASSNAME>SlotRef( @S^[ J - 1 ] )^ Do
            {$IFDEF TVK_USECOMPAREPROC}
            C := FCompare( A, B );
            {$ELSE}
            C := <!COMPARE>;
            {$ENDIF}
          If C >= 0 Then
            Break;
          S^[ J ] := S^[ J - 1 ];
          Dec( J );
        End; { While }
        If J < I Then Begin
          S^[ J ] := Held;
          Inc( Moved, I - J );
          If ( Limit >= 0 ) And ( Moved > Limit ) Then
            Exit;
        End; { If }
      End; { For }
      Result := True;
    End; { InsertionSort }

  { Splits S[ Lo ] .. S[ Hi - 1 ] around the pivot S[ Lo ]: the
    items before its new place (the result) come before it,
    the ones after it do not. Already tells whether no item
    had to move. Every scan is bounded by the part, so that
    even a comparison that is no order stays inside it. }
  Function PartitionRight( S: <!LISTCLASSNAME>RawsPtr; Lo, Hi: Integer; Follow: Boolean;
                           Out Already: Boolean ): Integer;
    Var
      First, Last, C: Integer;
      Pivot, Held: <!LISTCLASSNAME>Raw;
    Begin
      Pivot := S^[ Lo ];
      First := Lo + 1;
      While First < Hi Do Begin
        {$IFDEF FPC}
        If Follow And ( First + Distance < Hi ) Then
          Prefetch( PByte( PPointer( @S^[ First + Distance ] )^ )^ );
        {$ENDIF}
        With <!LISTCLASSNAME>ProbePtr( @S^[ First ] )^, <!LISTCLASSNAME>SlotRef( @Pivot )^ Do
          {$IFDEF TVK_USECOMPAREPROC}
          C := FCompare( A, B );
          {$ELSE}
          C := <!COMPARE>;
          {$ENDIF}
        If C >= 0 Then
          Break;
        Inc( First );
      End; { While }
      Last := Hi - 1;
      While Last >= First Do Begin
        {$IFDEF FPC}
        If Follow And ( Last - Distance > Lo ) Then
          Prefetch( PByte( PPointer( @S^[ Last - Distance ] )^ )^ );
        {$ENDIF}
        With <!LISTCLASSNAME>ProbePtr( @S^[ Last ] )^, <!LISTCLASSNAME>SlotRef( @Pivot )^ Do
          {$IFDEF TVK_USECOMPAREPROC}
          C := FCompare( A, B );
          {$ELSE}
          C := <!COMPARE>;
          {$ENDIF}
        If C < 0 Then
          Break;
        Dec( Last );
      End; { While }
      Already := First >= Last;
      While First < Last Do Begin
        Held := S^[ First ];
        S^[ First ] := S^[ Last ];
        S^[ Last ] := Held;
        Inc( First );
        While First < Last Do Begin
          {$IFDEF FPC}
          If Follow And ( First + Distance < Hi ) Then
            Prefetch( PByte( PPointer( @S^[ First + Distance ] )^ )^ );
          {$ENDIF}
          With <!LISTCLASSNAME>ProbePtr( @S^[ First ] )^, <!LISTCLASSNAME>SlotRef( @Pivot )^ Do
            {$IFDEF TVK_USECOMPAREPROC}
            C := FCompare( A, B );
            {$ELSE}
            C := <!COMPARE>;
            {$ENDIF}
          If C >= 0 Then
            Break;
          Inc( First );
        End; { While }
        Dec( Last );
        While Last >= First Do Begin
          {$IFDEF FPC}
          If Follow And ( Last - Distance > Lo ) Then
            Prefetch( PByte( PPointer( @S^[ Last - Distance ] )^ )^ );
          {$ENDIF}
        {$IFDEF FPC}
        If Follow And ( Last - Distance > Lo ) Then
          Prefetch( PByte( PPointer( @S^[ Last - Distance ] )^ )^ );
        {$ENDIF}
          With <!LISTCLASSNAME>ProbePtr( @S^[ Last ] )^, <!LISTCLASSNAME>SlotRef( @Pivot )^ Do
            {$IFDEF TVK_USECOMPAREPROC}
            C := FCompare( A, B );
            {$ELSE}
            C := <!COMPARE>;
            {$ENDIF}
          If C < 0 Then
            Break;
          Dec( Last );
        End; { While }
      End; { While }
      Result := First - 1;
      S^[ Lo ] := S^[ Result ];
      S^[ Result ] := Pivot;
    End; { PartitionRight }

  { Splits S[ Lo ] .. S[ Hi - 1 ] around the pivot S[ Lo ] with
    the items equal to it on its left: where the pivot equals
    the item before the part, the items on its left are all
    equal to it and in place. }
  Function PartitionLeft( S: <!LISTCLASSNAME>RawsPtr; Lo, Hi: Integer; Follow: Boolean ): Integer;
    Var
      First, Last, C: Integer;
      Pivot, Held: <!LISTCLASSNAME>Raw;
    Begin
      Pivot := S^[ Lo ];
      Last := Hi - 1;
      While Last > Lo Do Begin
        {$IFDEF FPC}
        If Follow And ( Last - Distance > Lo ) Then
          Prefetch( PByte( PPointer( @S^[ Last - Distance ] )^ )^ );
        {$ENDIF}
        With <!LISTCLASSNAME>ProbePtr( @Pivot )^, <!LISTCLASSNAME>SlotRef( @S^[ Last ] )^ Do
          {$IFDEF TVK_USECOMPAREPROC}
          C := FCompare( A, B );
          {$ELSE}
          C := <!COMPARE>;
          {$ENDIF}
        If C >= 0 Then
          Break;
        Dec( Last );
      End; { While }
      First := Lo + 1;
      While First <= Last Do Begin
        {$IFDEF FPC}
        If Follow And ( First + Distance < Hi ) Then
          Prefetch( PByte( PPointer( @S^[ First + Distance ] )^ )^ );
        {$ENDIF}
        With <!LISTCLASSNAME>ProbePtr( @Pivot )^, <!LISTCLASSNAME>SlotRef( @S^[ First ] )^ Do
          {$IFDEF TVK_USECOMPAREPROC}
          C := FCompare( A, B );
          {$ELSE}
          C := <!COMPARE>;
          {$ENDIF}
        If C < 0 Then
          Break;
        Inc( First );
      End; { While }
      While First < Last Do Begin
        Held := S^[ First ];
        S^[ First ] := S^[ Last ];
        S^[ Last ] := Held;
        Dec( Last );
        While Last > Lo Do Begin
          {$IFDEF FPC}
          If Follow And ( Last - Distance > Lo ) Then
            Prefetch( PByte( PPointer( @S^[ Last - Distance ] )^ )^ );
          {$ENDIF}
        {$IFDEF FPC}
        If Follow And ( Last - Distance > Lo ) Then
          Prefetch( PByte( PPointer( @S^[ Last - Distance ] )^ )^ );
        {$ENDIF}
          With <!LISTCLASSNAME>ProbePtr( @Pivot )^, <!LISTCLASSNAME>SlotRef( @S^[ Last ] )^ Do
            {$IFDEF TVK_USECOMPAREPROC}
            C := FCompare( A, B );
            {$ELSE}
            C := <!COMPARE>;
            {$ENDIF}
          If C >= 0 Then
            Break;
          Dec( Last );
        End; { While }
        Inc( First );
        While First <= Last Do Begin
          {$IFDEF FPC}
          If Follow And ( First + Distance < Hi ) Then
            Prefetch( PByte( PPointer( @S^[ First + Distance ] )^ )^ );
          {$ENDIF}
        {$IFDEF FPC}
        If Follow And ( First + Distance < Hi ) Then
          Prefetch( PByte( PPointer( @S^[ First + Distance ] )^ )^ );
        {$ENDIF}
          With <!LISTCLASSNAME>ProbePtr( @Pivot )^, <!LISTCLASSNAME>SlotRef( @S^[ First ] )^ Do
            {$IFDEF TVK_USECOMPAREPROC}
            C := FCompare( A, B );
            {$ELSE}
            C := <!COMPARE>;
            {$ENDIF}
          If C < 0 Then
            Break;
          Inc( First );
        End; { While }
      End; { While }
      Result := Last;
      S^[ Lo ] := S^[ Result ];
      S^[ Result ] := Pivot;
    End; { PartitionLeft }

  { Orders S[ Lo ] .. S[ Hi - 1 ], equal items in any order: a
    quicksort that defeats the patterns that slow a plain one.
    Unless Leftmost, S[ Lo - 1 ] does not come after any item
    of the part. After BadAllowed lopsided splits the part is
    merge sorted, so that no input takes quadratic time. }
  Procedure QuickSort( S: <!LISTCLASSNAME>RawsPtr; Lo, Hi: Integer; Leftmost, Follow: Boolean;
                       BadAllowed: Integer );
    Var
      Size, Mid, Pivot, Left, Right: Integer;
      Already: Boolean;
    Begin
      While Hi - Lo > SmallPart Do Begin
        Size := Hi - Lo;
        Mid := Lo + Size Div 2;
        If Size > LargePart Then Begin
          Sort3( S, Lo, Mid, Hi - 1 );
          Sort3( S, Lo + 1, Mid - 1, Hi - 2 );
          Sort3( S, Lo + 2, Mid + 1, Hi - 3 );
          Sort3( S, Mid - 1, Mid, Mid + 1 );
          Swap( S, Lo, Mid );
        End { If }
        Else
          Sort3( S, Mid, Lo, Hi - 1 );
        If Not Leftmost Then
          If CompareAt( S, Lo - 1, Lo ) >= 0 Then Begin
            Lo := PartitionLeft( S, Lo, Hi, Follow ) + 1;
            Continue;
          End; { If }
        Pivot := PartitionRight( S, Lo, Hi, Follow, Already );
        Left := Pivot - Lo;
        Right := Hi - Pivot - 1;
        If ( Left < Size Div 8 ) Or ( Right < Size Div 8 ) Then Begin
          Dec( BadAllowed );
          If BadAllowed <= 0 Then Begin
            StableSort( <!LISTCLASSNAME>RawsPtr( @S^[ Lo ] ), Size );
            Exit;
          End; { If }
          { Some items change places, so that the next pivots
            are other ones. }
          If Left >= SmallPart Then Begin
            Swap( S, Lo, Lo + Left Div 4 );
            Swap( S, Pivot - 1, Pivot - Left Div 4 );
          End; { If }
          If Right >= SmallPart Then Begin
            Swap( S, Pivot + 1, Pivot + 1 + Right Div 4 );
            Swap( S, Hi - 1, Hi - Right Div 4 );
          End; { If }
        End { If }
        Else If Already Then
          { Nothing moved: the parts may be in order already. }
          If InsertionSort( S, Lo, Pivot, 8 ) Then
            If InsertionSort( S, Pivot + 1, Hi, 8 ) Then
              Exit;
        { The smaller part by recursion, the larger one here. }
        If Left < Right Then Begin
          QuickSort( S, Lo, Pivot, Leftmost, Follow, BadAllowed );
          Lo := Pivot + 1;
          Leftmost := False;
        End { If }
        Else Begin
          QuickSort( S, Pivot + 1, Hi, False, Follow, BadAllowed );
          Hi := Pivot;
        End; { Else }
      End; { While }
      InsertionSort( S, Lo, Hi, -1 );
    End; { QuickSort }

  { Whether 17 items spread over S[ 0 ] .. S[ N - 1 ] compare as
    their bytes do when read as signed little-endian integers:
    only a guess whether the radix sort gives COMPARE's order,
    which the check after it decides. }
  Function LikeIntegers( S: <!LISTCLASSNAME>RawsPtr; N: Integer ): Boolean;
    Var
      K, I, J, Step, C, D, Digit, Top, X, Y: Integer;
    Begin
      Result := False;
      Top := SizeOf( <!LISTCLASSNAME>Raw ) - 1;
      Step := ( N - 1 ) Div 16;
      I := 0;
      For K := 1 To 16 Do Begin
        J := I + Step;
        C := CompareAt( S, I, J );
        D := 0;
        Digit := Top;
        While Digit >= 0 Do Begin
          X := S^[ I ].Bytes[ Digit ];
          Y := S^[ J ].Bytes[ Digit ];
          If Digit = Top Then Begin
            X := X Xor $80;
            Y := Y Xor $80;
          End; { If }
          D := Ord( X > Y ) - Ord( X < Y );
          If D <> 0 Then
            Break;
          Dec( Digit );
        End; { While }
        If D <> Ord( C > 0 ) - Ord( C < 0 ) Then
          Exit;
        I := J;
      End; { For }
      Result := True;
    End; { LikeIntegers }

  { Orders S[ 0 ] .. S[ N - 1 ] as signed little-endian integers
    of 4 or 8 bytes, a byte at a time from the lowest, moving
    them between S and Room. Returns whether they end in Room. }
  Function RadixSort( S, Room: <!LISTCLASSNAME>RawsPtr; N: Integer ): Boolean;
    Var
      Counts: Array[ 0 .. 7, 0 .. 255 ] Of Integer;
      Digit, Top, I, Rank, Bucket, Sum, Count, Flip: Integer;
      Source, Target, Other: <!LISTCLASSNAME>RawsPtr;
    Begin
      Result := False;
      Top := SizeOf( <!LISTCLASSNAME>Raw ) - 1;
      For Digit := 0 To Top Do
        For Rank := 0 To 255 Do
          Counts[ Digit, Rank ] := 0;
      For I := 0 To N - 1 Do
        For Digit := 0 To Top Do
          Inc( Counts[ Digit, S^[ I ].Bytes[ Digit ] ] );
      Source := S;
      Target := Room;
      For Digit := 0 To Top Do Begin
        { A byte that all items share moves none. }
        If Counts[ Digit, Source^[ 0 ].Bytes[ Digit ] ] = N Then
          Continue;
        { The highest byte holds the sign: $80 .. $FF first. }
        Flip := 0;
        If Digit = Top Then
          Flip := $80;
        Sum := 0;
        For Rank := 0 To 255 Do Begin
          Bucket := Rank Xor Flip;
          Count := Counts[ Digit, Bucket ];
          Counts[ Digit, Bucket ] := Sum;
          Inc( Sum, Count );
        End; { For }
        For I := 0 To N - 1 Do Begin
          Bucket := Source^[ I ].Bytes[ Digit ];
          Target^[ Counts[ Digit, Bucket ] ] := Source^[ I ];
          Inc( Counts[ Digit, Bucket ] );
        End; { For }
        Other := Source;
        Source := Target;
        Target := Other;
        Result := Not Result;
      End; { For }
    End; { RadixSort }

  { 0 when S[ 0 ] .. S[ N - 1 ] are in order and any two
    neighbours that compare equal are the same bytes; 1 when
    they are in order but two equal neighbours differ; 2 when
    they are not in order. Equal tells whether two neighbours
    compare equal (where the result is not 2). }
  Function Check( S: <!LISTCLASSNAME>RawsPtr; N: Integer; Out Equal: Boolean ): Integer;
    Var
      I, C, Width: Integer;
      Same: Boolean;
    Begin
      Result := 0;
      Equal := False;
      Width := SizeOf( <!DATATYPE> );
      For I := 1 To N - 1 Do Begin
        With <!LISTCLASSNAME>ProbePtr( @S^[ I - 1 ] )^, <!LISTCLASSNAME>SlotRef( @S^[ I ] )^ Do
          {$IFDEF TVK_USECOMPAREPROC}
          C := FCompare( A, B );
          {$ELSE}
          C := <!COMPARE>;
          {$ENDIF}
        If C > 0 Then Begin
          Result := 2;
          Exit;
        End; { If }
        If C = 0 Then
          Equal := True;
        If ( C = 0 ) And ( Result = 0 ) Then Begin
          Case Width Of
            4: Same := PInteger( @S^[ I - 1 ] )^ = PInteger( @S^[ I ] )^;
            8: Same := PInt64( @S^[ I - 1 ] )^ = PInt64( @S^[ I ] )^;
          Else
            Same := CompareMem( @S^[ I - 1 ], @S^[ I ], Width );
          End; { Case }
          If Not Same Then
            Result := 1;
        End; { If }
      End; { For }
    End; { Check }

  { Whether each of S[ 0 ] .. S[ N - 1 ] comes after the next. }
  Function Descending( S: <!LISTCLASSNAME>RawsPtr; N: Integer ): Boolean;
    Var
      I, C: Integer;
    Begin
      Result := False;
      For I := 1 To N - 1 Do Begin
        With <!LISTCLASSNAME>ProbePtr( @S^[ I - 1 ] )^, <!LISTCLASSNAME>SlotRef( @S^[ I ] )^ Do
          {$IFDEF TVK_USECOMPAREPROC}
          C := FCompare( A, B );
          {$ELSE}
          C := <!COMPARE>;
          {$ENDIF}
        If C <= 0 Then
          Exit;
      End; { For }
      Result := True;
    End; { Descending }
  {$ENDIF}

  Var
    { The items as bytes, or with the use-pointers option as
      their addresses: sorting them counts no references and
      the list owns none of them until they are in it. }
    Sorted: <!LISTCLASSNAME>RawArray;
    { The place in the list of each sorted item, or -1 for
      one left out. }
    Places: Array Of Integer;
    Total, I, J, From, Stay, Room, Run, C: Integer;
    Equal, AnyEqual: Boolean;
    {$IFDEF TVK_USEPOINTERS}
    Slot: <!LISTCLASSNAME>SlotPtr;
    {$ELSE}
    Spare: <!LISTCLASSNAME>RawArray;
    S: <!LISTCLASSNAME>RawsPtr;
    Width, Order, BadAllowed: Integer;
    Radix: Boolean;
    {$ENDIF}
  Begin
    Result := 0;
    LeftOut := Nil;
    Total := Length( Items );
    If Total = 0 Then
      Exit;
    Sorted := Nil;
    SetLength( Sorted, Total );
    {$IFDEF TVK_USEPOINTERS}
    AnyEqual := False;
    For I := 0 To Total - 1 Do
      Sorted[ I ] := @Items[ I ];
    StableSort( <!LISTCLASSNAME>RawsPtr( @Sorted[ 0 ] ), Total );
    {$ELSE}
    { Each item into a slot: a slot may be larger than an item,
      whose size need not be a multiple of its alignment. The
      bytes beyond the item stay 0. }
    Width := SizeOf( <!DATATYPE> );
    If Width = SizeOf( <!LISTCLASSNAME>Raw ) Then
      Move( Items[ 0 ], Sorted[ 0 ], Total * Width )
    Else
      For I := 0 To Total - 1 Do
        Move( Items[ I ], Sorted[ I ], Width );
    S := <!LISTCLASSNAME>RawsPtr( @Sorted[ 0 ] );
    { Items in order, equal ones as given, need no sort; items
      in strictly descending order are reversed. }
    If Check( S, Total, AnyEqual ) = 2 Then Begin
      If Descending( S, Total ) Then Begin
        AnyEqual := False;
        For I := 0 To Total Div 2 - 1 Do
          Swap( S, I, Total - 1 - I );
      End { If }
      Else Begin
        Order := 2;
        { Not for objects, nor for the items that count
          references where Free Pascal tells them: the radix sort
          would order them by their addresses. }
        {$IFDEF TVK_OWNSOBJECTS}
        Radix := False;
        {$ELSE}
          {$IFDEF FPC}
        Radix := Not IsManagedType( <!DATATYPE> );
          {$ELSE}
        Radix := True;
          {$ENDIF}
        {$ENDIF}
        If Radix And ( Total >= RadixLeast ) And ( Width = SizeOf( <!LISTCLASSNAME>Raw ) ) And ( ( Width = 4 ) Or ( Width = 8 ) ) Then
          If LikeIntegers( S, Total ) Then Begin
            Spare := Nil;
            SetLength( Spare, Total );
            If RadixSort( S, <!LISTCLASSNAME>RawsPtr( @Spare[ 0 ] ), Total ) Then
              Sorted := Spare;
            Spare := Nil;
            S := <!LISTCLASSNAME>RawsPtr( @Sorted[ 0 ] );
            Order := Check( S, Total, AnyEqual );
          End; { If }
        If Order = 2 Then Begin
          BadAllowed := 0;
          I := Total;
          While I > 0 Do Begin
            Inc( BadAllowed );
            I := I Shr 1;
          End; { While }
          { Items that count references or are objects point to
            what the comparison reads. }
          QuickSort( S, 0, Total, True, Not Radix, BadAllowed );
          Order := Check( S, Total, AnyEqual );
          { A comparison that is no order: equal items may hide. }
          If Order = 2 Then
            AnyEqual := True;
        End; { If }
        { Two items that compare equal but differ: their order
          matters, and only the merge sort keeps it. }
        If Order <> 0 Then Begin
          If Width = SizeOf( <!LISTCLASSNAME>Raw ) Then
            Move( Items[ 0 ], Sorted[ 0 ], Total * Width )
          Else
            For I := 0 To Total - 1 Do
              Move( Items[ I ], Sorted[ I ], Width );
          StableSort( S, Total );
        End; { If }
      End; { Else }
    End; { If }
    {$ENDIF}
    Places := Nil;
    SetLength( Places, Total );
    From := 0;
    For I := 0 To Total - 1 Do Begin
      Equal := False;
      { Under dupAccept an item equal to the one before it is
        simply added after it: the check of the sort told
        whether there is one (with the use-pointers option this
        pass does). }
      {$IFDEF TVK_USEPOINTERS}
      If I > 0 Then Begin
      {$ELSE}
      If ( I > 0 ) And ( FDuplicates <> dupAccept ) Then Begin
      {$ENDIF}
        {$IFDEF TVK_USEPOINTERS}
        With <!LISTCLASSNAME>ProbePtr( Sorted[ I ] )^, <!LISTCLASSNAME>SlotRef( Sorted[ I - 1 ] )^ Do
        {$ELSE}
        With <!LISTCLASSNAME>ProbePtr( @Sorted[ I ] )^, <!LISTCLASSNAME>SlotRef( @Sorted[ I - 1 ] )^ Do
        {$ENDIF}
          {$IFDEF TVK_USECOMPAREPROC}
          C := FCompare( A, B );
          {$ELSE}
          C := <!COMPARE>;
          {$ENDIF}
        Equal := C = 0;
      End; { If }
      { Past the last item nothing is searched. }
      If From = FCount Then
        Places[ I ] := FCount
      {$IFDEF TVK_USEPOINTERS}
      Else If Search( <!LISTCLASSNAME>SlotRef( Sorted[ I ] )^.B, FDuplicates = dupAccept, From, Places[ I ] ) Then
      {$ELSE}
      Else If Search( <!LISTCLASSNAME>SlotRef( @Sorted[ I ] )^.B, FDuplicates = dupAccept, From, Places[ I ] ) Then
      {$ENDIF}
        Equal := True;
      From := Places[ I ];
      If Equal Then Begin
        If FDuplicates = dupError Then
          Raise EListError.Create( 'Duplicate item: this <!LISTCLASSNAME> does not accept duplicates' );
        If FDuplicates = dupIgnore Then
          Places[ I ] := -1
        Else
          AnyEqual := True;
      End; { If }
      If Places[ I ] >= 0 Then
        Inc( Result );
    End; { For }
    If Collect And ( Result < Total ) Then Begin
      SetLength( LeftOut, Total - Result );
      J := 0;
      For I := 0 To Total - 1 Do
        If Places[ I ] < 0 Then Begin
          {$IFDEF TVK_USEPOINTERS}
          LeftOut[ J ] := <!LISTCLASSNAME>SlotRef( Sorted[ I ] )^.B;
          {$ELSE}
          LeftOut[ J ] := <!LISTCLASSNAME>SlotRef( @Sorted[ I ] )^.B;
          {$ENDIF}
          Inc( J );
        End; { If }
    End; { If }
    If Result = 0 Then
      Exit;
    If AnyEqual And ( FDuplicates = dupAccept ) Then
      FEqualItems := True;
    If FFirst + FCount + Result > Length( FItems ) Then Begin
      If Length( FItems ) > FCount + Result Then
        SetCapacity( Length( FItems ) )
      Else
        SetCapacity( FCount + Result );
    End; { If }
    { From the end: the first Stay items of the list keep
      their places, the others move back to make room for
      the new ones before them, which are copied into cleared
      slots. }
    Stay := FCount;
    Room := FCount + Result;
    I := Total - 1;
    While I >= 0 Do Begin
      If Places[ I ] >= 0 Then Begin
        Run := Stay - Places[ I ];
        If Run > 0 Then Begin
          Dec( Stay, Run );
          Dec( Room, Run );
          Move( FItems[ FFirst + Stay ], FItems[ FFirst + Room ], Run * SizeOf( FItems[ 0 ] ) );
        End; { If }
        Run := 1;
        While Run <= I Do Begin
          If Places[ I - Run ] <> Places[ I ] Then
            Break;
          Inc( Run );
        End; { While }
        Dec( I, Run - 1 );
        Dec( Room, Run );
        FillChar( FItems[ FFirst + Room ], Run * SizeOf( FItems[ 0 ] ), 0 );
        For J := 0 To Run - 1 Do Begin
          {$IFDEF TVK_USEPOINTERS}
          New( Slot );
          Slot^.B := <!LISTCLASSNAME>SlotRef( Sorted[ I + J ] )^.B;
          FItems[ FFirst + Room + J ] := Slot;
          {$ELSE}
          FItems[ FFirst + Room + J ].B := <!LISTCLASSNAME>SlotRef( @Sorted[ I + J ] )^.B;
          {$ENDIF}
        End; { For }
      End; { If }
      Dec( I );
    End; { While }
    Inc( FCount, Result );
  End; { <!LISTCLASSNAME>.Merge }

{+------------------------------------------------------------
 | Function <!LISTCLASSNAME>.Find
 |
 | Returns    : whether an item equal to Item is in the list.
 |              Index is the first of the equal items, or,
 |              when there is none, where Item would go.
 +------------------------------------------------------------}
Function <!LISTCLASSNAME>.Find( Const Item: <!DATATYPE>; Out Index: Integer ): Boolean;
  Begin
    Result := Search( Item, False, 0, Index );
  End; { <!LISTCLASSNAME>.Find }

{+------------------------------------------------------------
 | Function <!LISTCLASSNAME>.IndexOf
 |
 | Returns    : the index of the first item equal to Item, or
 |              -1 when there is none.
 +------------------------------------------------------------}
Function <!LISTCLASSNAME>.IndexOf( Const Item: <!DATATYPE> ): Integer;
  Begin
    If Not Search( Item, False, 0, Result ) Then
      Result := -1;
  End; { <!LISTCLASSNAME>.IndexOf }

{+------------------------------------------------------------
 | Procedure <!LISTCLASSNAME>.Unlink
 |
 | Takes the slot at Index out of the list, moving the items
 | on the shorter side of it; whatever the slot held must be
 | taken or finalized already.
 +------------------------------------------------------------}
Procedure <!LISTCLASSNAME>.Unlink( Index: Integer );
  Var
    Last: Integer;
  Begin
    Last := FCount - 1;
    If Index < FCount Div 2 Then Begin
      If Index > 0 Then
        Move( FItems[ FFirst ], FItems[ FFirst + 1 ], Index * SizeOf( FItems[ 0 ] ) );
      FillChar( FItems[ FFirst ], SizeOf( FItems[ 0 ] ), 0 );
      Inc( FFirst );
    End { If }
    Else Begin
      If Index < Last Then
        Move( FItems[ FFirst + Index + 1 ], FItems[ FFirst + Index ], ( Last - Index ) * SizeOf( FItems[ 0 ] ) );
      FillChar( FItems[ FFirst + Last ], SizeOf( FItems[ 0 ] ), 0 );
    End; { Else }
    FCount := Last;
    If FCount = 0 Then
      FFirst := 0;
  End; { <!LISTCLASSNAME>.Unlink }

{+------------------------------------------------------------
 | Procedure <!LISTCLASSNAME>.Delete
 |
 | Removes the item at Index; an item the list owns is freed
 | once it is out of the list.
 | Error Conditions:
 |   An invalid index raises EListError.
 +------------------------------------------------------------}
Procedure <!LISTCLASSNAME>.Delete( Index: Integer );
  {$IFDEF TVK_OWNSOBJECTS}
  Var
    Item: <!DATATYPE>;
  {$ENDIF}
  {$IFDEF TVK_USEPOINTERS}
  Var
    Slot: <!LISTCLASSNAME>SlotPtr;
  {$ENDIF}
  Begin
    CheckIndex( Index );
    {$IFDEF TVK_OWNSOBJECTS}
    Item := FItems[ FFirst + Index ].B;
    {$ELSE}
      {$IFDEF TVK_USEPOINTERS}
    Slot := FItems[ FFirst + Index ];
      {$ELSE}
    Finalize( FItems[ FFirst + Index ] );
      {$ENDIF}
    {$ENDIF}
    Unlink( Index );
    {$IFDEF TVK_OWNSOBJECTS}
    Item.Free;
    {$ENDIF}
    {$IFDEF TVK_USEPOINTERS}
    Dispose( Slot );
    {$ENDIF}
  End; { <!LISTCLASSNAME>.Delete }

{$IFDEF TVK_OWNSOBJECTS}
{+------------------------------------------------------------
 | Function <!LISTCLASSNAME>.Extract
 |
 | Returns    : Item, taken out of the list without being
 |              freed (the caller owns it now), or nil when
 |              the list does not hold that very object.
 | Description:
 |   As TObjectList.Extract: among the items equal to Item it
 |   looks for the same reference.
 +------------------------------------------------------------}
Function <!LISTCLASSNAME>.Extract( Item: <!DATATYPE> ): <!DATATYPE>;
  Var
    Index, C: Integer;
  Begin
    Result := Nil;
    If Not Search( Item, False, 0, Index ) Then
      Exit;
    While Index < FCount Do Begin
      If FItems[ FFirst + Index ].B = Item Then Begin
        Result := Item;
        Unlink( Index );
        Exit;
      End; { If }
      Inc( Index );
      If Index = FCount Then
        Exit;
      With <!LISTCLASSNAME>ProbePtr( @Item )^, FItems[ FFirst + Index ] Do
        {$IFDEF TVK_USECOMPAREPROC}
        C := FCompare( A, B );
        {$ELSE}
        C := <!COMPARE>;
        {$ENDIF}
      If C <> 0 Then
        Exit;
    End; { While }
  End; { <!LISTCLASSNAME>.Extract }
{$ENDIF}

{+------------------------------------------------------------
 | Procedure <!LISTCLASSNAME>.Clear
 |
 | Removes every item, the last first, freeing the items the
 | list owns, and releases the slots.
 +------------------------------------------------------------}
Procedure <!LISTCLASSNAME>.Clear;
  {$IFDEF TVK_OWNSOBJECTS}
  Var
    Item: <!DATATYPE>;
  {$ENDIF}
  Begin
    {$IFDEF TVK_OWNSOBJECTS}
    While FCount > 0 Do Begin
      Dec( FCount );
      Item := FItems[ FFirst + FCount ].B;
      FItems[ FFirst + FCount ].B := Nil;
      Item.Free;
    End; { While }
    {$ENDIF}
    {$IFDEF TVK_USEPOINTERS}
    While FCount > 0 Do Begin
      Dec( FCount );
      Dispose( FItems[ FFirst + FCount ] );
    End; { While }
    {$ENDIF}
    FCount := 0;
    FFirst := 0;
    FItems := Nil;
    FEqualItems := False;
  End; { <!LISTCLASSNAME>.Clear }

{+------------------------------------------------------------
 | Function <!LISTCLASSNAME>.Get
 |
 | Property   : Items ( read )
 | Error Conditions:
 |   An invalid index raises EListError.
 +------------------------------------------------------------}
Function <!LISTCLASSNAME>.Get( Index: Integer ): <!DATATYPE>;
  Begin
    CheckIndex( Index );
    {$IFDEF TVK_USEPOINTERS}
    Result := FItems[ FFirst + Index ]^.B;
    {$ELSE}
    Result := FItems[ FFirst + Index ].B;
    {$ENDIF}
  End; { <!LISTCLASSNAME>.Get }

{+------------------------------------------------------------
 | Property Capacity
 |
 | The number of slots reserved. Less than Count raises
 | EListError. Setting it moves the items to the start of
 | the array.
 +------------------------------------------------------------}
Function <!LISTCLASSNAME>.GetCapacity: Integer;
  Begin
    Result := Length( FItems );
  End; { <!LISTCLASSNAME>.GetCapacity }

Procedure <!LISTCLASSNAME>.SetCapacity( Value: Integer );
  Begin
    If Value < FCount Then
      Raise EListError.CreateFmt( '<!LISTCLASSNAME> capacity (%d) below its count', [ Value ] );
    Arrange( Value, 0 );
  End; { <!LISTCLASSNAME>.SetCapacity }

{+------------------------------------------------------------
 | Procedure <!LISTCLASSNAME>.Arrange
 |
 | Gives the array NewLength slots with the items from slot
 | Lead on; Lead + Count must not exceed NewLength.
 +------------------------------------------------------------}
Procedure <!LISTCLASSNAME>.Arrange( NewLength, Lead: Integer );
  Var
    Vacated, Last: Integer;
  Begin
    If NewLength > Length( FItems ) Then
      SetLength( FItems, NewLength );
    If Lead <> FFirst Then Begin
      If FCount > 0 Then
        Move( FItems[ FFirst ], FItems[ Lead ], FCount * SizeOf( FItems[ 0 ] ) );
      { The slots that no item holds any more are cleared
        without finalizing what moved out of them. }
      If Lead < FFirst Then Begin
        Vacated := Lead + FCount;
        If Vacated < FFirst Then
          Vacated := FFirst;
        Last := FFirst + FCount;
      End { If }
      Else Begin
        Vacated := FFirst;
        Last := FFirst + FCount;
        If Last > Lead Then
          Last := Lead;
      End; { Else }
      If Last > Vacated Then
        FillChar( FItems[ Vacated ], ( Last - Vacated ) * SizeOf( FItems[ 0 ] ), 0 );
      FFirst := Lead;
    End; { If }
    If NewLength < Length( FItems ) Then
      SetLength( FItems, NewLength );
  End; { <!LISTCLASSNAME>.Arrange }

{$IFDEF TVK_ENUMERATOR}
{+------------------------------------------------------------
 | Function <!LISTCLASSNAME>.GetEnumerator
 |
 | Returns    : an enumerator for for ... in, which visits the
 |              items in index order. The list must not change
 |              while it runs.
 +------------------------------------------------------------}
Function <!LISTCLASSNAME>.GetEnumerator: <!LISTCLASSNAME>Enumerator;
  Begin
    Result := <!LISTCLASSNAME>Enumerator.Create( Self );
  End; { <!LISTCLASSNAME>.GetEnumerator }

Constructor <!LISTCLASSNAME>Enumerator.Create( AOwner: <!LISTCLASSNAME> );
  Begin
    inherited Create;
    FOwner := AOwner;
    FIndex := -1;
  End; { <!LISTCLASSNAME>Enumerator.Create }

Function <!LISTCLASSNAME>Enumerator.MoveNext: Boolean;
  Begin
    Result := FIndex + 1 < FOwner.FCount;
    If Result Then
      Inc( FIndex );
  End; { <!LISTCLASSNAME>Enumerator.MoveNext }

Function <!LISTCLASSNAME>Enumerator.GetCurrent: <!DATATYPE>;
  Begin
    Result := FOwner.Get( FIndex );
  End; { <!LISTCLASSNAME>Enumerator.GetCurrent }
{$ENDIF}

End { <!UNITNAME> }.
