{+------------------------------------------------------------
 | Unit <!UNITNAME>
 |
 | Version: 1.0  Created: <!DATE>
 | Author : Tarvick Version <!VERSION>
 | Template: hash_map.tpl
 | Description:
 |   Declares <!MAPCLASSNAME>, a hash map from <!KEYTYPE> keys
 |   to <!VALUETYPE> values: Add, AddOrSetValue, TryGetValue,
 |   ContainsKey, Remove, Clear, Count, Items[Key], and
 |   Keys[i] and Values[i] for i from 0 to Count - 1 to visit
 |   every entry; for ... in visits the entries as pairs
 |   (<!MAPCLASSNAME>Pair: Key, Value) in that order. The
 |   entries lie in one array, chained into buckets whose
 |   number is a power of two and never below Count. The
 |   unit needs only Classes and SysUtils, and switches short-
 |   circuit Boolean evaluation and long strings on for itself:
 |   in Free Pascal's ObjFPC mode without H+, a string key or
 |   value of the unit is AnsiString.
 |   Checked with Free Pascal 3.2.2 (modes Delphi, DelphiUnicode
 |   and ObjFPC; i386 and x86_64), range, overflow and complete
 |   Boolean evaluation switched on and off.
 |   Hash     : <!HASH>
 |   Equality : <!EQUALS>
 |
 | Macros:
 |   UNITNAME     the unit's name and file name
 |   MAPCLASSNAME the class's name
 |   KEYTYPE      the key type
 |   VALUETYPE    the value type
 |   HASH         a Cardinal expression that hashes the key A;
 |                equal keys must hash alike. The map mixes
 |                it further, so a plain value is good enough:
 |                  Cardinal(A)     ordinals up to 32 bits
 |                  HashOrdinal(A)  Int64 and other ordinals
 |                  HashPointer(A)  objects and pointers, by
 |                                  address
 |                  HashString(A)   strings by their characters
 |                                  (string, AnsiString,
 |                                  WideString, UnicodeString:
 |                                  each type has its own, so
 |                                  no key is converted)
 |                  HashText(A)     the same, but ASCII letters
 |                                  of either case hash alike
 |                (these functions are declared by this unit).
 |                Overflow and range checks are off in it.
 |   EQUALS       a Boolean expression that is true when the
 |                keys A and B are equal:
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
 |                                  UnicodeString key.
 |   USESCLAUSE   empty, or more units each preceded by a
 |                comma: , Shapes
 |
 | Options:
 |   Contains and owns Objects (--owns-objects): VALUETYPE is
 |     a class; the map frees a value when it is removed,
 |     replaced by another one, cleared and when the map is
 |     destroyed. A value that Add rejects stays the caller's.
 |   Datasize is greater than 4 bytes (--use-pointers) and
 |   Generate compare procedure (--compare-proc) make no sense
 |     here: entries of any size lie in the array, and keys are
 |     compared by EQUALS. The unit stops with an error when
 |     either is set.
 |
 | Example:
 |   tarvick-cli -D UNITNAME=WordCounts -D USESCLAUSE=
 |     -D MAPCLASSNAME=TWordCounts -D KEYTYPE=AnsiString
 |     -D VALUETYPE=Integer -D "HASH=HashString(A)"
 |     -D "EQUALS=A = B" --allow-undefined
 |     templates/hash_map.tpl -o units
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

{$IFDEF TVK_USEPOINTERS}
  {$MESSAGE ERROR 'The hash map holds its entries in an array whatever their size: the use-pointers option makes no sense for it.'}
{$ENDIF}
{$IFDEF TVK_USECOMPAREPROC}
  {$MESSAGE ERROR 'The hash map compares keys with the EQUALS expression: the compare-proc option makes no sense for it.'}
{$ENDIF}

Type
  { One entry of the map. The key is called B because the
    EQUALS expression sees the key of the map under that name. }
  <!MAPCLASSNAME>Entry = Record
    Hash: Cardinal;
    Next: Integer;
    B: <!KEYTYPE>;
    Value: <!VALUETYPE>;
  End;

  <!MAPCLASSNAME> = Class;

  {$IFDEF TVK_ENUMERATOR}
  { What for ... in visits: each entry's key and value. }
  <!MAPCLASSNAME>Pair = Record
    Key: <!KEYTYPE>;
    Value: <!VALUETYPE>;
  End;

  <!MAPCLASSNAME>Enumerator = Class
  Private
    FMap: <!MAPCLASSNAME>;
    FIndex: Integer;
    Function GetCurrent: <!MAPCLASSNAME>Pair;
  Public
    Constructor Create( AOwner: <!MAPCLASSNAME> );
    Function MoveNext: Boolean;
    Property Current: <!MAPCLASSNAME>Pair Read GetCurrent;
  End;
  {$ENDIF}

  <!MAPCLASSNAME> = Class
  Private
    { Entries 0 .. FCount - 1 are in use. FBuckets holds the
      first entry of each bucket, FEntries[ i ].Next the next
      one, -1 ends a chain. }
    FEntries: Array Of <!MAPCLASSNAME>Entry;
    FBuckets: Array Of Integer;
    FCount: Integer;
    FShift: Integer;
    Function  HashOf( Const A: <!KEYTYPE> ): Cardinal;
    Function  FindEntry( Const A: <!KEYTYPE>; AHash: Cardinal ): Integer;
    Procedure Append( Const Key: <!KEYTYPE>; Const Value: <!VALUETYPE>;
                      AHash: Cardinal );
    Procedure Grow;
    Procedure CheckIndex( Index: Integer );
    Function  GetKey( Index: Integer ): <!KEYTYPE>;
    Function  GetValue( Index: Integer ): <!VALUETYPE>;
    Function  GetItem( Const Key: <!KEYTYPE> ): <!VALUETYPE>;

  Public
    Destructor Destroy; override;

    Procedure Add( Const Key: <!KEYTYPE>; Const Value: <!VALUETYPE> );
    Procedure AddOrSetValue( Const Key: <!KEYTYPE>; Const Value: <!VALUETYPE> );
    Function  TryGetValue( Const A: <!KEYTYPE>; Out Value: <!VALUETYPE> ): Boolean;
    Function  ContainsKey( Const Key: <!KEYTYPE> ): Boolean;
    Function  Remove( Const Key: <!KEYTYPE> ): Boolean;
    Procedure Clear;
    {$IFDEF TVK_ENUMERATOR}
    Function  GetEnumerator: <!MAPCLASSNAME>Enumerator;
    {$ENDIF}

    Property Count: Integer read FCount;
    Property Keys[ Index: Integer ]: <!KEYTYPE> read GetKey;
    Property Values[ Index: Integer ]: <!VALUETYPE> read GetValue;
    Property Items[ Const Key: <!KEYTYPE> ]: <!VALUETYPE> read GetItem write AddOrSetValue; default;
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

Var
  { All zeros (nil references): what TryGetValue gives for a key
    that is not in the map. }
  NoValue: <!VALUETYPE>;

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
 | Function <!MAPCLASSNAME>.HashOf
 |
 | Returns    : the hash of key A, mixed by a multiplication
 |              with the golden ratio, so that its top bits,
 |              which pick the bucket, depend on all of it.
 +------------------------------------------------------------}
Function <!MAPCLASSNAME>.HashOf( Const A: <!KEYTYPE> ): Cardinal;
  Begin
    Result := Cardinal( <!HASH> ) * Cardinal( 2654435769 );
  End; { <!MAPCLASSNAME>.HashOf }

{$IFDEF TVK_CHECK_Q} {$Q+} {$ENDIF}
{$IFDEF TVK_CHECK_R} {$R+} {$ENDIF}

{$IFDEF TVK_ENUMERATOR}
{+------------------------------------------------------------
 | <!MAPCLASSNAME>Enumerator
 |
 | Visits the entries of AOwner in Keys[i] order, as for ... in
 | asks: MoveNext, then Current, until MoveNext is False.
 +------------------------------------------------------------}
Constructor <!MAPCLASSNAME>Enumerator.Create( AOwner: <!MAPCLASSNAME> );
  Begin
    inherited Create;
    FMap := AOwner;
    FIndex := -1;
  End; { <!MAPCLASSNAME>Enumerator.Create }

Function <!MAPCLASSNAME>Enumerator.MoveNext: Boolean;
  Begin
    Inc( FIndex );
    Result := FIndex < FMap.FCount;
  End; { <!MAPCLASSNAME>Enumerator.MoveNext }

Function <!MAPCLASSNAME>Enumerator.GetCurrent: <!MAPCLASSNAME>Pair;
  Begin
    FMap.CheckIndex( FIndex );
    Result.Key := FMap.FEntries[ FIndex ].B;
    Result.Value := FMap.FEntries[ FIndex ].Value;
  End; { <!MAPCLASSNAME>Enumerator.GetCurrent }

Function <!MAPCLASSNAME>.GetEnumerator: <!MAPCLASSNAME>Enumerator;
  Begin
    Result := <!MAPCLASSNAME>Enumerator.Create( Self );
  End; { <!MAPCLASSNAME>.GetEnumerator }
{$ENDIF}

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

{+------------------------------------------------------------
 | Function <!MAPCLASSNAME>.FindEntry
 |
 | Returns    : the index of the entry whose key equals A (of
 |              hash AHash), or -1.
 +------------------------------------------------------------}
Function <!MAPCLASSNAME>.FindEntry( Const A: <!KEYTYPE>; AHash: Cardinal ): Integer;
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
  End; { <!MAPCLASSNAME>.FindEntry }

{+------------------------------------------------------------
 | Procedure <!MAPCLASSNAME>.Grow
 |
 | Doubles the entries (8 at first) and the buckets, as many,
 | and chains every entry again from its stored hash.
 +------------------------------------------------------------}
Procedure <!MAPCLASSNAME>.Grow;
  Var
    Size, I, Bucket: Integer;
  Begin
    Size := 2 * Length( FEntries );
    If Size < 8 Then
      Size := 8;
    SetLength( FEntries, Size );
    { Every chain is made anew:
      all bits set is -1 in every bucket. }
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
  End; { <!MAPCLASSNAME>.Grow }

{+------------------------------------------------------------
 | Procedure <!MAPCLASSNAME>.Append
 |
 | Adds an entry for a key that is not in the map.
 +------------------------------------------------------------}
Procedure <!MAPCLASSNAME>.Append( Const Key: <!KEYTYPE>; Const Value: <!VALUETYPE>;
                                  AHash: Cardinal );
  Var
    Bucket: Integer;
  Begin
    If FCount = Length( FEntries ) Then
      Grow;
    Bucket := AHash Shr FShift;
    FEntries[ FCount ].Hash := AHash;
    FEntries[ FCount ].Next := FBuckets[ Bucket ];
    FEntries[ FCount ].B := Key;
    FEntries[ FCount ].Value := Value;
    FBuckets[ Bucket ] := FCount;
    Inc( FCount );
  End; { <!MAPCLASSNAME>.Append }

{+------------------------------------------------------------
 | Procedure <!MAPCLASSNAME>.Add
 |
 | Adds the key with its value.
 | Error Conditions:
 |   A key that is in the map already raises EListError; the
 |   map is unchanged (and an object value stays the caller's).
 +------------------------------------------------------------}
Procedure <!MAPCLASSNAME>.Add( Const Key: <!KEYTYPE>; Const Value: <!VALUETYPE> );
  Var
    H: Cardinal;
  Begin
    H := HashOf( Key );
    If FindEntry( Key, H ) >= 0 Then
      Raise EListError.Create( 'Duplicate key: <!MAPCLASSNAME> holds this key already' );
    Append( Key, Value, H );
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
  Var
    H: Cardinal;
    Index: Integer;
    {$IFDEF TVK_OWNSOBJECTS}
    Old: <!VALUETYPE>;
    {$ENDIF}
  Begin
    H := HashOf( Key );
    Index := FindEntry( Key, H );
    If Index < 0 Then
      Append( Key, Value, H )
    Else Begin
      {$IFDEF TVK_OWNSOBJECTS}
      Old := FEntries[ Index ].Value;
      FEntries[ Index ].Value := Value;
      If Old <> Value Then
        Old.Free;
      {$ELSE}
      FEntries[ Index ].Value := Value;
      {$ENDIF}
    End; { Else }
  End; { <!MAPCLASSNAME>.AddOrSetValue }

{+------------------------------------------------------------
 | Function <!MAPCLASSNAME>.TryGetValue
 |
 | Returns    : whether the key is in the map; Value is its
 |              value then, and the default of its type
 |              otherwise.
 +------------------------------------------------------------}
Function <!MAPCLASSNAME>.TryGetValue( Const A: <!KEYTYPE>; Out Value: <!VALUETYPE> ): Boolean;
  Var
    Index: Integer;
    H: Cardinal;
  Begin
    { FindEntry's search, without the call. }
    Index := -1;
    If FCount > 0 Then Begin
      H := HashOf( A );
      Index := FBuckets[ H Shr FShift ];
      While Index >= 0 Do Begin
        With FEntries[ Index ] Do
          If ( Hash = H ) And ( <!EQUALS> ) Then
            Break;
        Index := FEntries[ Index ].Next;
      End; { While }
    End; { If }
    { Outside the With, where Value is the entry's. }
    Result := Index >= 0;
    If Result Then
      Value := FEntries[ Index ].Value
    Else
      Value := NoValue;
  End; { <!MAPCLASSNAME>.TryGetValue }

{+------------------------------------------------------------
 | Function <!MAPCLASSNAME>.ContainsKey
 |
 | Returns    : whether the key is in the map.
 +------------------------------------------------------------}
Function <!MAPCLASSNAME>.ContainsKey( Const Key: <!KEYTYPE> ): Boolean;
  Begin
    Result := FindEntry( Key, HashOf( Key ) ) >= 0;
  End; { <!MAPCLASSNAME>.ContainsKey }

{+------------------------------------------------------------
 | Function <!MAPCLASSNAME>.Remove
 |
 | Returns    : whether the key was in the map.
 | Description:
 |   Takes the key's entry out of its chain, frees an owned
 |   value, and moves the last entry into its place, so that
 |   entries 0 .. Count - 1 stay in use. The order of Keys and
 |   Values changes only there.
 +------------------------------------------------------------}
Function <!MAPCLASSNAME>.Remove( Const Key: <!KEYTYPE> ): Boolean;
  Var
    H: Cardinal;
    Index, Previous, Last, Link: Integer;
    {$IFDEF TVK_OWNSOBJECTS}
    Old: <!VALUETYPE>;
    {$ENDIF}
  Begin
    H := HashOf( Key );
    Index := FindEntry( Key, H );
    Result := Index >= 0;
    If Not Result Then
      Exit;
    Previous := FBuckets[ H Shr FShift ];
    If Previous = Index Then
      FBuckets[ H Shr FShift ] := FEntries[ Index ].Next
    Else Begin
      While FEntries[ Previous ].Next <> Index Do
        Previous := FEntries[ Previous ].Next;
      FEntries[ Previous ].Next := FEntries[ Index ].Next;
    End; { Else }
    {$IFDEF TVK_OWNSOBJECTS}
    Old := FEntries[ Index ].Value;
    {$ENDIF}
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
    {$IFDEF TVK_OWNSOBJECTS}
    Old.Free;
    {$ENDIF}
  End; { <!MAPCLASSNAME>.Remove }

{+------------------------------------------------------------
 | Procedure <!MAPCLASSNAME>.Clear
 |
 | Removes every entry, freeing the values the map owns, and
 | releases the arrays.
 +------------------------------------------------------------}
Procedure <!MAPCLASSNAME>.Clear;
  {$IFDEF TVK_OWNSOBJECTS}
  Var
    Old: <!VALUETYPE>;
  {$ENDIF}
  Begin
    {$IFDEF TVK_OWNSOBJECTS}
    While FCount > 0 Do Begin
      Dec( FCount );
      Old := FEntries[ FCount ].Value;
      FEntries[ FCount ].Value := Nil;
      Old.Free;
    End; { While }
    {$ENDIF}
    FCount := 0;
    FEntries := Nil;
  End; { <!MAPCLASSNAME>.Clear }

{+------------------------------------------------------------
 | Procedure <!MAPCLASSNAME>.CheckIndex
 |
 | Error Conditions:
 |   An index outside 0 .. Count - 1 raises EListError.
 +------------------------------------------------------------}
Procedure <!MAPCLASSNAME>.CheckIndex( Index: Integer );
  Begin
    If ( Index < 0 ) Or ( Index >= FCount ) Then
      Raise EListError.CreateFmt( '<!MAPCLASSNAME> index (%d) out of bounds', [ Index ] );
  End; { <!MAPCLASSNAME>.CheckIndex }

{+------------------------------------------------------------
 | Properties Keys and Values ( read )
 |
 | The key and the value of entry Index, 0 .. Count - 1.
 +------------------------------------------------------------}
Function <!MAPCLASSNAME>.GetKey( Index: Integer ): <!KEYTYPE>;
  Begin
    CheckIndex( Index );
    Result := FEntries[ Index ].B;
  End; { <!MAPCLASSNAME>.GetKey }

Function <!MAPCLASSNAME>.GetValue( Index: Integer ): <!VALUETYPE>;
  Begin
    CheckIndex( Index );
    Result := FEntries[ Index ].Value;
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
    Index: Integer;
  Begin
    Index := FindEntry( Key, HashOf( Key ) );
    If Index < 0 Then
      Raise EListError.Create( 'Key not found in <!MAPCLASSNAME>' );
    Result := FEntries[ Index ].Value;
  End; { <!MAPCLASSNAME>.GetItem }

Initialization
  { Global variables start as zeros already; saying so keeps the
    compiler from warning that NoValue is never assigned. }
  Initialize( NoValue );
End { <!UNITNAME> }.
