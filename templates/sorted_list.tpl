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
 |   remove them. The unit needs only Classes and SysUtils.
 |   Order      : <!COMPARE>
 |   Duplicates : <!DUPLICATES>
 |
 | Macros:
 |   UNITNAME      the unit's name and file name
 |   LISTCLASSNAME the class's name
 |   DATATYPE      the item type
 |   COMPARE       an Integer expression that compares item A
 |                 with item B: below 0 when A comes first, 0
 |                 when they are equal, above 0 when A comes
 |                 after B. It is written into the search loop,
 |                 so it costs no call unless it makes one:
 |                   Ord(A > B) - Ord(A < B)  ordinals, floats
 |                   CompareStr(A, B)   strings, by their bytes
 |                   CompareText(A, B)  strings, ASCII letters
 |                                      of either case equal
 |                   MyCompare(A, B)    a function of yours
 |                 Blank with the compare procedure option.
 |   DUPLICATES    what Add does with an item equal to one in
 |                 the list, as a value of Classes.TDuplicates:
 |                 dupAccept inserts it after the equal ones,
 |                 dupIgnore leaves the list as it was and
 |                 returns -1, dupError raises EListError. The
 |                 Duplicates property changes it at run time.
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
 |     cleared and when the list is destroyed. An item that Add
 |     or AddItems rejects stays the caller's.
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

  Public
    {$IFDEF TVK_USECOMPAREPROC}
    Constructor Create( ACompare: <!LISTCLASSNAME>Compare );
    {$ELSE}
    Constructor Create;
    {$ENDIF}
    Destructor Destroy; override;

    Function  Add( Const Item: <!DATATYPE> ): Integer;
    Function  AddItems( Const Items: Array Of <!DATATYPE> ): Integer;
    Function  Find( Const Item: <!DATATYPE>; Out Index: Integer ): Boolean;
    Function  IndexOf( Const Item: <!DATATYPE> ): Integer;
    Procedure Delete( Index: Integer );
    Procedure Clear;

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
 |   While no two items are equal, the first equal item found
 |   is the only one, and the search stops there.
 +------------------------------------------------------------}
Function <!LISTCLASSNAME>.Search( Const A: <!DATATYPE>; AfterEqual: Boolean; From: Integer;
                                  Out Index: Integer ): Boolean;
  Var
    Lo, Hi, Mid, C: Integer;
  Begin
    Result := False;
    Lo := From;
    Hi := FCount - 1;
    While Lo <= Hi Do Begin
      Mid := ( Lo + Hi ) Shr 1;
      {$IFDEF TVK_USEPOINTERS}
      With FItems[ FFirst + Mid ]^ Do
      {$ELSE}
      With FItems[ FFirst + Mid ] Do
      {$ENDIF}
        {$IFDEF TVK_USECOMPAREPROC}
        C := FCompare( A, B );
        {$ELSE}
        C := <!COMPARE>;
        {$ENDIF}
      If C > 0 Then
        Lo := Mid + 1
      Else If C < 0 Then
        Hi := Mid - 1
      Else Begin
        Result := True;
        If Not FEqualItems Then Begin
          If AfterEqual Then
            Lo := Mid + 1
          Else
            Lo := Mid;
          Break;
        End; { If }
        If AfterEqual Then
          Lo := Mid + 1
        Else
          Hi := Mid - 1;
      End;
    End; { While }
    Index := Lo;
  End; { <!LISTCLASSNAME>.Search }

{+------------------------------------------------------------
 | Function <!LISTCLASSNAME>.Add
 |
 | Parameters :
 |   Item: the item to add; with the use-pointers option a
 |         copy of it is stored.
 | Returns    : the index at which the item was inserted, or
 |              -1 when the policy dupIgnore rejected it.
 | Error Conditions:
 |   An item equal to one in the list raises EListError under
 |   the policy dupError; the list is unchanged.
 +------------------------------------------------------------}
