{+------------------------------------------------------------
 | Unit <!UNITNAME>
 |
 | Version: 1.0  Created: <!DATE>
 | Author : Tarvick Version <!VERSION>
 | Template: sorted_map.tpl
 | Description:
 |   Declares <!MAPCLASSNAME>, a map from <!KEYTYPE> keys to
 |   <!VALUETYPE> values that keeps its keys in order: Add,
 |   AddOrSetValue, TryGetValue, ContainsKey, Remove, Clear,
 |   Count, Items[Key]; Keys[i] and Values[i] for i from 0 to
 |   Count - 1 in key order; First and Last (EListError in an
 |   empty map); Floor (the greatest key at most a given one)
 |   and Ceiling (the least key at least a given one), which
 |   report absence by their result; IndexOf, IndexOfFloor,
 |   IndexOfCeiling and Range, which give the indexes of keys
 |   and of the keys between two bounds; for ... in visits
 |   <!MAPCLASSNAME>Pair records (Key, Value) in key order.
 |   The entries lie in a B+ tree: leaves of about 4 KB of
 |   sorted keys and values, chained in order, under branches
 |   that know how many entries each child holds, so that
 |   Keys[i] finds entry i in a few steps, and Keys[i] for i
 |   in turn costs no search at all. The unit needs only
 |   Classes and SysUtils. It switches long strings on, so
 |   that a string of the unit is AnsiString (UnicodeString
 |   where the project makes it Unicode), never ShortString.
 |   Checked with Free Pascal 3.2.2 (modes Delphi,
 |   DelphiUnicode and ObjFPC; i386 and x86_64), range,
 |   overflow and complete Boolean evaluation switched on and
 |   off.
 |   Order : <!COMPARE>
 |
 | Macros:
 |   UNITNAME     the unit's name and file name
 |   MAPCLASSNAME the class's name
 |   KEYTYPE      the key type
 |   VALUETYPE    the value type
 |   COMPARE      an Integer expression that compares key A
 |                with key B: below 0 when A comes first, 0
 |                when they are equal, above 0 when A comes
 |                after B. It is written into the search loops,
 |                so it costs no call unless it makes one:
 |                  Ord(A > B) - Ord(A < B)  ordinals, floats
 |                  CompareChars(A, B)  string keys by their
 |                                      characters' codes, in
 |                                      every mode (declared
 |                                      by this unit)
 |                  CompareStr(A, B)    AnsiString keys by
 |                                      their bytes
 |                  CompareText(A, B)   AnsiString keys, ASCII
 |                                      letters of either case
 |                                      equal
 |                  MyCompare(A, B)     a function of yours
 |                Blank with the compare procedure option.
 |   USESCLAUSE   empty, or more units each preceded by a
 |                comma: , Shapes
 |
 | Options:
 |   Contains and owns Objects (--owns-objects): VALUETYPE is
 |     a class; the map frees a value when it is removed,
 |     replaced by another one, cleared and when the map is
 |     destroyed. A value that Add rejects stays the caller's.
 |   Generate compare procedure (--compare-proc): the map
 |     compares keys with a function of the type that its class
 |     name followed by Compare names, given to Create and held
 |     by the Compare property, instead of COMPARE.
 |   Datasize is greater than 4 bytes (--use-pointers) makes no
 |     sense here: a leaf holds about 4 KB of entries whatever
 |     their size (at least 4 of them), so an insertion moves
 |     no more than one leaf's entries. The unit stops with an
 |     error when it is set.
 |
 | Example:
 |   tarvick-cli -D UNITNAME=WordIndex -D USESCLAUSE=
 |     -D MAPCLASSNAME=TWordIndex -D KEYTYPE=string
 |     -D VALUETYPE=Integer -D "COMPARE=CompareChars(A, B)"
 |     --allow-undefined templates/sorted_map.tpl -o units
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

{$IFDEF TVK_USEPOINTERS}
  {$MESSAGE ERROR 'The sorted map holds its entries in leaves of about 4 KB whatever their size: the use-pointers option makes no sense for it.'}
{$ENDIF}

Type
  {$IFDEF TVK_USECOMPAREPROC}
  { Compares key A with key B: below 0 when A comes first, 0
    when they are equal, above 0 when A comes after B. }
  <!MAPCLASSNAME>Compare = Function( Const A, B: <!KEYTYPE> ): Integer;
  {$ENDIF}

  { One entry, as the enumerator gives it. }
  <!MAPCLASSNAME>Pair = Record
    Key: <!KEYTYPE>;
    Value: <!VALUETYPE>;
  End;

  {$IFDEF TVK_ENUMERATOR}
  <!MAPCLASSNAME>Enumerator = Class;
  {$ENDIF}

  <!MAPCLASSNAME> = Class
  Private
    { A leaf while FHeight is 0, else a branch; Nil while the
      map is empty. FHeight is the number of branch levels. }
    FRoot: Pointer;
    FHeight: Integer;
    FCount: Integer;
    { The leaf that Keys and Values read last and the index of
      its first entry, or Nil after a change: reading them in
      turn steps from leaf to leaf. }
    FCacheLeaf: Pointer;
    FCacheFirst: Integer;
    {$IFDEF TVK_USECOMPAREPROC}
    FCompare: <!MAPCLASSNAME>Compare;
    Procedure SetCompare( Value: <!MAPCLASSNAME>Compare );
    {$ENDIF}
    Function  LeafSearch( Leaf: Pointer; Const A: <!KEYTYPE>; Out Pos: Integer ): Boolean;
    Function  BranchSearch( Branch: Pointer; Const A: <!KEYTYPE> ): Integer;
    Function  Locate( Const Key: <!KEYTYPE>; Out Leaf: Pointer; Out Pos: Integer ): Boolean;
    Function  Rank( Const Key: <!KEYTYPE>; Out Found: Boolean ): Integer;
    Procedure Put( Const Key: <!KEYTYPE>; Const Value: <!VALUETYPE>; Replace: Boolean );
    Procedure FixLeaf( Parent: Pointer; Slot: Integer );
    Procedure FixBranch( Parent: Pointer; Slot: Integer );
    Function  EdgeLeaf( Last: Boolean ): Pointer;
    Function  LeafAt( Index: Integer; Out Pos: Integer ): Pointer;
    Function  GetKey( Index: Integer ): <!KEYTYPE>;
    Function  GetValue( Index: Integer ): <!VALUETYPE>;
    Function  GetItem( Const Key: <!KEYTYPE> ): <!VALUETYPE>;
    Function  GetFirst: <!KEYTYPE>;
    Function  GetLast: <!KEYTYPE>;

  Public
    {$IFDEF TVK_USECOMPAREPROC}
    Constructor Create( ACompare: <!MAPCLASSNAME>Compare );
    {$ELSE}
    Constructor Create;
    {$ENDIF}
    Destructor Destroy; override;

    Procedure Add( Const Key: <!KEYTYPE>; Const Value: <!VALUETYPE> );
    Procedure AddOrSetValue( Const Key: <!KEYTYPE>; Const Value: <!VALUETYPE> );
    Function  TryGetValue( Const Key: <!KEYTYPE>; Out Value: <!VALUETYPE> ): Boolean;
    Function  ContainsKey( Const Key: <!KEYTYPE> ): Boolean;
    Function  Remove( Const Key: <!KEYTYPE> ): Boolean;
    Procedure Clear;

    Function  Floor( Const Key: <!KEYTYPE>; Out Found: <!KEYTYPE> ): Boolean;
    Function  Ceiling( Const Key: <!KEYTYPE>; Out Found: <!KEYTYPE> ): Boolean;
    Function  IndexOf( Const Key: <!KEYTYPE> ): Integer;
    Function  IndexOfFloor( Const Key: <!KEYTYPE> ): Integer;
    Function  IndexOfCeiling( Const Key: <!KEYTYPE> ): Integer;
    Function  Range( Const Low, High: <!KEYTYPE>; Out FirstIndex: Integer ): Integer;
    {$IFDEF TVK_ENUMERATOR}
    Function  GetEnumerator: <!MAPCLASSNAME>Enumerator;
    {$ENDIF}

    Property Count: Integer read FCount;
    Property Keys[ Index: Integer ]: <!KEYTYPE> read GetKey;
    Property Values[ Index: Integer ]: <!VALUETYPE> read GetValue;
    Property First: <!KEYTYPE> read GetFirst;
    Property Last: <!KEYTYPE> read GetLast;
    {$IFDEF TVK_USECOMPAREPROC}
    Property Compare: <!MAPCLASSNAME>Compare read FCompare write SetCompare;
    {$ENDIF}
    Property Items[ Const Key: <!KEYTYPE> ]: <!VALUETYPE> read GetItem write AddOrSetValue; default;
  End;

  {$IFDEF TVK_ENUMERATOR}
  { Visits the entries in key order, as Keys and Values do. The
    map must not change while it walks. }
  <!MAPCLASSNAME>Enumerator = Class
  Private
    FLeaf: Pointer;
    FPos: Integer;
    Function GetCurrent: <!MAPCLASSNAME>Pair;
  Public
    Constructor Create( AOwner: <!MAPCLASSNAME> );
    Function MoveNext: Boolean;
    Property Current: <!MAPCLASSNAME>Pair read GetCurrent;
  End;
  {$ENDIF}

{ Compares two strings by the codes of their characters, one
  after the other (Char is WideChar where string is Unicode):
  below 0, 0 or above 0 as A comes before, equals or comes
  after B. A string comes after each string it starts with. }
Function CompareChars( Const A, B: String ): Integer;

Implementation

Const
  { Entries in a leaf: about 4 KB of them, and at least 4. At a
    million keys, leaves of 1 KB looked keys up 1.5 times as
    slowly; 2 KB to 8 KB were alike. }
  <!MAPCLASSNAME>LeafSize = 4 + 4096 Div ( SizeOf( <!KEYTYPE> ) + SizeOf( <!VALUETYPE> ) );
  { Children of a branch. }
  <!MAPCLASSNAME>BranchSize = 32;
  { Fewer entries or children than these, in any node but the
    root, make it take some from a neighbour or join it. }
  <!MAPCLASSNAME>LeafMin = <!MAPCLASSNAME>LeafSize Div 4;
  <!MAPCLASSNAME>BranchMin = <!MAPCLASSNAME>BranchSize Div 4;
  { Branch levels: each non-root branch has at least 8
    children, so 16 levels hold more entries than Count can. }
  <!MAPCLASSNAME>MaxHeight = 16;

Type
  { A stored key. It is called B because the comparison sees
    the key of the map under that name. }
  <!MAPCLASSNAME>Key = Record
    B: <!KEYTYPE>;
  End;

  <!MAPCLASSNAME>LeafPtr = ^<!MAPCLASSNAME>Leaf;
  { Count entries in key order, in Keys and Values 0 .. Count - 1;
    every other slot is cleared. Prev and Next chain the leaves
    in key order. Only the root leaf may be empty. }
  <!MAPCLASSNAME>Leaf = Record
    Count: Integer;
    Prev, Next: <!MAPCLASSNAME>LeafPtr;
    Keys: Array[ 0 .. <!MAPCLASSNAME>LeafSize - 1 ] Of <!MAPCLASSNAME>Key;
    Values: Array[ 0 .. <!MAPCLASSNAME>LeafSize - 1 ] Of <!VALUETYPE>;
  End;

  <!MAPCLASSNAME>BranchPtr = ^<!MAPCLASSNAME>Branch;
  { Count children (leaves or branches one level down); Sizes
    holds the number of entries under each. Every key under
    child i (i >= 1) is at least Keys[ i ], every key under
    child i - 1 below it; Keys[ 0 ] means nothing. }
  <!MAPCLASSNAME>Branch = Record
    Count: Integer;
    Children: Array[ 0 .. <!MAPCLASSNAME>BranchSize - 1 ] Of Pointer;
    Sizes: Array[ 0 .. <!MAPCLASSNAME>BranchSize - 1 ] Of Integer;
    Keys: Array[ 0 .. <!MAPCLASSNAME>BranchSize - 1 ] Of <!MAPCLASSNAME>Key;
  End;

{ The indexes stay within both strings: range checks are off
  in CompareChars, whatever the project sets. }
{$IFOPT R+} {$DEFINE TVK_CHECK_R} {$ENDIF}
{$R-}
Function CompareChars( Const A, B: String ): Integer;
  Var
    I, N: Integer;
  Begin
    N := Length( A );
    If Length( B ) < N Then
      N := Length( B );
    For I := 1 To N Do
      If A[ I ] <> B[ I ] Then Begin
        If Ord( A[ I ] ) < Ord( B[ I ] ) Then
          Result := -1
        Else
          Result := 1;
        Exit;
      End; { If }
    Result := Ord( Length( A ) > Length( B ) ) - Ord( Length( A ) < Length( B ) );
  End; { CompareChars }
{$IFDEF TVK_CHECK_R} {$R+} {$ENDIF}

{+------------------------------------------------------------
 | Constructor <!MAPCLASSNAME>.Create
 |
 | Creates an empty map. With the compare procedure option,
 | ACompare orders the keys; a nil ACompare raises EListError.
 +------------------------------------------------------------}
{$IFDEF TVK_USECOMPAREPROC}
Constructor <!MAPCLASSNAME>.Create( ACompare: <!MAPCLASSNAME>Compare );
{$ELSE}
Constructor <!MAPCLASSNAME>.Create;
{$ENDIF}
  Begin
    inherited Create;
    {$IFDEF TVK_USECOMPAREPROC}
    SetCompare( ACompare );
    {$ENDIF}
  End; { <!MAPCLASSNAME>.Create }

{+------------------------------------------------------------
 | Destructor <!MAPCLASSNAME>.Destroy
 |
 | Clears the map, which frees the values it owns.
 +------------------------------------------------------------}
Destructor <!MAPCLASSNAME>.Destroy;
  Begin
    Clear;
    inherited Destroy;
  End; { <!MAPCLASSNAME>.Destroy }

{$IFDEF TVK_USECOMPAREPROC}
{+------------------------------------------------------------
 | Procedure <!MAPCLASSNAME>.SetCompare
 |
 | Property   : Compare ( write )
 | Error Conditions:
 |   A nil function, or a map that holds entries (whose order
 |   would no longer hold), raises EListError.
 +------------------------------------------------------------}
Procedure <!MAPCLASSNAME>.SetCompare( Value: <!MAPCLASSNAME>Compare );
  Begin
    If Not Assigned( Value ) Then
      Raise EListError.Create( '<!MAPCLASSNAME> needs a compare function' );
    If FCount > 0 Then
      Raise EListError.Create( 'The compare function of a <!MAPCLASSNAME> that holds entries cannot change' );
    FCompare := Value;
  End; { <!MAPCLASSNAME>.SetCompare }
{$ENDIF}

{+------------------------------------------------------------
 | Function <!MAPCLASSNAME>.LeafSearch
 |
 | Returns    : whether the leaf holds key A. Pos is its place,
 |              or else the place of the first key after A
 |              (Count when there is none): where A goes.
 +------------------------------------------------------------}
Function <!MAPCLASSNAME>.LeafSearch( Leaf: Pointer; Const A: <!KEYTYPE>; Out Pos: Integer ): Boolean;
  Var
    Lo, Hi, Mid, C: Integer;
  Begin
    Result := False;
    Lo := 0;
    Hi := <!MAPCLASSNAME>LeafPtr( Leaf )^.Count - 1;
    While Lo <= Hi Do Begin
      Mid := ( Lo + Hi ) Shr 1;
      With <!MAPCLASSNAME>LeafPtr( Leaf )^.Keys[ Mid ] Do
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
        Lo := Mid;
        Break;
      End; { Else }
    End; { While }
    Pos := Lo;
  End; { <!MAPCLASSNAME>.LeafSearch }

{+------------------------------------------------------------
 | Function <!MAPCLASSNAME>.BranchSearch
 |
 | Returns    : the child of the branch under which key A
 |              belongs: the last one whose bound is at most
 |              A, or the first.
 +------------------------------------------------------------}
Function <!MAPCLASSNAME>.BranchSearch( Branch: Pointer; Const A: <!KEYTYPE> ): Integer;
  Var
    Lo, Hi, Mid, C: Integer;
  Begin
    Lo := 1;
    Hi := <!MAPCLASSNAME>BranchPtr( Branch )^.Count - 1;
    While Lo <= Hi Do Begin
      Mid := ( Lo + Hi ) Shr 1;
      With <!MAPCLASSNAME>BranchPtr( Branch )^.Keys[ Mid ] Do
        {$IFDEF TVK_USECOMPAREPROC}
        C := FCompare( A, B );
        {$ELSE}
        C := <!COMPARE>;
        {$ENDIF}
      If C < 0 Then
        Hi := Mid - 1
      Else
        Lo := Mid + 1;
    End; { While }
    Result := Lo - 1;
  End; { <!MAPCLASSNAME>.BranchSearch }

{+------------------------------------------------------------
 | Function <!MAPCLASSNAME>.Locate
 |
 | Returns    : whether the map holds Key. Leaf and Pos are the
 |              leaf under which Key belongs and its place
 |              there (as LeafSearch gives it); Leaf is Nil in
 |              an empty map.
 +------------------------------------------------------------}
Function <!MAPCLASSNAME>.Locate( Const Key: <!KEYTYPE>; Out Leaf: Pointer; Out Pos: Integer ): Boolean;
  Var
    Level: Integer;
  Begin
    Leaf := FRoot;
    Pos := 0;
    Result := False;
    If Leaf = Nil Then
      Exit;
    For Level := FHeight - 1 Downto 0 Do
      Leaf := <!MAPCLASSNAME>BranchPtr( Leaf )^.Children[ BranchSearch( Leaf, Key ) ];
    Result := LeafSearch( Leaf, Key, Pos );
  End; { <!MAPCLASSNAME>.Locate }

{+------------------------------------------------------------
 | Function <!MAPCLASSNAME>.Rank
 |
 | Returns    : the number of keys before Key; Found says
 |              whether Key itself is the next one.
 +------------------------------------------------------------}
Function <!MAPCLASSNAME>.Rank( Const Key: <!KEYTYPE>; Out Found: Boolean ): Integer;
  Var
    Node: Pointer;
    Level, Child, I, Pos: Integer;
  Begin
    Result := 0;
    Found := False;
    Node := FRoot;
    If Node = Nil Then
      Exit;
    For Level := FHeight - 1 Downto 0 Do Begin
      Child := BranchSearch( Node, Key );
      With <!MAPCLASSNAME>BranchPtr( Node )^ Do Begin
        For I := 0 To Child - 1 Do
          Inc( Result, Sizes[ I ] );
        Node := Children[ Child ];
      End; { With }
    End; { For }
    Found := LeafSearch( Node, Key, Pos );
    Inc( Result, Pos );
  End; { <!MAPCLASSNAME>.Rank }

{+------------------------------------------------------------
 | Procedure <!MAPCLASSNAME>.Put
 |
 | Adds Key with Value, or, when Key is in the map already,
 | gives it Value if Replace is set and raises EListError
 | otherwise. A leaf that is full splits in two, and so does a
 | full branch that has to take the new half of a child; a
 | node that splits at the end of the map keeps three
 | quarters, so that keys added in order fill the leaves.
 +------------------------------------------------------------}
Procedure <!MAPCLASSNAME>.Put( Const Key: <!KEYTYPE>; Const Value: <!VALUETYPE>; Replace: Boolean );
  Var
    Path: Array[ 0 .. <!MAPCLASSNAME>MaxHeight - 1 ] Of <!MAPCLASSNAME>BranchPtr;
    Slots: Array[ 0 .. <!MAPCLASSNAME>MaxHeight - 1 ] Of Integer;
    Node: Pointer;
    Leaf, Right: <!MAPCLASSNAME>LeafPtr;
    Parent, Split, Root: <!MAPCLASSNAME>BranchPtr;
    Level, Pos, Keep, I, Slot, NewSize: Integer;
    AtEnd: Boolean;
    NewChild: Pointer;
    Bound: <!KEYTYPE>;
    {$IFDEF TVK_OWNSOBJECTS}
    Old: <!VALUETYPE>;
    {$ENDIF}

  { Opens slot At of leaf L, which has room, for the new entry. }
  Procedure PutInLeaf( L: <!MAPCLASSNAME>LeafPtr; At: Integer );
    Begin
      If At < L^.Count Then Begin
        Move( L^.Keys[ At ], L^.Keys[ At + 1 ], ( L^.Count - At ) * SizeOf( L^.Keys[ 0 ] ) );
        Move( L^.Values[ At ], L^.Values[ At + 1 ], ( L^.Count - At ) * SizeOf( L^.Values[ 0 ] ) );
        { The slots moved as bytes: the one left behind is
          cleared without finalizing what it shared. }
        FillChar( L^.Keys[ At ], SizeOf( L^.Keys[ 0 ] ), 0 );
        FillChar( L^.Values[ At ], SizeOf( L^.Values[ 0 ] ), 0 );
      End; { If }
      L^.Keys[ At ].B := Key;
      L^.Values[ At ] := Value;
      Inc( L^.Count );
    End; { PutInLeaf }

  { Puts child C with its size and bound into slot At of branch
    P, which has room. }
  Procedure PutInBranch( P: <!MAPCLASSNAME>BranchPtr; At: Integer; C: Pointer; Size: Integer );
    Var
      J: Integer;
    Begin
      For J := P^.Count Downto At + 1 Do Begin
        P^.Children[ J ] := P^.Children[ J - 1 ];
        P^.Sizes[ J ] := P^.Sizes[ J - 1 ];
        P^.Keys[ J ].B := P^.Keys[ J - 1 ].B;
      End; { For }
      P^.Children[ At ] := C;
      P^.Sizes[ At ] := Size;
      P^.Keys[ At ].B := Bound;
      Inc( P^.Count );
    End; { PutInBranch }

  Begin
    If FRoot = Nil Then Begin
      New( Leaf );
      Leaf^.Count := 0;
      Leaf^.Prev := Nil;
      Leaf^.Next := Nil;
      FRoot := Leaf;
      FHeight := 0;
    End; { If }
    Node := FRoot;
    For Level := FHeight - 1 Downto 0 Do Begin
      Path[ Level ] := Node;
      Slots[ Level ] := BranchSearch( Node, Key );
      Node := Path[ Level ]^.Children[ Slots[ Level ] ];
    End; { For }
    Leaf := Node;
    If LeafSearch( Leaf, Key, Pos ) Then Begin
      If Not Replace Then
        Raise EListError.Create( 'Duplicate key: <!MAPCLASSNAME> holds this key already' );
      {$IFDEF TVK_OWNSOBJECTS}
      Old := Leaf^.Values[ Pos ];
      Leaf^.Values[ Pos ] := Value;
      If Old <> Value Then
        Old.Free;
      {$ELSE}
      Leaf^.Values[ Pos ] := Value;
      {$ENDIF}
      Exit;
    End; { If }
    FCacheLeaf := Nil;
    If Leaf^.Count < <!MAPCLASSNAME>LeafSize Then Begin
      PutInLeaf( Leaf, Pos );
      For Level := 0 To FHeight - 1 Do
        Inc( Path[ Level ]^.Sizes[ Slots[ Level ] ] );
      Inc( FCount );
      Exit;
    End; { If }

    { The leaf splits: Right takes the entries from Keep on. }
    AtEnd := ( Pos = Leaf^.Count ) And ( Leaf^.Next = Nil );
    If AtEnd Then
      Keep := <!MAPCLASSNAME>LeafSize - <!MAPCLASSNAME>LeafMin
    Else
      Keep := <!MAPCLASSNAME>LeafSize Div 2;
    New( Right );
    Right^.Count := Leaf^.Count - Keep;
    Move( Leaf^.Keys[ Keep ], Right^.Keys[ 0 ], Right^.Count * SizeOf( Leaf^.Keys[ 0 ] ) );
    Move( Leaf^.Values[ Keep ], Right^.Values[ 0 ], Right^.Count * SizeOf( Leaf^.Values[ 0 ] ) );
    FillChar( Leaf^.Keys[ Keep ], Right^.Count * SizeOf( Leaf^.Keys[ 0 ] ), 0 );
    FillChar( Leaf^.Values[ Keep ], Right^.Count * SizeOf( Leaf^.Values[ 0 ] ), 0 );
    Leaf^.Count := Keep;
    Right^.Next := Leaf^.Next;
    Right^.Prev := Leaf;
    If Right^.Next <> Nil Then
      Right^.Next^.Prev := Right;
    Leaf^.Next := Right;
    If Pos <= Keep Then
      PutInLeaf( Leaf, Pos )
    Else
      PutInLeaf( Right, Pos - Keep );
    For Level := 0 To FHeight - 1 Do
      Inc( Path[ Level ]^.Sizes[ Slots[ Level ] ] );
    Inc( FCount );

    { The new node goes into the branch above, which may split
      in turn, up to a new root. }
    NewChild := Right;
    NewSize := Right^.Count;
    Bound := Right^.Keys[ 0 ].B;
    Level := 0;
    While NewChild <> Nil Do Begin
      If Level = FHeight Then Begin
        New( Root );
        Root^.Count := 2;
        Root^.Children[ 0 ] := FRoot;
        Root^.Sizes[ 0 ] := FCount - NewSize;
        Root^.Children[ 1 ] := NewChild;
        Root^.Sizes[ 1 ] := NewSize;
        Root^.Keys[ 1 ].B := Bound;
        FRoot := Root;
        Inc( FHeight );
        Exit;
      End; { If }
      Parent := Path[ Level ];
      Slot := Slots[ Level ] + 1;
      Dec( Parent^.Sizes[ Slot - 1 ], NewSize );
      If Parent^.Count < <!MAPCLASSNAME>BranchSize Then Begin
        PutInBranch( Parent, Slot, NewChild, NewSize );
        Exit;
      End; { If }
      AtEnd := AtEnd And ( Slot = Parent^.Count );
      If AtEnd Then
        Keep := <!MAPCLASSNAME>BranchSize - <!MAPCLASSNAME>BranchMin
      Else
        Keep := <!MAPCLASSNAME>BranchSize Div 2;
      New( Split );
      Split^.Count := Parent^.Count - Keep;
      For I := 0 To Split^.Count - 1 Do Begin
        Split^.Children[ I ] := Parent^.Children[ Keep + I ];
        Split^.Sizes[ I ] := Parent^.Sizes[ Keep + I ];
        Split^.Keys[ I ].B := Parent^.Keys[ Keep + I ].B;
        Finalize( Parent^.Keys[ Keep + I ] );
        FillChar( Parent^.Keys[ Keep + I ], SizeOf( Parent^.Keys[ 0 ] ), 0 );
      End; { For }
      Parent^.Count := Keep;
      If Slot <= Keep Then
        PutInBranch( Parent, Slot, NewChild, NewSize )
      Else
        PutInBranch( Split, Slot - Keep, NewChild, NewSize );
      NewChild := Split;
      NewSize := 0;
      For I := 0 To Split^.Count - 1 Do
        Inc( NewSize, Split^.Sizes[ I ] );
      Bound := Split^.Keys[ 0 ].B;
      Inc( Level );
    End; { While }
  End; { <!MAPCLASSNAME>.Put }

{+------------------------------------------------------------
 | Procedure <!MAPCLASSNAME>.Add
 |
 | Adds the key with its value.
 | Error Conditions:
 |   A key that is in the map already raises EListError; the
 |   map is unchanged (and an object value stays the caller's).
 +------------------------------------------------------------}
Procedure <!MAPCLASSNAME>.Add( Const Key: <!KEYTYPE>; Const Value: <!VALUETYPE> );
  Begin
    Put( Key, Value, False );
  End; { <!MAPCLASSNAME>.Add }

{+------------------------------------------------------------
 | Procedure <!MAPCLASSNAME>.AddOrSetValue
 |
 | Property   : Items ( write )
 | Adds the key with its value, or gives the key that is in
 | the map already the new value. An owned value that this
 | replaces is freed, unless it is the new value itself.
 +------------------------------------------------------------}
Procedure <!MAPCLASSNAME>.AddOrSetValue( Const Key: <!KEYTYPE>; Const Value: <!VALUETYPE> );
  Begin
    Put( Key, Value, True );
  End; { <!MAPCLASSNAME>.AddOrSetValue }

{+------------------------------------------------------------
 | Function <!MAPCLASSNAME>.TryGetValue
 |
 | Returns    : whether the key is in the map; Value is its
 |              value then, and the default of its type
 |              otherwise.
 +------------------------------------------------------------}
Function <!MAPCLASSNAME>.TryGetValue( Const Key: <!KEYTYPE>; Out Value: <!VALUETYPE> ): Boolean;
  Var
    Leaf: Pointer;
    Pos: Integer;
  Begin
    Result := Locate( Key, Leaf, Pos );
    If Result Then
      Value := <!MAPCLASSNAME>LeafPtr( Leaf )^.Values[ Pos ]
    Else
      { The default of the value type; through its address, so
        that the compiler does not take the clearing for a use. }
      FillChar( Pointer( @Value )^, SizeOf( Value ), 0 );
  End; { <!MAPCLASSNAME>.TryGetValue }

{+------------------------------------------------------------
 | Function <!MAPCLASSNAME>.ContainsKey
 |
 | Returns    : whether the key is in the map.
 +------------------------------------------------------------}
Function <!MAPCLASSNAME>.ContainsKey( Const Key: <!KEYTYPE> ): Boolean;
  Var
    Leaf: Pointer;
    Pos: Integer;
  Begin
    Result := Locate( Key, Leaf, Pos );
  End; { <!MAPCLASSNAME>.ContainsKey }

{+------------------------------------------------------------
 | Function <!MAPCLASSNAME>.Remove
 |
 | Returns    : whether the key was in the map.
 | Description:
 |   Takes the key's entry out of its leaf and frees an owned
 |   value. A leaf left with fewer than a quarter of its room
 |   takes entries from a neighbour or joins it, and so do the
 |   branches above; a root with one child gives way to it.
 +------------------------------------------------------------}
Function <!MAPCLASSNAME>.Remove( Const Key: <!KEYTYPE> ): Boolean;
  Var
    Path: Array[ 0 .. <!MAPCLASSNAME>MaxHeight - 1 ] Of <!MAPCLASSNAME>BranchPtr;
    Slots: Array[ 0 .. <!MAPCLASSNAME>MaxHeight - 1 ] Of Integer;
    Node: Pointer;
    Leaf: <!MAPCLASSNAME>LeafPtr;
    Level, Pos: Integer;
    {$IFDEF TVK_OWNSOBJECTS}
    Old: <!VALUETYPE>;
    {$ENDIF}
  Begin
    Result := False;
    Node := FRoot;
    If Node = Nil Then
      Exit;
    For Level := FHeight - 1 Downto 0 Do Begin
      Path[ Level ] := Node;
      Slots[ Level ] := BranchSearch( Node, Key );
      Node := Path[ Level ]^.Children[ Slots[ Level ] ];
    End; { For }
    Leaf := Node;
    If Not LeafSearch( Leaf, Key, Pos ) Then
      Exit;
    Result := True;
    FCacheLeaf := Nil;
    {$IFDEF TVK_OWNSOBJECTS}
    Old := Leaf^.Values[ Pos ];
    {$ENDIF}
    Finalize( Leaf^.Keys[ Pos ] );
    Finalize( Leaf^.Values[ Pos ] );
    Dec( Leaf^.Count );
    If Pos < Leaf^.Count Then Begin
      Move( Leaf^.Keys[ Pos + 1 ], Leaf^.Keys[ Pos ], ( Leaf^.Count - Pos ) * SizeOf( Leaf^.Keys[ 0 ] ) );
      Move( Leaf^.Values[ Pos + 1 ], Leaf^.Values[ Pos ], ( Leaf^.Count - Pos ) * SizeOf( Leaf^.Values[ 0 ] ) );
    End; { If }
    FillChar( Leaf^.Keys[ Leaf^.Count ], SizeOf( Leaf^.Keys[ 0 ] ), 0 );
    FillChar( Leaf^.Values[ Leaf^.Count ], SizeOf( Leaf^.Values[ 0 ] ), 0 );
    For Level := 0 To FHeight - 1 Do
      Dec( Path[ Level ]^.Sizes[ Slots[ Level ] ] );
    Dec( FCount );
    If ( FHeight > 0 ) And ( Leaf^.Count < <!MAPCLASSNAME>LeafMin ) Then Begin
      FixLeaf( Path[ 0 ], Slots[ 0 ] );
      Level := 0;
      While ( Level < FHeight - 1 ) And ( Path[ Level ]^.Count < <!MAPCLASSNAME>BranchMin ) Do Begin
        FixBranch( Path[ Level + 1 ], Slots[ Level + 1 ] );
        Inc( Level );
      End; { While }
      While ( FHeight > 0 ) And ( <!MAPCLASSNAME>BranchPtr( FRoot )^.Count = 1 ) Do Begin
        Node := FRoot;
        FRoot := <!MAPCLASSNAME>BranchPtr( Node )^.Children[ 0 ];
        Dispose( <!MAPCLASSNAME>BranchPtr( Node ) );
        Dec( FHeight );
      End; { While }
    End { If }
    Else If FCount = 0 Then Begin
      Dispose( Leaf );
      FRoot := Nil;
    End; { If }
    {$IFDEF TVK_OWNSOBJECTS}
    Old.Free;
    {$ENDIF}
  End; { <!MAPCLASSNAME>.Remove }

{+------------------------------------------------------------
 | Procedure <!MAPCLASSNAME>.FixLeaf
 |
 | Child Slot of Parent, a leaf with too few entries, joins a
 | neighbour when both fit into three quarters of a leaf, and
 | else takes entries from it until both hold half of them.
 +------------------------------------------------------------}
Procedure <!MAPCLASSNAME>.FixLeaf( Parent: Pointer; Slot: Integer );
  Var
    P: <!MAPCLASSNAME>BranchPtr;
    L, R: <!MAPCLASSNAME>LeafPtr;
    Left, Total, Moved, J: Integer;
  Begin
    P := Parent;
    If Slot > 0 Then
      Left := Slot - 1
    Else
      Left := 0;
    L := P^.Children[ Left ];
    R := P^.Children[ Left + 1 ];
    Total := L^.Count + R^.Count;
    If Total <= ( 3 * <!MAPCLASSNAME>LeafSize ) Div 4 Then Begin
      { R joins L and goes. }
      Move( R^.Keys[ 0 ], L^.Keys[ L^.Count ], R^.Count * SizeOf( R^.Keys[ 0 ] ) );
      Move( R^.Values[ 0 ], L^.Values[ L^.Count ], R^.Count * SizeOf( R^.Values[ 0 ] ) );
      FillChar( R^.Keys[ 0 ], R^.Count * SizeOf( R^.Keys[ 0 ] ), 0 );
      FillChar( R^.Values[ 0 ], R^.Count * SizeOf( R^.Values[ 0 ] ), 0 );
      L^.Count := Total;
      L^.Next := R^.Next;
      If L^.Next <> Nil Then
        L^.Next^.Prev := L;
      Dispose( R );
      Inc( P^.Sizes[ Left ], P^.Sizes[ Left + 1 ] );
      For J := Left + 1 To P^.Count - 2 Do Begin
        P^.Children[ J ] := P^.Children[ J + 1 ];
        P^.Sizes[ J ] := P^.Sizes[ J + 1 ];
        P^.Keys[ J ].B := P^.Keys[ J + 1 ].B;
      End; { For }
      Dec( P^.Count );
      Finalize( P^.Keys[ P^.Count ] );
      FillChar( P^.Keys[ P^.Count ], SizeOf( P^.Keys[ 0 ] ), 0 );
      Exit;
    End; { If }
    If L^.Count < Total Div 2 Then Begin
      { The first entries of R move to the end of L. }
      Moved := Total Div 2 - L^.Count;
      Move( R^.Keys[ 0 ], L^.Keys[ L^.Count ], Moved * SizeOf( R^.Keys[ 0 ] ) );
      Move( R^.Values[ 0 ], L^.Values[ L^.Count ], Moved * SizeOf( R^.Values[ 0 ] ) );
      Move( R^.Keys[ Moved ], R^.Keys[ 0 ], ( R^.Count - Moved ) * SizeOf( R^.Keys[ 0 ] ) );
      Move( R^.Values[ Moved ], R^.Values[ 0 ], ( R^.Count - Moved ) * SizeOf( R^.Values[ 0 ] ) );
      FillChar( R^.Keys[ R^.Count - Moved ], Moved * SizeOf( R^.Keys[ 0 ] ), 0 );
      FillChar( R^.Values[ R^.Count - Moved ], Moved * SizeOf( R^.Values[ 0 ] ), 0 );
      Inc( L^.Count, Moved );
      Dec( R^.Count, Moved );
    End { If }
    Else Begin
      { The last entries of L move to the front of R. }
      Moved := L^.Count - Total Div 2;
      Move( R^.Keys[ 0 ], R^.Keys[ Moved ], R^.Count * SizeOf( R^.Keys[ 0 ] ) );
      Move( R^.Values[ 0 ], R^.Values[ Moved ], R^.Count * SizeOf( R^.Values[ 0 ] ) );
      Move( L^.Keys[ L^.Count - Moved ], R^.Keys[ 0 ], Moved * SizeOf( R^.Keys[ 0 ] ) );
      Move( L^.Values[ L^.Count - Moved ], R^.Values[ 0 ], Moved * SizeOf( R^.Values[ 0 ] ) );
      FillChar( L^.Keys[ L^.Count - Moved ], Moved * SizeOf( L^.Keys[ 0 ] ), 0 );
      FillChar( L^.Values[ L^.Count - Moved ], Moved * SizeOf( L^.Values[ 0 ] ), 0 );
      Dec( L^.Count, Moved );
      Inc( R^.Count, Moved );
      Moved := -Moved;
    End; { Else }
    Inc( P^.Sizes[ Left ], Moved );
    Dec( P^.Sizes[ Left + 1 ], Moved );
    P^.Keys[ Left + 1 ].B := R^.Keys[ 0 ].B;
  End; { <!MAPCLASSNAME>.FixLeaf }

{+------------------------------------------------------------
 | Procedure <!MAPCLASSNAME>.FixBranch
 |
 | As FixLeaf, for child Slot of Parent, a branch with too few
 | children; the bound between the two moves with them.
 +------------------------------------------------------------}
Procedure <!MAPCLASSNAME>.FixBranch( Parent: Pointer; Slot: Integer );
  Var
    P, L, R: <!MAPCLASSNAME>BranchPtr;
    Left, Total, Moved, J, Size: Integer;
  Begin
    P := Parent;
    If Slot > 0 Then
      Left := Slot - 1
    Else
      Left := 0;
    L := P^.Children[ Left ];
    R := P^.Children[ Left + 1 ];
    Total := L^.Count + R^.Count;
    { R's first child is bounded by the bound between L and R. }
    R^.Keys[ 0 ].B := P^.Keys[ Left + 1 ].B;
    If Total <= ( 3 * <!MAPCLASSNAME>BranchSize ) Div 4 Then Begin
      For J := 0 To R^.Count - 1 Do Begin
        L^.Children[ L^.Count + J ] := R^.Children[ J ];
        L^.Sizes[ L^.Count + J ] := R^.Sizes[ J ];
        L^.Keys[ L^.Count + J ].B := R^.Keys[ J ].B;
      End; { For }
      L^.Count := Total;
      Dispose( R );
      Inc( P^.Sizes[ Left ], P^.Sizes[ Left + 1 ] );
      For J := Left + 1 To P^.Count - 2 Do Begin
        P^.Children[ J ] := P^.Children[ J + 1 ];
        P^.Sizes[ J ] := P^.Sizes[ J + 1 ];
        P^.Keys[ J ].B := P^.Keys[ J + 1 ].B;
      End; { For }
      Dec( P^.Count );
      Finalize( P^.Keys[ P^.Count ] );
      FillChar( P^.Keys[ P^.Count ], SizeOf( P^.Keys[ 0 ] ), 0 );
      Exit;
    End; { If }
    Size := 0;
    If L^.Count < Total Div 2 Then Begin
      Moved := Total Div 2 - L^.Count;
      For J := 0 To Moved - 1 Do Begin
        L^.Children[ L^.Count + J ] := R^.Children[ J ];
        L^.Sizes[ L^.Count + J ] := R^.Sizes[ J ];
        L^.Keys[ L^.Count + J ].B := R^.Keys[ J ].B;
        Inc( Size, R^.Sizes[ J ] );
      End; { For }
      For J := 0 To R^.Count - Moved - 1 Do Begin
        R^.Children[ J ] := R^.Children[ J + Moved ];
        R^.Sizes[ J ] := R^.Sizes[ J + Moved ];
        R^.Keys[ J ].B := R^.Keys[ J + Moved ].B;
      End; { For }
      For J := R^.Count - Moved To R^.Count - 1 Do Begin
        Finalize( R^.Keys[ J ] );
        FillChar( R^.Keys[ J ], SizeOf( R^.Keys[ 0 ] ), 0 );
      End; { For }
      Inc( L^.Count, Moved );
      Dec( R^.Count, Moved );
    End { If }
    Else Begin
      Moved := L^.Count - Total Div 2;
      For J := R^.Count - 1 Downto 0 Do Begin
        R^.Children[ J + Moved ] := R^.Children[ J ];
        R^.Sizes[ J + Moved ] := R^.Sizes[ J ];
        R^.Keys[ J + Moved ].B := R^.Keys[ J ].B;
      End; { For }
      For J := 0 To Moved - 1 Do Begin
        R^.Children[ J ] := L^.Children[ L^.Count - Moved + J ];
        R^.Sizes[ J ] := L^.Sizes[ L^.Count - Moved + J ];
        R^.Keys[ J ].B := L^.Keys[ L^.Count - Moved + J ].B;
        Finalize( L^.Keys[ L^.Count - Moved + J ] );
        FillChar( L^.Keys[ L^.Count - Moved + J ], SizeOf( L^.Keys[ 0 ] ), 0 );
        Dec( Size, R^.Sizes[ J ] );
      End; { For }
      Dec( L^.Count, Moved );
      Inc( R^.Count, Moved );
    End; { Else }
    Inc( P^.Sizes[ Left ], Size );
    Dec( P^.Sizes[ Left + 1 ], Size );
    P^.Keys[ Left + 1 ].B := R^.Keys[ 0 ].B;
  End; { <!MAPCLASSNAME>.FixBranch }

{+------------------------------------------------------------
 | Procedure <!MAPCLASSNAME>.Clear
 |
 | Removes every entry, freeing the values the map owns in
 | key order, and releases the nodes.
 +------------------------------------------------------------}
Procedure <!MAPCLASSNAME>.Clear;

  Procedure Release( Node: Pointer; Level: Integer );
    Var
      J: Integer;
    Begin
      If Level = 0 Then
        Dispose( <!MAPCLASSNAME>LeafPtr( Node ) )
      Else Begin
        For J := 0 To <!MAPCLASSNAME>BranchPtr( Node )^.Count - 1 Do
          Release( <!MAPCLASSNAME>BranchPtr( Node )^.Children[ J ], Level - 1 );
        Dispose( <!MAPCLASSNAME>BranchPtr( Node ) );
      End; { Else }
    End; { Release }

  {$IFDEF TVK_OWNSOBJECTS}
  Var
    Leaf: <!MAPCLASSNAME>LeafPtr;
    J: Integer;
    Old: <!VALUETYPE>;
  {$ENDIF}
  Begin
    {$IFDEF TVK_OWNSOBJECTS}
    Leaf := EdgeLeaf( False );
    While Leaf <> Nil Do Begin
      For J := 0 To Leaf^.Count - 1 Do Begin
        Old := Leaf^.Values[ J ];
        Leaf^.Values[ J ] := Nil;
        Old.Free;
      End; { For }
      Leaf := Leaf^.Next;
    End; { While }
    {$ENDIF}
    If FRoot <> Nil Then
      Release( FRoot, FHeight );
    FRoot := Nil;
    FHeight := 0;
    FCount := 0;
    FCacheLeaf := Nil;
  End; { <!MAPCLASSNAME>.Clear }

{+------------------------------------------------------------
 | Function <!MAPCLASSNAME>.EdgeLeaf
 |
 | Returns    : the first leaf, or with Last the last one; Nil
 |              in an empty map.
 +------------------------------------------------------------}
Function <!MAPCLASSNAME>.EdgeLeaf( Last: Boolean ): Pointer;
  Var
    Level: Integer;
  Begin
    Result := FRoot;
    If Result = Nil Then
      Exit;
    For Level := FHeight - 1 Downto 0 Do
      With <!MAPCLASSNAME>BranchPtr( Result )^ Do
        If Last Then
          Result := Children[ Count - 1 ]
        Else
          Result := Children[ 0 ];
  End; { <!MAPCLASSNAME>.EdgeLeaf }

{+------------------------------------------------------------
 | Function <!MAPCLASSNAME>.LeafAt
 |
 | Returns    : the leaf that holds entry Index, and in Pos
 |              its place there. An entry in the leaf read last
 |              or in a neighbour of it is found without a
 |              search, any other one by counting down the
 |              branches.
 | Error Conditions:
 |   An index outside 0 .. Count - 1 raises EListError.
 +------------------------------------------------------------}
Function <!MAPCLASSNAME>.LeafAt( Index: Integer; Out Pos: Integer ): Pointer;
  Var
    Level, Child: Integer;
    Leaf: <!MAPCLASSNAME>LeafPtr;
  Begin
    If ( Index < 0 ) Or ( Index >= FCount ) Then
      Raise EListError.CreateFmt( '<!MAPCLASSNAME> index (%d) out of bounds', [ Index ] );
    Leaf := FCacheLeaf;
    If Leaf <> Nil Then Begin
      If ( Index >= FCacheFirst + Leaf^.Count ) And ( Leaf^.Next <> Nil )
         And ( Index < FCacheFirst + Leaf^.Count + Leaf^.Next^.Count ) Then Begin
        Inc( FCacheFirst, Leaf^.Count );
        Leaf := Leaf^.Next;
      End { If }
      Else If ( Index < FCacheFirst ) And ( Leaf^.Prev <> Nil )
              And ( Index >= FCacheFirst - Leaf^.Prev^.Count ) Then Begin
        Leaf := Leaf^.Prev;
        Dec( FCacheFirst, Leaf^.Count );
      End; { If }
      If ( Index >= FCacheFirst ) And ( Index < FCacheFirst + Leaf^.Count ) Then Begin
        FCacheLeaf := Leaf;
        Pos := Index - FCacheFirst;
        Result := Leaf;
        Exit;
      End; { If }
    End; { If }
    Result := FRoot;
    Pos := Index;
    For Level := FHeight - 1 Downto 0 Do
      With <!MAPCLASSNAME>BranchPtr( Result )^ Do Begin
        Child := 0;
        While Pos >= Sizes[ Child ] Do Begin
          Dec( Pos, Sizes[ Child ] );
          Inc( Child );
        End; { While }
        Result := Children[ Child ];
      End; { With }
    FCacheLeaf := Result;
    FCacheFirst := Index - Pos;
  End; { <!MAPCLASSNAME>.LeafAt }

{+------------------------------------------------------------
 | Properties Keys and Values ( read )
 |
 | The key and the value of entry Index, 0 .. Count - 1, in
 | key order.
 | Error Conditions:
 |   An invalid index raises EListError.
 +------------------------------------------------------------}
Function <!MAPCLASSNAME>.GetKey( Index: Integer ): <!KEYTYPE>;
  Var
    Pos: Integer;
  Begin
    Result := <!MAPCLASSNAME>LeafPtr( LeafAt( Index, Pos ) )^.Keys[ Pos ].B;
  End; { <!MAPCLASSNAME>.GetKey }

Function <!MAPCLASSNAME>.GetValue( Index: Integer ): <!VALUETYPE>;
  Var
    Pos: Integer;
  Begin
    Result := <!MAPCLASSNAME>LeafPtr( LeafAt( Index, Pos ) )^.Values[ Pos ];
  End; { <!MAPCLASSNAME>.GetValue }

{+------------------------------------------------------------
 | Function <!MAPCLASSNAME>.GetItem
 |
 | Property   : Items ( read )
 | Error Conditions:
 |   A key that is not in the map raises EListError.
 +------------------------------------------------------------}
Function <!MAPCLASSNAME>.GetItem( Const Key: <!KEYTYPE> ): <!VALUETYPE>;
  Var
    Leaf: Pointer;
    Pos: Integer;
  Begin
    If Not Locate( Key, Leaf, Pos ) Then
      Raise EListError.Create( 'Key not found in <!MAPCLASSNAME>' );
    Result := <!MAPCLASSNAME>LeafPtr( Leaf )^.Values[ Pos ];
  End; { <!MAPCLASSNAME>.GetItem }

{+------------------------------------------------------------
 | Properties First and Last ( read )
 |
 | The least and the greatest key.
 | Error Conditions:
 |   An empty map raises EListError.
 +------------------------------------------------------------}
Function <!MAPCLASSNAME>.GetFirst: <!KEYTYPE>;
  Begin
    If FCount = 0 Then
      Raise EListError.Create( '<!MAPCLASSNAME> is empty: it has no first key' );
    Result := <!MAPCLASSNAME>LeafPtr( EdgeLeaf( False ) )^.Keys[ 0 ].B;
  End; { <!MAPCLASSNAME>.GetFirst }

Function <!MAPCLASSNAME>.GetLast: <!KEYTYPE>;
  Var
    Leaf: <!MAPCLASSNAME>LeafPtr;
  Begin
    If FCount = 0 Then
      Raise EListError.Create( '<!MAPCLASSNAME> is empty: it has no last key' );
    Leaf := EdgeLeaf( True );
    Result := Leaf^.Keys[ Leaf^.Count - 1 ].B;
  End; { <!MAPCLASSNAME>.GetLast }

{+------------------------------------------------------------
 | Function <!MAPCLASSNAME>.Floor
 |
 | Returns    : whether the map holds a key at most Key; Found
 |              is the greatest such key then, and the default
 |              of its type otherwise.
 +------------------------------------------------------------}
Function <!MAPCLASSNAME>.Floor( Const Key: <!KEYTYPE>; Out Found: <!KEYTYPE> ): Boolean;
  Var
    Node: Pointer;
    Leaf: <!MAPCLASSNAME>LeafPtr;
    Pos: Integer;
  Begin
    Result := False;
    If Not Locate( Key, Node, Pos ) Then Begin
      Leaf := Node;
      Dec( Pos );
      If ( Pos < 0 ) And ( Leaf <> Nil ) Then Begin
        Leaf := Leaf^.Prev;
        If Leaf <> Nil Then
          Pos := Leaf^.Count - 1;
      End; { If }
      If ( Leaf = Nil ) Or ( Pos < 0 ) Then Begin
        { The default of the key type; through its address, so that
          the compiler does not take the clearing for a use. }
        FillChar( Pointer( @Found )^, SizeOf( Found ), 0 );
        Exit;
      End; { If }
      Node := Leaf;
    End; { If }
    Found := <!MAPCLASSNAME>LeafPtr( Node )^.Keys[ Pos ].B;
    Result := True;
  End; { <!MAPCLASSNAME>.Floor }

{+------------------------------------------------------------
 | Function <!MAPCLASSNAME>.Ceiling
 |
 | Returns    : whether the map holds a key at least Key;
 |              Found is the least such key then, and the
 |              default of its type otherwise.
 +------------------------------------------------------------}
Function <!MAPCLASSNAME>.Ceiling( Const Key: <!KEYTYPE>; Out Found: <!KEYTYPE> ): Boolean;
  Var
    Node: Pointer;
    Leaf: <!MAPCLASSNAME>LeafPtr;
    Pos: Integer;
  Begin
    Result := False;
    If Not Locate( Key, Node, Pos ) Then Begin
      Leaf := Node;
      If ( Leaf <> Nil ) And ( Pos = Leaf^.Count ) Then Begin
        Leaf := Leaf^.Next;
        Pos := 0;
      End; { If }
      If ( Leaf = Nil ) Or ( Pos >= Leaf^.Count ) Then Begin
        { The default of the key type; through its address, so that
          the compiler does not take the clearing for a use. }
        FillChar( Pointer( @Found )^, SizeOf( Found ), 0 );
        Exit;
      End; { If }
      Node := Leaf;
    End; { If }
    Found := <!MAPCLASSNAME>LeafPtr( Node )^.Keys[ Pos ].B;
    Result := True;
  End; { <!MAPCLASSNAME>.Ceiling }

{+------------------------------------------------------------
 | Functions IndexOf, IndexOfFloor and IndexOfCeiling
 |
 | Returns    : the index (for Keys and Values) of Key, or -1
 |              when it is not in the map; of the greatest key
 |              at most Key, or -1 when there is none; of the
 |              least key at least Key, or Count when there is
 |              none (it is the number of keys before Key).
 +------------------------------------------------------------}
Function <!MAPCLASSNAME>.IndexOf( Const Key: <!KEYTYPE> ): Integer;
  Var
    Found: Boolean;
  Begin
    Result := Rank( Key, Found );
    If Not Found Then
      Result := -1;
  End; { <!MAPCLASSNAME>.IndexOf }

Function <!MAPCLASSNAME>.IndexOfFloor( Const Key: <!KEYTYPE> ): Integer;
  Var
    Found: Boolean;
  Begin
    Result := Rank( Key, Found );
    If Not Found Then
      Dec( Result );
  End; { <!MAPCLASSNAME>.IndexOfFloor }

Function <!MAPCLASSNAME>.IndexOfCeiling( Const Key: <!KEYTYPE> ): Integer;
  Var
    Found: Boolean;
  Begin
    Result := Rank( Key, Found );
  End; { <!MAPCLASSNAME>.IndexOfCeiling }

{+------------------------------------------------------------
 | Function <!MAPCLASSNAME>.Range
 |
 | Returns    : the number of keys from Low to High, both
 |              included (0 when High comes before Low).
 |              FirstIndex is the index of the first of them,
 |              or where it would be: IndexOfCeiling( Low ).
 |              Keys[ FirstIndex ] .. Keys[ FirstIndex +
 |              Result - 1 ] are the keys, read in turn without
 |              a search.
 +------------------------------------------------------------}
Function <!MAPCLASSNAME>.Range( Const Low, High: <!KEYTYPE>; Out FirstIndex: Integer ): Integer;
  Begin
    FirstIndex := IndexOfCeiling( Low );
    Result := IndexOfFloor( High ) - FirstIndex + 1;
    If Result < 0 Then
      Result := 0;
  End; { <!MAPCLASSNAME>.Range }

{$IFDEF TVK_ENUMERATOR}
{+------------------------------------------------------------
 | Function <!MAPCLASSNAME>.GetEnumerator
 |
 | Returns    : a new enumerator of the entries in key order,
 |              for for ... in; the loop frees it.
 +------------------------------------------------------------}
Function <!MAPCLASSNAME>.GetEnumerator: <!MAPCLASSNAME>Enumerator;
  Begin
    Result := <!MAPCLASSNAME>Enumerator.Create( Self );
  End; { <!MAPCLASSNAME>.GetEnumerator }

Constructor <!MAPCLASSNAME>Enumerator.Create( AOwner: <!MAPCLASSNAME> );
  Begin
    inherited Create;
    FLeaf := AOwner.EdgeLeaf( False );
    FPos := -1;
  End; { <!MAPCLASSNAME>Enumerator.Create }

Function <!MAPCLASSNAME>Enumerator.MoveNext: Boolean;
  Begin
    Inc( FPos );
    While ( FLeaf <> Nil ) And ( FPos >= <!MAPCLASSNAME>LeafPtr( FLeaf )^.Count ) Do Begin
      FLeaf := <!MAPCLASSNAME>LeafPtr( FLeaf )^.Next;
      FPos := 0;
    End; { While }
    Result := FLeaf <> Nil;
  End; { <!MAPCLASSNAME>Enumerator.MoveNext }

Function <!MAPCLASSNAME>Enumerator.GetCurrent: <!MAPCLASSNAME>Pair;
  Begin
    Result.Key := <!MAPCLASSNAME>LeafPtr( FLeaf )^.Keys[ FPos ].B;
    Result.Value := <!MAPCLASSNAME>LeafPtr( FLeaf )^.Values[ FPos ];
  End; { <!MAPCLASSNAME>Enumerator.GetCurrent }
{$ENDIF}

End { <!UNITNAME> }.
