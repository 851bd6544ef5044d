{+------------------------------------------------------------
 | Unit <!UNITNAME>
 |
 | Version: 1.0  Created: <!DATE>
 | Author : Tarvick Version <!VERSION>
 | Template: hash_set.tpl
 | Description:
 |   Declares <!SETCLASSNAME>, a hash set of <!DATATYPE> items:
 |   Add (whether it added), Contains, Remove, Clear, Count,
 |   Items[i] for i from 0 to Count - 1 to visit every item
 |   (for ... in visits them in that order), and UnionWith,
 |   IntersectWith, ExceptWith and IsSubsetOf with another
 |   <!SETCLASSNAME>. The items lie in one array, chained into
 |   buckets whose number is a power of two and never below
 |   Count. The unit needs only Classes and SysUtils, and
 |   switches short-circuit Boolean evaluation and long strings
 |   on for itself: in Free Pascal's ObjFPC mode without H+, a
 |   string item of the unit is AnsiString.
 |   Checked with Free Pascal 3.2.2 (modes Delphi, DelphiUnicode
 |   and ObjFPC; i386 and x86_64), range, overflow and complete
 |   Boolean evaluation switched on and off.
 |   Hash     : <!HASH>
 |   Equality : <!EQUALS>
 |
 | Macros:
 |   UNITNAME     the unit's name and file name
 |   SETCLASSNAME the class's name
 |   DATATYPE     the item type
 |   HASH         a Cardinal expression that hashes the item A;
 |                equal items must hash alike. The set mixes
 |                it further, so a plain value is good enough:
 |                  Cardinal(A)     ordinals up to 32 bits
 |                  HashOrdinal(A)  Int64 and other ordinals
 |                  HashPointer(A)  objects and pointers, by
 |                                  address
 |                  HashString(A)   strings by their characters
 |                                  (string, AnsiString,
 |                                  WideString, UnicodeString:
 |                                  each type has its own, so
 |                                  no item is converted)
 |                  HashText(A)     the same, but ASCII letters
 |                                  of either case hash alike
 |                (these functions are declared by this unit, as
 |                by the units of hash_map.tpl, with the same
 |                results). Overflow and range checks are off in
 |                it. A record combines its fields' hashes:
 |                  HashOrdinal(A.Key) Xor HashString(A.Name)
 |   EQUALS       a Boolean expression that is true when the
 |                items A and B are equal:
 |                  A = B           ordinals, objects, strings
 |                                  by their characters
 |                  SameAsciiText(A, B)  with HashText(A):
 |                                  strings the same but for
 |                                  the case of the ASCII
 |                                  letters a to z; any other
 |                                  letter counts as itself
 |                                  (e and E are alike, e-acute
 |                                  and E-acute are not). Free
 |                                  Pascal's SameText takes
 |                                  AnsiString and would lose
 |                                  the characters of a
 |                                  UnicodeString item.
 |                  (A.Key = B.Key) And (A.Name = B.Name)
 |                                  a record, field by field
 |   USESCLAUSE   empty, or more units each preceded by a
 |                comma: , Shapes
 |
 | Options:
 |   Contains and owns Objects (--owns-objects) makes no sense
 |     here: UnionWith puts the same objects in two sets, and
 |     neither could free them. A set of objects holds them by
 |     reference; free them yourself.
 |   Datasize is greater than 4 bytes (--use-pointers) and
 |   Generate compare procedure (--compare-proc) make no sense
 |     here either: items of any size lie in the array, and are
 |     compared by EQUALS. The unit stops with an error when
 |     any of the three is set.
 |
 | Example:
 |   tarvick-cli -D UNITNAME=WordSets -D USESCLAUSE=
 |     -D SETCLASSNAME=TWordSet -D DATATYPE=AnsiString
 |     -D "HASH=HashString(A)" -D "EQUALS=A = B"
 |     --allow-undefined templates/hash_set.tpl -o units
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

{ UnicodeString, which the string helpers take besides AnsiString and
  WideString: Free Pascal, and Delphi 2009 and later. }
{$IFDEF FPC}
  {$DEFINE TVK_UNICODESTRING}
{$ELSE}
  {$IF CompilerVersion >= 20.0}
    {$DEFINE TVK_UNICODESTRING}
  {$IFEND}
{$ENDIF}

{$IFDEF TVK_OWNSOBJECTS}
  {$MESSAGE ERROR 'UnionWith puts the same objects in two hash sets, and neither could free them: the owns-objects option makes no sense for a hash set (free the objects yourself).'}
{$ENDIF}
{$IFDEF TVK_USEPOINTERS}
  {$MESSAGE ERROR 'The hash set holds its items in an array whatever their size: the use-pointers option makes no sense for it.'}
{$ENDIF}
{$IFDEF TVK_USECOMPAREPROC}
  {$MESSAGE ERROR 'The hash set compares items with the EQUALS expression: the compare-proc option makes no sense for it.'}
{$ENDIF}

Type
  { One item of the set. It is called B because the EQUALS
    expression sees the item of the set under that name. }
  <!SETCLASSNAME>Entry = Record
    Hash: Cardinal;
    Next: Integer;
    B: <!DATATYPE>;
  End;

  <!SETCLASSNAME> = Class;

  {$IFDEF TVK_ENUMERATOR}
  <!SETCLASSNAME>Enumerator = Class
  Private
    FSet: <!SETCLASSNAME>;
    FIndex: Integer;
    Function GetCurrent: <!DATATYPE>;
  Public
    Constructor Create( AOwner: <!SETCLASSNAME> );
    Function MoveNext: Boolean;
    Property Current: <!DATATYPE> Read GetCurrent;
  End;
  {$ENDIF}

  <!SETCLASSNAME> = Class
  Private
    { Entries 0 .. FCount - 1 are in use. FBuckets holds the
      first entry of each bucket, FEntries[ i ].Next the next
      one, -1 ends a chain. }
    FEntries: Array Of <!SETCLASSNAME>Entry;
    FBuckets: Array Of Integer;
    FCount: Integer;
    FShift: Integer;
    Function  HashOf( Const A: <!DATATYPE> ): Cardinal;
    Function  FindEntry( Const A: <!DATATYPE>; AHash: Cardinal ): Integer;
    Procedure Append( Const Item: <!DATATYPE>; AHash: Cardinal );
    Procedure Grow;
    Procedure DeleteEntry( Index: Integer );
    Function  GetItem( Index: Integer ): <!DATATYPE>;

  Public
    Destructor Destroy; override;

    Function  Add( Const Item: <!DATATYPE> ): Boolean;
    Function  Contains( Const A: <!DATATYPE> ): Boolean;
    Function  Remove( Const Item: <!DATATYPE> ): Boolean;
    Procedure Clear;
    Procedure UnionWith( Other: <!SETCLASSNAME> );
    Procedure IntersectWith( Other: <!SETCLASSNAME> );
    Procedure ExceptWith( Other: <!SETCLASSNAME> );
    Function  IsSubsetOf( Other: <!SETCLASSNAME> ): Boolean;
    {$IFDEF TVK_ENUMERATOR}
    Function  GetEnumerator: <!SETCLASSNAME>Enumerator;
    {$ENDIF}

    Property Count: Integer read FCount;
    Property Items[ Index: Integer ]: <!DATATYPE> read GetItem; default;
  End;

{ Ready hashes for the HASH macro and a comparison for EQUALS. The
  units of hash_map.tpl and hash_set.tpl declare the same ones, with
  the same results, so a program may use either unit's. Each string
  type has its own overload: a key is never converted. }
Function HashOrdinal( Value: Int64 ): Cardinal;
Function HashPointer( P: Pointer ): Cardinal;
{$IFDEF TVK_UNICODESTRING}
Function HashString( Const S: UnicodeString ): Cardinal; overload;
{$ENDIF}
Function HashString( Const S: WideString ): Cardinal; overload;
Function HashString( Const S: AnsiString ): Cardinal; overload;
{$IFDEF TVK_UNICODESTRING}
Function HashText( Const S: UnicodeString ): Cardinal; overload;
{$ENDIF}
Function HashText( Const S: WideString ): Cardinal; overload;
Function HashText( Const S: AnsiString ): Cardinal; overload;
{$IFDEF TVK_UNICODESTRING}
Function SameAsciiText( Const A, B: UnicodeString ): Boolean; overload;
{$ENDIF}
Function SameAsciiText( Const A, B: WideString ): Boolean; overload;
Function SameAsciiText( Const A, B: AnsiString ): Boolean; overload;

Implementation

{ The hashes multiply and shift: they are meant to wrap around. }
{$IFOPT Q+} {$DEFINE TVK_CHECK_Q} {$ENDIF}
{$IFOPT R+} {$DEFINE TVK_CHECK_R} {$ENDIF}
{$Q-} {$R-}

Type
  TVKBytePointer = ^Byte;
  TVKWordPointer = ^Word;
  TVKCardinalPointer = ^Cardinal;

Function HashOrdinal( Value: Int64 ): Cardinal;
  Begin
    Result := Cardinal( Value ) Xor Cardinal( Value Shr 32 );
  End; { HashOrdinal }

Function HashPointer( P: Pointer ): Cardinal;
  Var
    { The address seen as two halves, without a conversion
      between pointer and number. }
    Address: Record
      Case Integer Of
        0: ( Low, High: Cardinal );
        1: ( Value: Pointer );
    End;
  Begin
    Address.Low := 0;
    Address.High := 0;
    Address.Value := P;
    Result := Address.Low Xor Address.High;
  End; { HashPointer }

{ Size bytes from P, four at a time (the characters of a string start
  on a boundary of four), each step a multiplication by an odd
  constant; the last shift brings the high bits down into the low
  ones. }
Function HashBytes( P: Pointer; Size: Integer ): Cardinal;
  Var
    Four: TVKCardinalPointer;
    One: TVKBytePointer;
  Begin
    Result := 2166136261 Xor Cardinal( Size );
    Four := P;
    While Size >= 4 Do Begin
      Result := ( Result Xor Four^ ) * 2654435761;
      Inc( Four );
      Dec( Size, 4 );
    End; { While }
    One := TVKBytePointer( Four );
    While Size > 0 Do Begin
      Result := ( Result Xor One^ ) * 16777619;
      Inc( One );
      Dec( Size );
    End; { While }
    Result := Result Xor ( Result Shr 15 );
  End; { HashBytes }

{$IFDEF TVK_UNICODESTRING}
Function HashString( Const S: UnicodeString ): Cardinal;
  Begin
    Result := HashBytes( Pointer( S ), 2 * Length( S ) );
  End; { HashString }
{$ENDIF}

Function HashString( Const S: WideString ): Cardinal;
  Begin
    Result := HashBytes( Pointer( S ), 2 * Length( S ) );
  End; { HashString }

{ As HashBytes( Pointer( S ), Length( S ) ), without the call: the
  hash of AnsiString keys is the one that lookups spend most time
  in. }
Function HashString( Const S: AnsiString ): Cardinal;
  Var
    Four: TVKCardinalPointer;
    One: TVKBytePointer;
    Size: Integer;
  Begin
    Size := Length( S );
    Result := 2166136261 Xor Cardinal( Size );
    Four := Pointer( S );
    While Size >= 4 Do Begin
      Result := ( Result Xor Four^ ) * 2654435761;
      Inc( Four );
      Dec( Size, 4 );
    End; { While }
    One := TVKBytePointer( Four );
    While Size > 0 Do Begin
      Result := ( Result Xor One^ ) * 16777619;
      Inc( One );
      Dec( Size );
    End; { While }
    Result := Result Xor ( Result Shr 15 );
  End; { HashString }

{ FNV-1a over Count characters of one byte (Size 1) or two from P,
  with a to z taken as A to Z. }
Function HashFolded( P: Pointer; Count, Size: Integer ): Cardinal;
  Var
    One: TVKBytePointer;
    Two: TVKWordPointer;
    I: Integer;
    C: Cardinal;
  Begin
    Result := 2166136261;
    One := P;
    Two := P;
    For I := 1 To Count Do Begin
      If Size = 1 Then Begin
        C := One^;
        Inc( One );
      End
      Else Begin
        C := Two^;
        Inc( Two );
      End; { Else }
      If ( C >= Ord( 'a' ) ) And ( C <= Ord( 'z' ) ) Then
        Dec( C, Ord( 'a' ) - Ord( 'A' ) );
      Result := ( Result Xor C ) * 16777619;
    End; { For }
  End; { HashFolded }

{$IFDEF TVK_UNICODESTRING}
Function HashText( Const S: UnicodeString ): Cardinal;
  Begin
    Result := HashFolded( Pointer( S ), Length( S ), 2 );
  End; { HashText }
{$ENDIF}

Function HashText( Const S: WideString ): Cardinal;
  Begin
    Result := HashFolded( Pointer( S ), Length( S ), 2 );
  End; { HashText }

Function HashText( Const S: AnsiString ): Cardinal;
  Begin
    Result := HashFolded( Pointer( S ), Length( S ), 1 );
  End; { HashText }

{ Whether Count characters of one byte at P and Q are the same,
  a to z taken as A to Z. }
Function SameFoldedBytes( P, Q: TVKBytePointer; Count: Integer ): Boolean;
  Var
    I: Integer;
    X, Y: Cardinal;
  Begin
    Result := False;
    For I := 1 To Count Do Begin
      X := P^;
      Y := Q^;
      If X <> Y Then Begin
        If ( X >= Ord( 'a' ) ) And ( X <= Ord( 'z' ) ) Then
          Dec( X, Ord( 'a' ) - Ord( 'A' ) );
        If ( Y >= Ord( 'a' ) ) And ( Y <= Ord( 'z' ) ) Then
          Dec( Y, Ord( 'a' ) - Ord( 'A' ) );
        If X <> Y Then
          Exit;
      End; { If }
      Inc( P );
      Inc( Q );
    End; { For }
    Result := True;
  End; { SameFoldedBytes }

{ The same for characters of two bytes. }
Function SameFoldedWords( P, Q: TVKWordPointer; Count: Integer ): Boolean;
  Var
    I: Integer;
    X, Y: Cardinal;
  Begin
    Result := False;
    For I := 1 To Count Do Begin
      X := P^;
      Y := Q^;
      If X <> Y Then Begin
        If ( X >= Ord( 'a' ) ) And ( X <= Ord( 'z' ) ) Then
          Dec( X, Ord( 'a' ) - Ord( 'A' ) );
        If ( Y >= Ord( 'a' ) ) And ( Y <= Ord( 'z' ) ) Then
          Dec( Y, Ord( 'a' ) - Ord( 'A' ) );
        If X <> Y Then
          Exit;
      End; { If }
      Inc( P );
      Inc( Q );
    End; { For }
    Result := True;
  End; { SameFoldedWords }

{$IFDEF TVK_UNICODESTRING}
Function SameAsciiText( Const A, B: UnicodeString ): Boolean;
  Begin
    Result := ( Length( A ) = Length( B ) )
              And SameFoldedWords( Pointer( A ), Pointer( B ), Length( A ) );
  End; { SameAsciiText }
{$ENDIF}

Function SameAsciiText( Const A, B: WideString ): Boolean;
  Begin
    Result := ( Length( A ) = Length( B ) )
              And SameFoldedWords( Pointer( A ), Pointer( B ), Length( A ) );
  End; { SameAsciiText }

Function SameAsciiText( Const A, B: AnsiString ): Boolean;
  Begin
    Result := ( Length( A ) = Length( B ) )
              And SameFoldedBytes( Pointer( A ), Pointer( B ), Length( A ) );
  End; { SameAsciiText }

{+------------------------------------------------------------
 | Function <!SETCLASSNAME>.HashOf
 |
 | Returns    : the hash of item A, mixed by a multiplication
 |              with the golden ratio, so that its top bits,
 |              which pick the bucket, depend on all of it.
 +------------------------------------------------------------}
Function <!SETCLASSNAME>.HashOf( Const A: <!DATATYPE> ): Cardinal;
  Begin
    Result := Cardinal( <!HASH> ) * Cardinal( 2654435769 );
  End; { <!SETCLASSNAME>.HashOf }

{$IFDEF TVK_CHECK_Q} {$Q+} {$ENDIF}
{$IFDEF TVK_CHECK_R} {$R+} {$ENDIF}

{$IFDEF TVK_ENUMERATOR}
{+------------------------------------------------------------
 | <!SETCLASSNAME>Enumerator
 |
 | Visits the items of AOwner in Items[i] order, as for ... in
 | asks: MoveNext, then Current, until MoveNext is False.
 +------------------------------------------------------------}
Constructor <!SETCLASSNAME>Enumerator.Create( AOwner: <!SETCLASSNAME> );
  Begin
    inherited Create;
    FSet := AOwner;
    FIndex := -1;
  End; { <!SETCLASSNAME>Enumerator.Create }

Function <!SETCLASSNAME>Enumerator.MoveNext: Boolean;
  Begin
    Inc( FIndex );
    Result := FIndex < FSet.FCount;
  End; { <!SETCLASSNAME>Enumerator.MoveNext }

Function <!SETCLASSNAME>Enumerator.GetCurrent: <!DATATYPE>;
  Begin
    Result := FSet.GetItem( FIndex );
  End; { <!SETCLASSNAME>Enumerator.GetCurrent }

Function <!SETCLASSNAME>.GetEnumerator: <!SETCLASSNAME>Enumerator;
  Begin
    Result := <!SETCLASSNAME>Enumerator.Create( Self );
  End; { <!SETCLASSNAME>.GetEnumerator }
{$ENDIF}

{+------------------------------------------------------------
 | Destructor <!SETCLASSNAME>.Destroy
 +------------------------------------------------------------}
Destructor <!SETCLASSNAME>.Destroy;
  Begin
    Clear;
    inherited Destroy;
  End; { <!SETCLASSNAME>.Destroy }

{+------------------------------------------------------------
 | Function <!SETCLASSNAME>.FindEntry
 |
 | Returns    : the index of the entry whose item equals A (of
 |              hash AHash), or -1.
 +------------------------------------------------------------}
Function <!SETCLASSNAME>.FindEntry( Const A: <!DATATYPE>; AHash: Cardinal ): Integer;
  Begin
    If FCount = 0 Then Begin
      Result := -1;
      Exit;
    End; { If }
    Result := FBuckets[ AHash Shr FShift ];
    While Result >= 0 Do Begin
      With FEntries[ Result ] Do Begin
        If ( Hash = AHash ) And ( <!EQUALS> ) Then
          Exit;
        Result := Next;
      End; { With }
    End; { While }
  End; { <!SETCLASSNAME>.FindEntry }

{+------------------------------------------------------------
 | Procedure <!SETCLASSNAME>.Grow
 |
 | Doubles the entries (8 at first) and the buckets, as many,
 | and chains every entry again from its stored hash.
 +------------------------------------------------------------}
Procedure <!SETCLASSNAME>.Grow;
  Var
    Size, I, Bucket: Integer;
  Begin
    Size := 2 * Length( FEntries );
    If Size < 8 Then
      Size := 8;
    SetLength( FEntries, Size );
    { Every chain is made anew: all bits set is -1 in every
      bucket. }
    SetLength( FBuckets, Size );
    FillChar( FBuckets[ 0 ], Size * SizeOf( Integer ), $FF );
    FShift := 32;
    While Size > 1 Do Begin
      Dec( FShift );
      Size := Size Shr 1;
    End; { While }
    For I := 0 To FCount - 1 Do Begin
      Bucket := FEntries[ I ].Hash Shr FShift;
      FEntries[ I ].Next := FBuckets[ Bucket ];
      FBuckets[ Bucket ] := I;
    End; { For }
  End; { <!SETCLASSNAME>.Grow }

{+------------------------------------------------------------
 | Procedure <!SETCLASSNAME>.Append
 |
 | Adds an entry for an item that is not in the set.
 +------------------------------------------------------------}
Procedure <!SETCLASSNAME>.Append( Const Item: <!DATATYPE>; AHash: Cardinal );
  Var
    Bucket: Integer;
  Begin
    If FCount = Length( FEntries ) Then
      Grow;
    Bucket := AHash Shr FShift;
    FEntries[ FCount ].Hash := AHash;
    FEntries[ FCount ].Next := FBuckets[ Bucket ];
    FEntries[ FCount ].B := Item;
    FBuckets[ Bucket ] := FCount;
    Inc( FCount );
  End; { <!SETCLASSNAME>.Append }

{+------------------------------------------------------------
 | Procedure <!SETCLASSNAME>.DeleteEntry
 |
 | Takes entry Index out of its chain and moves the last entry
 | into its place, so that entries 0 .. Count - 1 stay in use.
 | The order of Items changes only there.
 +------------------------------------------------------------}
Procedure <!SETCLASSNAME>.DeleteEntry( Index: Integer );
  Var
    Link, Last: Integer;
  Begin
    Link := FBuckets[ FEntries[ Index ].Hash Shr FShift ];
    If Link = Index Then
      FBuckets[ FEntries[ Index ].Hash Shr FShift ] := FEntries[ Index ].Next
    Else Begin
      While FEntries[ Link ].Next <> Index Do
        Link := FEntries[ Link ].Next;
      FEntries[ Link ].Next := FEntries[ Index ].Next;
    End; { Else }
    Finalize( FEntries[ Index ] );
    Last := FCount - 1;
    If Index < Last Then Begin
      { The chain that leads to the last entry leads to its new
        place instead. }
      Link := FBuckets[ FEntries[ Last ].Hash Shr FShift ];
      If Link = Last Then
        FBuckets[ FEntries[ Last ].Hash Shr FShift ] := Index
      Else Begin
        While FEntries[ Link ].Next <> Last Do
          Link := FEntries[ Link ].Next;
        FEntries[ Link ].Next := Index;
      End; { Else }
      { The entry moves as bytes: the one left behind is cleared
        without finalizing what it shared with its new place. }
      Move( FEntries[ Last ], FEntries[ Index ], SizeOf( FEntries[ Index ] ) );
    End; { If }
    FillChar( FEntries[ Last ], SizeOf( FEntries[ Last ] ), 0 );
    FCount := Last;
  End; { <!SETCLASSNAME>.DeleteEntry }

{+------------------------------------------------------------
 | Function <!SETCLASSNAME>.Add
 |
 | Returns    : True when the item was added, False when an
 |              equal one is in the set already (which stays).
 +------------------------------------------------------------}
Function <!SETCLASSNAME>.Add( Const Item: <!DATATYPE> ): Boolean;
  Var
    H: Cardinal;
  Begin
    H := HashOf( Item );
    Result := FindEntry( Item, H ) < 0;
    If Result Then
      Append( Item, H );
  End; { <!SETCLASSNAME>.Add }

{+------------------------------------------------------------
 | Function <!SETCLASSNAME>.Contains
 |
 | Returns    : whether an item equal to Item is in the set.
 +------------------------------------------------------------}
Function <!SETCLASSNAME>.Contains( Const A: <!DATATYPE> ): Boolean;
  Var
    Index: Integer;
    H: Cardinal;
  Begin
    { FindEntry's search, without the call. }
    Result := False;
    If FCount = 0 Then
      Exit;
    H := HashOf( A );
    Index := FBuckets[ H Shr FShift ];
    While Index >= 0 Do Begin
      With FEntries[ Index ] Do Begin
        If ( Hash = H ) And ( <!EQUALS> ) Then Begin
          Result := True;
          Exit;
        End; { If }
        Index := Next;
      End; { With }
    End; { While }
  End; { <!SETCLASSNAME>.Contains }

{+------------------------------------------------------------
 | Function <!SETCLASSNAME>.Remove
 |
 | Returns    : whether an item equal to Item was in the set;
 |              it is removed then.
 +------------------------------------------------------------}
Function <!SETCLASSNAME>.Remove( Const Item: <!DATATYPE> ): Boolean;
  Var
    Index: Integer;
  Begin
    Index := FindEntry( Item, HashOf( Item ) );
    Result := Index >= 0;
    If Result Then
      DeleteEntry( Index );
  End; { <!SETCLASSNAME>.Remove }

{+------------------------------------------------------------
 | Procedure <!SETCLASSNAME>.Clear
 |
 | Removes every item and releases the arrays.
 +------------------------------------------------------------}
Procedure <!SETCLASSNAME>.Clear;
  Begin
    FCount := 0;
    FEntries := Nil;
    FBuckets := Nil;
  End; { <!SETCLASSNAME>.Clear }

{+------------------------------------------------------------
 | Procedure <!SETCLASSNAME>.UnionWith
 |
 | Adds every item of Other that is not in the set, in Other's
 | order after the items that are there. Both sets hash alike,
 | so the stored hashes serve.
 | Error Conditions:
 |   A nil Other raises EListError, here and in IntersectWith,
 |   ExceptWith and IsSubsetOf.
 +------------------------------------------------------------}
Procedure <!SETCLASSNAME>.UnionWith( Other: <!SETCLASSNAME> );
  Var
    I: Integer;
  Begin
    If Other = Nil Then
      Raise EListError.Create( '<!SETCLASSNAME>.UnionWith needs another set, not nil' );
    If Other = Self Then
      Exit;
    For I := 0 To Other.FCount - 1 Do
      If FindEntry( Other.FEntries[ I ].B, Other.FEntries[ I ].Hash ) < 0 Then
        Append( Other.FEntries[ I ].B, Other.FEntries[ I ].Hash );
  End; { <!SETCLASSNAME>.UnionWith }

{+------------------------------------------------------------
 | Procedure <!SETCLASSNAME>.IntersectWith
 |
 | Removes every item that is not in Other.
 +------------------------------------------------------------}
Procedure <!SETCLASSNAME>.IntersectWith( Other: <!SETCLASSNAME> );
  Var
    I: Integer;
  Begin
    If Other = Nil Then
      Raise EListError.Create( '<!SETCLASSNAME>.IntersectWith needs another set, not nil' );
    If Other = Self Then
      Exit;
    { From the end: the entry that moves into a removed one's
      place has been looked at already. }
    For I := FCount - 1 DownTo 0 Do
      If Other.FindEntry( FEntries[ I ].B, FEntries[ I ].Hash ) < 0 Then
        DeleteEntry( I );
  End; { <!SETCLASSNAME>.IntersectWith }

{+------------------------------------------------------------
 | Procedure <!SETCLASSNAME>.ExceptWith
 |
 | Removes every item that is in Other (all of them when Other
 | is the set itself).
 +------------------------------------------------------------}
Procedure <!SETCLASSNAME>.ExceptWith( Other: <!SETCLASSNAME> );
  Var
    I, Index: Integer;
  Begin
    If Other = Nil Then
      Raise EListError.Create( '<!SETCLASSNAME>.ExceptWith needs another set, not nil' );
    If Other = Self Then Begin
      Clear;
      Exit;
    End; { If }
    For I := 0 To Other.FCount - 1 Do Begin
      Index := FindEntry( Other.FEntries[ I ].B, Other.FEntries[ I ].Hash );
      If Index >= 0 Then
        DeleteEntry( Index );
    End; { For }
  End; { <!SETCLASSNAME>.ExceptWith }

{+------------------------------------------------------------
 | Function <!SETCLASSNAME>.IsSubsetOf
 |
 | Returns    : whether every item of the set is in Other (True
 |              for an empty set and for Other = Self).
 +------------------------------------------------------------}
Function <!SETCLASSNAME>.IsSubsetOf( Other: <!SETCLASSNAME> ): Boolean;
  Var
    I: Integer;
  Begin
    If Other = Nil Then
      Raise EListError.Create( '<!SETCLASSNAME>.IsSubsetOf needs another set, not nil' );
    Result := FCount <= Other.FCount;
    I := 0;
    While Result And ( I < FCount ) Do Begin
      Result := Other.FindEntry( FEntries[ I ].B, FEntries[ I ].Hash ) >= 0;
      Inc( I );
    End; { While }
  End; { <!SETCLASSNAME>.IsSubsetOf }

{+------------------------------------------------------------
 | Function <!SETCLASSNAME>.GetItem
 |
 | Property   : Items ( read )
 | Error Conditions:
 |   An index outside 0 .. Count - 1 raises EListError.
 +------------------------------------------------------------}
Function <!SETCLASSNAME>.GetItem( Index: Integer ): <!DATATYPE>;
  Begin
    If ( Index < 0 ) Or ( Index >= FCount ) Then
      Raise EListError.CreateFmt( '<!SETCLASSNAME> index (%d) out of bounds', [ Index ] );
    Result := FEntries[ Index ].B;
  End; { <!SETCLASSNAME>.GetItem }

End { <!UNITNAME> }.