Function <!LISTCLASSNAME>.Add( Const Item: <!DATATYPE> ): Integer;
  Var
    Index, NewLength, Lead: Integer;
    ToFront: Boolean;
    {$IFDEF TVK_USEPOINTERS}
    Slot: <!LISTCLASSNAME>SlotPtr;
    {$ENDIF}
  Begin
    If Search( Item, FDuplicates = dupAccept, 0, Index ) Then Begin
      If FDuplicates = dupError Then
        Raise EListError.Create( 'Duplicate item: this <!LISTCLASSNAME> does not accept duplicates' );
      If FDuplicates = dupIgnore Then Begin
        Result := -1;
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
 | Returns    : the number of items added.
 | Description:
 |   Leaves the list as Add of each item in turn would, in
 |   time that grows as n log n: the items are sorted once,
 |   keeping equal ones in their order, and merged with the
 |   list. Under dupIgnore an item equal to one in the list
 |   or to an earlier one of Items is left out (an object
 |   left out stays the caller's, as with Add).
 | Error Conditions:
 |   Under dupError, an item equal to one in the list or to
 |   another one of Items raises EListError, and none is
 |   added. An exception of the comparison adds none either.
 +------------------------------------------------------------}
Function <!LISTCLASSNAME>.AddItems( Const Items: Array Of <!DATATYPE> ): Integer;
  Const
    RunLength = 16;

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

  Var
    { The items as bytes, or with the use-pointers option as
      their addresses: sorting them counts no references and
      the list owns none of them until they are in it. }
    Sorted, Spare: Array Of <!LISTCLASSNAME>Raw;
    { The place in the list of each sorted item, or -1 for
      one left out. }
    Places: Array Of Integer;
    Total, I, J, From, Stay, Room, Run, C: Integer;
    Equal, AnyEqual: Boolean;
    {$IFDEF TVK_USEPOINTERS}
    Slot: <!LISTCLASSNAME>SlotPtr;
    {$ENDIF}
  Begin
    Result := 0;
    Total := Length( Items );
    If Total = 0 Then
      Exit;
    SetLength( Sorted, Total );
    {$IFDEF TVK_USEPOINTERS}
    For I := 0 To Total - 1 Do
      Sorted[ I ] := @Items[ I ];
    {$ELSE}
    Move( Items[ 0 ], Sorted[ 0 ], Total * SizeOf( <!LISTCLASSNAME>Raw ) );
    {$ENDIF}
    If Total > RunLength Then Begin
      SetLength( Spare, Total );
      Move( Sorted[ 0 ], Spare[ 0 ], Total * SizeOf( <!LISTCLASSNAME>Raw ) );
      SortRange( <!LISTCLASSNAME>RawsPtr( @Spare[ 0 ] ), <!LISTCLASSNAME>RawsPtr( @Sorted[ 0 ] ), 0, Total );
      Spare := Nil;
    End { If }
    Else
      SortRange( <!LISTCLASSNAME>RawsPtr( @Sorted[ 0 ] ), <!LISTCLASSNAME>RawsPtr( @Sorted[ 0 ] ), 0, Total );
    SetLength( Places, Total );
    AnyEqual := False;
    From := 0;
    For I := 0 To Total - 1 Do Begin
      Equal := False;
      If I > 0 Then Begin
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
    If AnyEqual Then
      FEqualItems := True;
    If Result = 0 Then
      Exit;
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
        While ( Run <= I ) And ( Places[ I - Run ] = Places[ I ] ) Do
          Inc( Run );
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
  End; { <!LISTCLASSNAME>.AddItems }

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
 | Procedure <!LISTCLASSNAME>.Delete
 |
 | Removes the item at Index; an item the list owns is freed
 | once it is out of the list.
 | Error Conditions:
 |   An invalid index raises EListError.
 +------------------------------------------------------------}
Procedure <!LISTCLASSNAME>.Delete( Index: Integer );
  Var
    {$IFDEF TVK_OWNSOBJECTS}
    Item: <!DATATYPE>;
    {$ENDIF}
    {$IFDEF TVK_USEPOINTERS}
    Slot: <!LISTCLASSNAME>SlotPtr;
    {$ENDIF}
    Last: Integer;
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
    {$IFDEF TVK_OWNSOBJECTS}
    Item.Free;
    {$ENDIF}
    {$IFDEF TVK_USEPOINTERS}
    Dispose( Slot );
    {$ENDIF}
  End; { <!LISTCLASSNAME>.Delete }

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

End { <!UNITNAME> }.
