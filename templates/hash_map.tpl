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
 |   every entry. The entries lie in one array, chained into
 |   buckets whose number is a power of two and never below
 |   Count. The unit needs only Classes and SysUtils.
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
 |                  HashString(A)   strings, by their bytes
 |                  HashText(A)     strings, ASCII letters of
 |                                  either case hash alike
 |                (these functions are declared by this unit).
 |                Overflow and range checks are off in it.
 |   EQUALS       a Boolean expression that is true when the
 |                keys A and B are equal:
 |                  A = B           ordinals, strings by bytes
 |                  SameText(A, B)  with HashText(A)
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
    Function  FindEntry( Const A: <!KEYTYPE>; AHash: Cardinal;
                         Out Previous: Integer ): Integer;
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
    Function  TryGetValue( Const Key: <!KEYTYPE>; Out Value: <!VALUETYPE> ): Boolean;
    Function  ContainsKey( Const Key: <!KEYTYPE> ): Boolean;
    Function  Remove( Const Key: <!KEYTYPE> ): Boolean;
    Procedure Clear;

    Property Count: Integer read FCount;
    Property Keys[ Index: Integer ]: <!KEYTYPE> read GetKey;
    Property Values[ Index: Integer ]: <!VALUETYPE> read GetValue;
    Property Items[ Const Key: <!KEYTYPE> ]: <!VALUETYPE> read GetItem write AddOrSetValue; default;
  End;

{ Ready hashes for the HASH macro. }
Function HashOrdinal( Value: Int64 ): Cardinal;
Function HashString( Const S: AnsiString ): Cardinal;
Function HashText( Const S: AnsiString ): Cardinal;

Implementation

{ The hashes multiply and shift: they are meant to wrap around. }
{$IFOPT Q+} {$DEFINE TVK_CHECK_Q} {$ENDIF}
{$IFOPT R+} {$DEFINE TVK_CHECK_R} {$ENDIF}
{$Q-} {$R-}

Function HashOrdinal( Value: Int64 ): Cardinal;
  Begin
    Result := Cardinal( Value ) Xor Cardinal( Value Shr 32 );
  End; { HashOrdinal }

{ FNV-1a over the bytes of S. }
Function HashString( Const S: AnsiString ): Cardinal;
  Var
    P: PAnsiChar;
    I: Integer;
  Begin
    Result := 2166136261;
    P := PAnsiChar( S );
    For I := 1 To Length( S ) Do Begin
      Result := ( Result Xor Ord( P^ ) ) * 16777619;
      Inc( P );
    End;
  End; { HashString }

{ FNV-1a over the bytes of S, with a to z taken as A to Z. }
Function HashText( Const S: AnsiString ): Cardinal;
  Var
    P: PAnsiChar;
    I: Integer;
    C: Cardinal;
  Begin
    Result := 2166136261;
    P := PAnsiChar( S );
    For I := 1 To Length( S ) Do Begin
      C := Ord( P^ );
      If ( C >= Ord( 'a' ) ) And ( C <= Ord( 'z' ) ) Then
        Dec( C, Ord( 'a' ) - Ord( 'A' ) );
      Result := ( Result Xor C ) * 16777619;
      Inc( P );
    End;
  End; { HashText }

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
 | Returns    : the index of the entry whose key equals A, or
 |              -1. Previous is the entry before it in its
 |              bucket's chain, or -1 when it is the first.
 +------------------------------------------------------------}
Function <!MAPCLASSNAME>.FindEntry( Const A: <!KEYTYPE>; AHash: Cardinal;
                                    Out Previous: Integer ): Integer;
  Begin
    Previous := -1;
    If FCount = 0 Then Begin
      Result := -1;
      Exit;
    End; { If }
    Result := FBuckets[ AHash Shr FShift ];
    While Result >= 0 Do Begin
      With FEntries[ Result ] Do
        If ( Hash = AHash ) And ( <!EQUALS> ) Then
          Exit;
      Previous := Result;
      Result := FEntries[ Result ].Next;
    End; { While }
  End; { <!MAPCLASSNAME>.FindEntry }

{+------------------------------------------------------------
 | Procedure <!MAPCLASSNAME>.Grow
 |
 | Doubles the entries and the buckets (8 at first) and
 | chains every entry again from its stored hash.
 +------------------------------------------------------------}
Procedure <!MAPCLASSNAME>.Grow;
  Var
    Size, I, Bucket: Integer;
  Begin
    Size := 2 * Length( FEntries );
    If Size < 8 Then
      Size := 8;
    SetLength( FEntries, Size );
    SetLength( FBuckets, Size );
    FShift := 32;
    While Size > 1 Do Begin
      Dec( FShift );
      Size := Size Shr 1;
    End; { While }
    For I := 0 To High( FBuckets ) Do
      FBuckets[ I ] := -1;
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
    Previous: Integer;
  Begin
    H := HashOf( Key );
    If FindEntry( Key, H, Previous ) >= 0 Then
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
    Index, Previous: Integer;
    {$IFDEF TVK_OWNSOBJECTS}
    Old: <!VALUETYPE>;
    {$ENDIF}
  Begin
    H := HashOf( Key );
    Index := FindEntry( Key, H, Previous );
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
Function <!MAPCLASSNAME>.TryGetValue( Const Key: <!KEYTYPE>; Out Value: <!VALUETYPE> ): Boolean;
  Var
    Index, Previous: Integer;
  Begin
    Index := FindEntry( Key, HashOf( Key ), Previous );
    Result := Index >= 0;
    If Result Then
      Value := FEntries[ Index ].Value
    Else
      FillChar( Value, SizeOf( Value ), 0 );
  End; { <!MAPCLASSNAME>.TryGetValue }

{+------------------------------------------------------------
 | Function <!MAPCLASSNAME>.ContainsKey
 |
 | Returns    : whether the key is in the map.
 +------------------------------------------------------------}
Function <!MAPCLASSNAME>.ContainsKey( Const Key: <!KEYTYPE> ): Boolean;
  Var
    Previous: Integer;
  Begin
    Result := FindEntry( Key, HashOf( Key ), Previous ) >= 0;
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
    Index := FindEntry( Key, H, Previous );
    Result := Index >= 0;
    If Not Result Then
      Exit;
    If Previous < 0 Then
      FBuckets[ H Shr FShift ] := FEntries[ Index ].Next
    Else
      FEntries[ Previous ].Next := FEntries[ Index ].Next;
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
    FBuckets := Nil;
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
    Index, Previous: Integer;
  Begin
    Index := FindEntry( Key, HashOf( Key ), Previous );
    If Index < 0 Then
      Raise EListError.Create( 'Key not found in <!MAPCLASSNAME>' );
    Result := FEntries[ Index ].Value;
  End; { <!MAPCLASSNAME>.GetItem }

End { <!UNITNAME> }.
