{ Runs the same random operations on each generated hash map and on a Generics.Collections
  TDictionary<Integer, Integer> from the keys' numbers to the values' numbers, and compares every
  result, every exception and, after each step, every entry that Keys and Values visit. A value's
  number is V + 1000 * Serial where the value carries its serial, so that a replaced value is
  told from the one before it. Then maps with string and WideString keys take characters
  beyond Latin-1, which a conversion to AnsiString would turn into '?', and for ... in visits
  their pairs. }
Program HashMapPeerTest;

{ The subjects share one set of parameters, which some of them do not need. }
{$WARN 5024 OFF}

Uses
  SysUtils, Classes, Generics.Collections,
  ContainerItems, ContainerCheck, IntMaps, NameMaps, TextMaps, RecMaps, TrackedMaps, WordMaps, WideMaps;

Type
  TPeerMap = {$IFDEF FPC_OBJFPC}specialize{$ENDIF} TDictionary<Integer, Integer>;

  { One generated map, seen through the numbers of its keys and values. Spelling picks one of
    the spellings of a key where the map has more than one for it. }
  TSubject = Class
  Public
    Procedure Add( Key, V, Serial, Spelling: Integer ); virtual; abstract;
    Procedure AddOrSetValue( Key, V, Serial, Spelling: Integer ); virtual; abstract;
    Procedure SetItem( Key, V, Serial, Spelling: Integer ); virtual; abstract;
    { Id is the value's number, or -1 where TryGetValue gave the default of the value type. }
    Function TryGetValue( Key, Spelling: Integer; Out Id: Integer ): Boolean; virtual; abstract;
    Function ContainsKey( Key, Spelling: Integer ): Boolean; virtual; abstract;
    Function GetItem( Key, Spelling: Integer ): Integer; virtual; abstract;
    Function Remove( Key, Spelling: Integer ): Boolean; virtual; abstract;
    Procedure Clear; virtual; abstract;
    Function Count: Integer; virtual; abstract;
    Function KeyAt( Index: Integer ): Integer; virtual; abstract;
    Function ValueAt( Index: Integer ): Integer; virtual; abstract;
    { The objects that exist and must be the map's, or -1 where the values are no objects. }
    Function Live: Integer; virtual;
  End;

  TIntSubject = Class( TSubject )
  Public
    Map: TIntMap;
    Constructor Create;
    Destructor Destroy; override;
    Procedure Add( Key, V, Serial, Spelling: Integer ); override;
    Procedure AddOrSetValue( Key, V, Serial, Spelling: Integer ); override;
    Procedure SetItem( Key, V, Serial, Spelling: Integer ); override;
    Function TryGetValue( Key, Spelling: Integer; Out Id: Integer ): Boolean; override;
    Function ContainsKey( Key, Spelling: Integer ): Boolean; override;
    Function GetItem( Key, Spelling: Integer ): Integer; override;
    Function Remove( Key, Spelling: Integer ): Boolean; override;
    Procedure Clear; override;
    Function Count: Integer; override;
    Function KeyAt( Index: Integer ): Integer; override;
    Function ValueAt( Index: Integer ): Integer; override;
  End;

  TNameSubject = Class( TSubject )
  Public
    Map: TNameMap;
    Constructor Create;
    Destructor Destroy; override;
    Procedure Add( Key, V, Serial, Spelling: Integer ); override;
    Procedure AddOrSetValue( Key, V, Serial, Spelling: Integer ); override;
    Procedure SetItem( Key, V, Serial, Spelling: Integer ); override;
    Function TryGetValue( Key, Spelling: Integer; Out Id: Integer ): Boolean; override;
    Function ContainsKey( Key, Spelling: Integer ): Boolean; override;
    Function GetItem( Key, Spelling: Integer ): Integer; override;
    Function Remove( Key, Spelling: Integer ): Boolean; override;
    Procedure Clear; override;
    Function Count: Integer; override;
    Function KeyAt( Index: Integer ): Integer; override;
    Function ValueAt( Index: Integer ): Integer; override;
  End;

  TTextSubject = Class( TSubject )
  Public
    Map: TTextMap;
    Constructor Create;
    Destructor Destroy; override;
    Procedure Add( Key, V, Serial, Spelling: Integer ); override;
    Procedure AddOrSetValue( Key, V, Serial, Spelling: Integer ); override;
    Procedure SetItem( Key, V, Serial, Spelling: Integer ); override;
    Function TryGetValue( Key, Spelling: Integer; Out Id: Integer ): Boolean; override;
    Function ContainsKey( Key, Spelling: Integer ): Boolean; override;
    Function GetItem( Key, Spelling: Integer ): Integer; override;
    Function Remove( Key, Spelling: Integer ): Boolean; override;
    Procedure Clear; override;
    Function Count: Integer; override;
    Function KeyAt( Index: Integer ): Integer; override;
    Function ValueAt( Index: Integer ): Integer; override;
  End;

  TRecSubject = Class( TSubject )
  Public
    Map: TRecMap;
    Constructor Create;
    Destructor Destroy; override;
    Procedure Add( Key, V, Serial, Spelling: Integer ); override;
    Procedure AddOrSetValue( Key, V, Serial, Spelling: Integer ); override;
    Procedure SetItem( Key, V, Serial, Spelling: Integer ); override;
    Function TryGetValue( Key, Spelling: Integer; Out Id: Integer ): Boolean; override;
    Function ContainsKey( Key, Spelling: Integer ): Boolean; override;
    Function GetItem( Key, Spelling: Integer ): Integer; override;
    Function Remove( Key, Spelling: Integer ): Boolean; override;
    Procedure Clear; override;
    Function Count: Integer; override;
    Function KeyAt( Index: Integer ): Integer; override;
    Function ValueAt( Index: Integer ): Integer; override;
  End;

  TTrackedSubject = Class( TSubject )
  Public
    Map: TTrackedMap;
    Constructor Create;
    Destructor Destroy; override;
    Procedure Add( Key, V, Serial, Spelling: Integer ); override;
    Procedure AddOrSetValue( Key, V, Serial, Spelling: Integer ); override;
    Procedure SetItem( Key, V, Serial, Spelling: Integer ); override;
    Function TryGetValue( Key, Spelling: Integer; Out Id: Integer ): Boolean; override;
    Function ContainsKey( Key, Spelling: Integer ): Boolean; override;
    Function GetItem( Key, Spelling: Integer ): Integer; override;
    Function Remove( Key, Spelling: Integer ): Boolean; override;
    Procedure Clear; override;
    Function Count: Integer; override;
    Function KeyAt( Index: Integer ): Integer; override;
    Function ValueAt( Index: Integer ): Integer; override;
    Function Live: Integer; override;
  End;

Const
  { Integer keys lie apart and below zero too; Int64 keys beyond 32 bits. }
  IntKeyStep = 7919;
  IntKeyBase = -50000;
  WideKeyStep: Int64 = 4294967311;

Function TSubject.Live: Integer;
  Begin
    Result := -1;
  End;

{ Integer to Integer: the value is its number. }
Constructor TIntSubject.Create;
  Begin
    inherited Create;
    Map := TIntMap.Create;
  End;
Destructor TIntSubject.Destroy;
  Begin
    Map.Free;
    inherited Destroy;
  End;
Procedure TIntSubject.Add( Key, V, Serial, Spelling: Integer );
  Begin
    Map.Add( IntKeyBase + Key * IntKeyStep, V + 1000 * Serial );
  End;
Procedure TIntSubject.AddOrSetValue( Key, V, Serial, Spelling: Integer );
  Begin
    Map.AddOrSetValue( IntKeyBase + Key * IntKeyStep, V + 1000 * Serial );
  End;
Procedure TIntSubject.SetItem( Key, V, Serial, Spelling: Integer );
  Begin
    Map[ IntKeyBase + Key * IntKeyStep ] := V + 1000 * Serial;
  End;
Function TIntSubject.TryGetValue( Key, Spelling: Integer; Out Id: Integer ): Boolean;
  Begin
    Result := Map.TryGetValue( IntKeyBase + Key * IntKeyStep, Id );
    If Not Result And ( Id = 0 ) Then
      Id := -1;
  End;
Function TIntSubject.ContainsKey( Key, Spelling: Integer ): Boolean;
  Begin
    Result := Map.ContainsKey( IntKeyBase + Key * IntKeyStep );
  End;
Function TIntSubject.GetItem( Key, Spelling: Integer ): Integer;
  Begin
    Result := Map[ IntKeyBase + Key * IntKeyStep ];
  End;
Function TIntSubject.Remove( Key, Spelling: Integer ): Boolean;
  Begin
    Result := Map.Remove( IntKeyBase + Key * IntKeyStep );
  End;
Procedure TIntSubject.Clear;
  Begin
    Map.Clear;
  End;
Function TIntSubject.Count: Integer;
  Begin
    Result := Map.Count;
  End;
Function TIntSubject.KeyAt( Index: Integer ): Integer;
  Begin
    Result := ( Map.Keys[ Index ] - IntKeyBase ) Div IntKeyStep;
  End;
Function TIntSubject.ValueAt( Index: Integer ): Integer;
  Begin
    Result := Map.Values[ Index ];
  End;

{ String keys by their bytes, Integer values. }
Constructor TNameSubject.Create;
  Begin
    inherited Create;
    Map := TNameMap.Create;
  End;
Destructor TNameSubject.Destroy;
  Begin
    Map.Free;
    inherited Destroy;
  End;
Procedure TNameSubject.Add( Key, V, Serial, Spelling: Integer );
  Begin
    Map.Add( NameOf( Key ), V + 1000 * Serial );
  End;
Procedure TNameSubject.AddOrSetValue( Key, V, Serial, Spelling: Integer );
  Begin
    Map.AddOrSetValue( NameOf( Key ), V + 1000 * Serial );
  End;
Procedure TNameSubject.SetItem( Key, V, Serial, Spelling: Integer );
  Begin
    Map[ NameOf( Key ) ] := V + 1000 * Serial;
  End;
Function TNameSubject.TryGetValue( Key, Spelling: Integer; Out Id: Integer ): Boolean;
  Begin
    Result := Map.TryGetValue( NameOf( Key ), Id );
    If Not Result And ( Id = 0 ) Then
      Id := -1;
  End;
Function TNameSubject.ContainsKey( Key, Spelling: Integer ): Boolean;
  Begin
    Result := Map.ContainsKey( NameOf( Key ) );
  End;
Function TNameSubject.GetItem( Key, Spelling: Integer ): Integer;
  Begin
    Result := Map[ NameOf( Key ) ];
  End;
Function TNameSubject.Remove( Key, Spelling: Integer ): Boolean;
  Begin
    Result := Map.Remove( NameOf( Key ) );
  End;
Procedure TNameSubject.Clear;
  Begin
    Map.Clear;
  End;
Function TNameSubject.Count: Integer;
  Begin
    Result := Map.Count;
  End;
Function TNameSubject.KeyAt( Index: Integer ): Integer;
  Begin
    Result := KeyOfName( Map.Keys[ Index ] );
  End;
Function TNameSubject.ValueAt( Index: Integer ): Integer;
  Begin
    Result := Map.Values[ Index ];
  End;

{ String keys with case ignored, either spelling; string values, the name of their number. }
Function Spelt( Key, Spelling: Integer ): TName;
  Begin
    If Spelling = 0 Then
      Result := NameOf( Key )
    Else
      Result := LowerNameOf( Key );
  End;
Function NameNumber( Const Name: TName ): Integer;
  Begin
    If Length( Name ) = 0 Then
      Result := -1
    Else
      Result := KeyOfName( Name );
  End;
Constructor TTextSubject.Create;
  Begin
    inherited Create;
    Map := TTextMap.Create;
  End;
Destructor TTextSubject.Destroy;
  Begin
    Map.Free;
    inherited Destroy;
  End;
Procedure TTextSubject.Add( Key, V, Serial, Spelling: Integer );
  Begin
    Map.Add( Spelt( Key, Spelling ), NameOf( V ) );
  End;
Procedure TTextSubject.AddOrSetValue( Key, V, Serial, Spelling: Integer );
  Begin
    Map.AddOrSetValue( Spelt( Key, Spelling ), NameOf( V ) );
  End;
Procedure TTextSubject.SetItem( Key, V, Serial, Spelling: Integer );
  Begin
    Map[ Spelt( Key, Spelling ) ] := NameOf( V );
  End;
Function TTextSubject.TryGetValue( Key, Spelling: Integer; Out Id: Integer ): Boolean;
  Var
    Value: TName;
  Begin
    Value := 'not set';
    Result := Map.TryGetValue( Spelt( Key, Spelling ), Value );
    Id := NameNumber( Value );
  End;
Function TTextSubject.ContainsKey( Key, Spelling: Integer ): Boolean;
  Begin
    Result := Map.ContainsKey( Spelt( Key, Spelling ) );
  End;
Function TTextSubject.GetItem( Key, Spelling: Integer ): Integer;
  Begin
    Result := KeyOfName( Map[ Spelt( Key, Spelling ) ] );
  End;
Function TTextSubject.Remove( Key, Spelling: Integer ): Boolean;
  Begin
    Result := Map.Remove( Spelt( Key, Spelling ) );
  End;
Procedure TTextSubject.Clear;
  Begin
    Map.Clear;
  End;
Function TTextSubject.Count: Integer;
  Begin
    Result := Map.Count;
  End;
Function TTextSubject.KeyAt( Index: Integer ): Integer;
  Begin
    Result := KeyOfName( Map.Keys[ Index ] );
  End;
Function TTextSubject.ValueAt( Index: Integer ): Integer;
  Begin
    Result := KeyOfName( Map.Values[ Index ] );
  End;

{ Int64 keys beyond 32 bits, record values larger than a pointer that carry their serial. }
Function RecNumber( Const Rec: TRec ): Integer;
  Begin
    If ( Rec.Key = 0 ) And ( Length( Rec.Name ) = 0 ) And ( Rec.Serial = 0 ) And ( Rec.Weight = 0 ) Then
      Result := -1
    Else If ( Rec.Name <> NameOf( Rec.Key ) ) Or ( Rec.Weight <> Rec.Key / 4 ) Then
      Raise Exception.Create( 'a damaged record value' )
    Else
      Result := Rec.Key + 1000 * Rec.Serial;
  End;
Constructor TRecSubject.Create;
  Begin
    inherited Create;
    Map := TRecMap.Create;
  End;
Destructor TRecSubject.Destroy;
  Begin
    Map.Free;
    inherited Destroy;
  End;
Procedure TRecSubject.Add( Key, V, Serial, Spelling: Integer );
  Begin
    Map.Add( Key * WideKeyStep, MakeRec( V, Serial ) );
  End;
Procedure TRecSubject.AddOrSetValue( Key, V, Serial, Spelling: Integer );
  Begin
    Map.AddOrSetValue( Key * WideKeyStep, MakeRec( V, Serial ) );
  End;
Procedure TRecSubject.SetItem( Key, V, Serial, Spelling: Integer );
  Begin
    Map[ Key * WideKeyStep ] := MakeRec( V, Serial );
  End;
Function TRecSubject.TryGetValue( Key, Spelling: Integer; Out Id: Integer ): Boolean;
  Var
    Value: TRec;
  Begin
    Value := MakeRec( 7, 7 );
    Result := Map.TryGetValue( Key * WideKeyStep, Value );
    Id := RecNumber( Value );
  End;
Function TRecSubject.ContainsKey( Key, Spelling: Integer ): Boolean;
  Begin
    Result := Map.ContainsKey( Key * WideKeyStep );
  End;
Function TRecSubject.GetItem( Key, Spelling: Integer ): Integer;
  Begin
    Result := RecNumber( Map[ Key * WideKeyStep ] );
  End;
Function TRecSubject.Remove( Key, Spelling: Integer ): Boolean;
  Begin
    Result := Map.Remove( Key * WideKeyStep );
  End;
Procedure TRecSubject.Clear;
  Begin
    Map.Clear;
  End;
Function TRecSubject.Count: Integer;
  Begin
    Result := Map.Count;
  End;
Function TRecSubject.KeyAt( Index: Integer ): Integer;
  Begin
    Result := Integer( Map.Keys[ Index ] Div WideKeyStep );
  End;
Function TRecSubject.ValueAt( Index: Integer ): Integer;
  Begin
    Result := RecNumber( Map.Values[ Index ] );
  End;

{ Object values that the map owns. A value that Add does not take stays ours and is freed here. }
Function TrackedNumber( Value: TTracked ): Integer;
  Begin
    If Value = Nil Then
      Result := -1
    Else
      Result := Value.Key + 1000 * Value.Serial;
  End;
Constructor TTrackedSubject.Create;
  Begin
    inherited Create;
    Map := TTrackedMap.Create;
  End;
Destructor TTrackedSubject.Destroy;
  Begin
    Map.Free;
    inherited Destroy;
  End;
Procedure TTrackedSubject.Add( Key, V, Serial, Spelling: Integer );
  Var
    Value: TTracked;
  Begin
    Value := TTracked.Create( V, Serial );
    Try
      Map.Add( NameOf( Key ), Value );
    Except
      Value.Free;
      Raise;
    End;
  End;
Procedure TTrackedSubject.AddOrSetValue( Key, V, Serial, Spelling: Integer );
  Begin
    Map.AddOrSetValue( NameOf( Key ), TTracked.Create( V, Serial ) );
  End;
Procedure TTrackedSubject.SetItem( Key, V, Serial, Spelling: Integer );
  Var
    Value: TTracked;
  Begin
    { Setting the value that the key has already must not free it. }
    If ( Spelling = 1 ) And Map.TryGetValue( NameOf( Key ), Value ) Then Begin
      Value.Serial := Serial;
      Value.Key := V;
      Map[ NameOf( Key ) ] := Value;
    End
    Else
      Map[ NameOf( Key ) ] := TTracked.Create( V, Serial );
  End;
Function TTrackedSubject.TryGetValue( Key, Spelling: Integer; Out Id: Integer ): Boolean;
  Var
    Value: TTracked;
  Begin
    Value := TTracked( Pointer( Self ) );
    Result := Map.TryGetValue( NameOf( Key ), Value );
    Id := TrackedNumber( Value );
  End;
Function TTrackedSubject.ContainsKey( Key, Spelling: Integer ): Boolean;
  Begin
    Result := Map.ContainsKey( NameOf( Key ) );
  End;
Function TTrackedSubject.GetItem( Key, Spelling: Integer ): Integer;
  Begin
    Result := TrackedNumber( Map[ NameOf( Key ) ] );
  End;
Function TTrackedSubject.Remove( Key, Spelling: Integer ): Boolean;
  Begin
    Result := Map.Remove( NameOf( Key ) );
  End;
Procedure TTrackedSubject.Clear;
  Begin
    Map.Clear;
  End;
Function TTrackedSubject.Count: Integer;
  Begin
    Result := Map.Count;
  End;
Function TTrackedSubject.KeyAt( Index: Integer ): Integer;
  Begin
    Result := KeyOfName( Map.Keys[ Index ] );
  End;
Function TTrackedSubject.ValueAt( Index: Integer ): Integer;
  Begin
    Result := TrackedNumber( Map.Values[ Index ] );
  End;
Function TTrackedSubject.Live: Integer;
  Begin
    Result := TrackedLive;
  End;

{ Runs Steps random operations with keys 0 .. KeyRange - 1 on Subject and on a peer map;
  WithSerial says whether the subject's values carry their serial. }
Procedure Run( Const Name: String; Subject: TSubject; WithSerial: Boolean; KeyRange, Steps: Integer );
  Var
    Peer: TPeerMap;
    Seen: Array Of Integer;
    Step, Op, Key, V, Serial, Spelling, Pick, Id, PeerId: Integer;
    Present, Answer: Boolean;
    Raised, Want: String;

  Function Number( Id: Integer ): Integer;
    Begin
      If WithSerial Then
        Result := Id
      Else
        Result := Id Mod 1000;
    End;

  Procedure CheckContents;
    Var
      J, K, Wanted: Integer;
    Begin
      CheckInt( Name, Step, 'Count', Subject.Count, Peer.Count );
      If Subject.Live >= 0 Then
        CheckInt( Name, Step, 'the live objects', Subject.Live, Subject.Count );
      For J := 0 To Subject.Count - 1 Do Begin
        K := Subject.KeyAt( J );
        If ( K < 0 ) Or ( K >= KeyRange ) Then
          Fail( Name, Step, 'Keys[ ' + Num( J ) + ' ] is the unknown key ' + Num( K ) );
        If Seen[ K ] = Step Then
          Fail( Name, Step, 'Keys visits key ' + Num( K ) + ' twice' );
        Seen[ K ] := Step;
        If Not Peer.TryGetValue( K, Wanted ) Then
          Fail( Name, Step, 'Keys[ ' + Num( J ) + ' ] is key ' + Num( K ) + ', which was removed' );
        { The message is built only when the value differs: this runs for every entry at every step. }
        If Subject.ValueAt( J ) <> Number( Wanted ) Then
          CheckInt( Name, Step, 'Values[ ' + Num( J ) + ' ] of key ' + Num( K ), Subject.ValueAt( J ),
                    Number( Wanted ) );
      End; { For }
    End;

  Begin
    Peer := TPeerMap.Create;
    Seen := Nil;
    SetLength( Seen, KeyRange );
    Try
      Serial := 0;
      For Step := 1 To Steps Do Begin
        Op := NextRandom( 1000 );
        Key := NextRandom( KeyRange );
        V := NextRandom( 1000 );
        Spelling := NextRandom( 2 );
        Pick := NextRandom( Peer.Count + 4 ) - 2;
        Inc( Serial );
        Present := Peer.TryGetValue( Key, PeerId );
        Want := '';
        If ( Op < 300 ) And Present Then
          Want := 'Duplicate key'
        Else If ( Op >= 750 ) And ( Op < 800 ) And Not Present Then
          Want := 'Key not found'
        Else If ( Op >= 950 ) And ( Op < 980 ) And ( ( Pick < 0 ) Or ( Pick >= Peer.Count ) ) Then
          Want := 'out of bounds';
        Raised := '';
        Try
          If Op < 300 Then Begin
            Subject.Add( Key, V, Serial, Spelling );
            If Want = '' Then
              Peer.Add( Key, V + 1000 * Serial );
          End
          Else If Op < 450 Then Begin
            Subject.AddOrSetValue( Key, V, Serial, Spelling );
            Peer.AddOrSetValue( Key, V + 1000 * Serial );
          End
          Else If Op < 500 Then Begin
            Subject.SetItem( Key, V, Serial, Spelling );
            Peer.AddOrSetValue( Key, V + 1000 * Serial );
          End
          Else If Op < 650 Then Begin
            Answer := Subject.TryGetValue( Key, Spelling, Id );
            If Answer <> Present Then
              Fail( Name, Step, 'TryGetValue( ' + Num( Key ) + ' ) gave ' + String( BoolToStr( Answer, True ) ) );
            If Present Then
              CheckInt( Name, Step, 'the value of TryGetValue( ' + Num( Key ) + ' )', Id, Number( PeerId ) )
            Else
              CheckInt( Name, Step, 'the value of TryGetValue( ' + Num( Key ) + ' ) of a missing key', Id, -1 );
          End
          Else If Op < 750 Then Begin
            Answer := Subject.ContainsKey( Key, Spelling );
            If Answer <> Present Then
              Fail( Name, Step, 'ContainsKey( ' + Num( Key ) + ' ) gave ' + String( BoolToStr( Answer, True ) ) );
          End
          Else If Op < 800 Then Begin
            Id := Subject.GetItem( Key, Spelling );
            CheckInt( Name, Step, 'Items[ ' + Num( Key ) + ' ]', Id, Number( PeerId ) );
          End
          Else If ( Op < 950 ) Or ( ( Op >= 980 ) And ( Op Mod 10 <> 0 ) ) Then Begin
            Answer := Subject.Remove( Key, Spelling );
            If Answer <> Present Then
              Fail( Name, Step, 'Remove( ' + Num( Key ) + ' ) gave ' + String( BoolToStr( Answer, True ) ) );
            Peer.Remove( Key );
          End
          Else If Op < 980 Then Begin
            If Op Mod 2 = 0 Then
              Subject.KeyAt( Pick )
            Else
              Subject.ValueAt( Pick );
          End
          Else Begin
            Subject.Clear;
            Peer.Clear;
          End;
        Except
          On E: Exception Do
            Raised := Describe( E );
        End;
        If Want = '' Then Begin
          If Raised <> '' Then
            Fail( Name, Step, 'raised ' + Raised );
        End
        Else If ( Pos( 'EListError: ', Raised ) <> 1 ) Or ( Pos( Want, Raised ) = 0 ) Then
          Fail( Name, Step, 'raised "' + Raised + '", expected EListError with "' + Want + '" (operation '
                            + Num( Op ) + ')' );
        CheckContents;
      End; { For }
    Finally
      Peer.Free;
    End;
    WriteLn( Name, ': ', Steps, ' operations agree with TDictionary<Integer, Integer>' );
  End;

Type
  { What a string key of WordMaps is: the unit switches long strings on. }
  TWordKey = {$IFDEF UNICODE} UnicodeString {$ELSE} AnsiString {$ENDIF};

{ Code point Code (below U+10000) as a character of a string key: itself where string is
  UnicodeString, its UTF-8 bytes where it is AnsiString. }
Function Letter( Code: Integer ): TWordKey;
  Begin
    {$IFDEF UNICODE}
    Result := WideChar( Code );
    {$ELSE}
    If Code < $80 Then
      Result := AnsiChar( Code )
    Else If Code < $800 Then
      Result := AnsiChar( $C0 Or ( Code Shr 6 ) ) + AnsiChar( $80 Or ( Code And $3F ) )
    Else
      Result := AnsiChar( $E0 Or ( Code Shr 12 ) ) + AnsiChar( $80 Or ( ( Code Shr 6 ) And $3F ) )
                + AnsiChar( $80 Or ( Code And $3F ) );
    {$ENDIF}
  End;

{ Keys that differ only in characters beyond Latin-1 (katakana, CJK): a map that saw them
  through an AnsiString would take them for one key, and hash them all alike. }
Procedure CheckWideKeys;
  Const
    Keys = 200;
  Var
    Words: TWordMap;
    Wides: TWideMap;
    Key: Array[ 0..Keys - 1 ] Of TWordKey;
    Wide: Array[ 0..Keys - 1 ] Of WideString;
    Hashes: Array[ 0..2 ] Of Array[ 0..Keys - 1 ] Of Cardinal;
    I, J, K, Value, Distinct: Integer;
    {$IFNDEF TVK_NOENUMERATOR}
    Pair: TWordMapPair;
    WidePair: TWideMapPair;
    {$ENDIF}
  Begin
    Words := TWordMap.Create;
    Wides := TWideMap.Create;
    Try
      For I := 0 To Keys - 1 Do Begin
        Key[ I ] := 'k' + Letter( $4E00 + 37 * I );
        Wide[ I ] := 'w' + WideChar( $4E00 + 37 * I ) + WideChar( $30A0 + I Mod 90 );
        Words.Add( Key[ I ], I );
        Wides.Add( Wide[ I ], I );
        Hashes[ 0 ][ I ] := WordMaps.HashString( Key[ I ] );
        Hashes[ 1 ][ I ] := WordMaps.HashText( Key[ I ] );
        Hashes[ 2 ][ I ] := WideMaps.HashString( Wide[ I ] );
      End; { For }
      CheckInt( 'WordMaps', 0, 'Count after adding distinct CJK keys', Words.Count, Keys );
      CheckInt( 'WideMaps', 0, 'Count after adding distinct CJK keys', Wides.Count, Keys );
      For I := 0 To Keys - 1 Do Begin
        If Not Words.TryGetValue( Key[ I ], Value ) Or ( Value <> I ) Then
          Fail( 'WordMaps', I, 'the CJK key ' + Num( I ) + ' is lost' );
        If Not Wides.TryGetValue( Wide[ I ], Value ) Or ( Value <> I ) Then
          Fail( 'WideMaps', I, 'the CJK key ' + Num( I ) + ' is lost' );
      End; { For }
      { Distinct keys must not share a few hash values. }
      For K := 0 To 2 Do Begin
        Distinct := 0;
        For I := 0 To Keys - 1 Do Begin
          J := 0;
          While ( J < I ) And ( Hashes[ K ][ J ] <> Hashes[ K ][ I ] ) Do
            Inc( J );
          If J = I Then
            Inc( Distinct );
        End; { For }
        If Distinct < Keys - 2 Then
          Fail( 'WordMaps', K, Num( Keys ) + ' distinct CJK keys have only ' + Num( Distinct )
                               + ' hash values' );
      End; { For }
      { Katakana YU and SO after the same letters; the case of ASCII letters does not count,
        that of e-acute does. }
      Words.Clear;
      Words.Add( 'k1' + Letter( $30E6 ), 1 );
      Words.Add( 'k1' + Letter( $30BD ), 2 );
      Words.Add( 'K' + Letter( $E9 ), 3 );
      Words.Add( 'K' + Letter( $C9 ), 4 );
      CheckInt( 'WordMaps', 0, 'Count of keys that differ beyond Latin-1 or in the case of e-acute',
                Words.Count, 4 );
      If Not Words.TryGetValue( 'K1' + Letter( $30BD ), Value ) Or ( Value <> 2 ) Then
        Fail( 'WordMaps', 0, 'K1 and katakana SO does not find k1 and katakana SO' );
      If Not Words.TryGetValue( 'k' + Letter( $C9 ), Value ) Or ( Value <> 4 ) Then
        Fail( 'WordMaps', 0, 'k and E-acute does not find K and E-acute' );
      If Words.ContainsKey( 'k1' + Letter( $30E4 ) ) Then
        Fail( 'WordMaps', 0, 'k1 and katakana small YU is taken for k1 and katakana YU' );
      {$IFNDEF TVK_NOENUMERATOR}
      { for ... in visits the pairs in Keys[ i ] and Values[ i ] order. }
      I := 0;
      For Pair In Words Do Begin
        If ( Pair.Key <> Words.Keys[ I ] ) Or ( Pair.Value <> Words.Values[ I ] ) Then
          Fail( 'WordMaps', I, 'for ... in differs from Keys and Values' );
        Inc( I );
      End; { For }
      CheckInt( 'WordMaps', 0, 'the pairs that for ... in visits', I, Words.Count );
      Wides.Remove( Wide[ 0 ] );
      I := 0;
      For WidePair In Wides Do Begin
        If ( WidePair.Key <> Wides.Keys[ I ] ) Or ( WidePair.Value <> Wides.Values[ I ] ) Then
          Fail( 'WideMaps', I, 'for ... in differs from Keys and Values' );
        Inc( I );
      End; { For }
      CheckInt( 'WideMaps', 0, 'the pairs that for ... in visits', I, Keys - 1 );
      {$ENDIF}
    Finally
      Words.Free;
      Wides.Free;
    End;
    WriteLn( 'WordMaps, WideMaps: ', Keys, ' CJK keys kept apart' );
  End;

Var
  Subject: TSubject;
Begin
  RestartRandom( 20261231 );
  Subject := TIntSubject.Create;
  Try
    Run( 'IntMaps', Subject, True, 3000, 20000 );
  Finally
    Subject.Free;
  End;
  { A few keys in a few buckets: long chains, whose entries Remove moves from the middle. }
  Subject := TIntSubject.Create;
  Try
    Run( 'IntMaps with few keys', Subject, True, 12, 20000 );
  Finally
    Subject.Free;
  End;
  Subject := TNameSubject.Create;
  Try
    Run( 'NameMaps', Subject, True, 1000, 20000 );
  Finally
    Subject.Free;
  End;
  Subject := TTextSubject.Create;
  Try
    Run( 'TextMaps', Subject, False, 1000, 20000 );
  Finally
    Subject.Free;
  End;
  Subject := TRecSubject.Create;
  Try
    Run( 'RecMaps', Subject, True, 1000, 20000 );
  Finally
    Subject.Free;
  End;
  Subject := TTrackedSubject.Create;
  Try
    Run( 'TrackedMaps', Subject, True, 1000, 20000 );
  Finally
    Subject.Free;
  End;
  CheckInt( 'TrackedMaps', 0, 'the objects left after the map was freed', TrackedLive, 0 );
  CheckWideKeys;
End.
