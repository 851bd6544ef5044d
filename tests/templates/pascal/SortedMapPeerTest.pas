{ Runs the same random operations on each generated sorted map and on a Generics.Collections
  TAVLTreeMap<Integer, Integer> from the keys' numbers to the values' numbers, and compares every
  result and every exception; Floor, Ceiling, the index queries and Range are compared with the
  tree's keys read in order, which is also what Keys, Values and for ... in must give after each
  step. A value's number is V + 1000 * Serial, so that a replaced value is told from the one before
  it. The runs alternate between stretches that mostly add and stretches that mostly remove, so
  that the maps grow to their key range and shrink to nothing again, through every height of
  their trees. }
Program SortedMapPeerTest;
{$MACRO ON}

Uses
  SysUtils, Classes, Generics.Collections,
  ContainerItems, ContainerCheck, SortedMapItems,
  SortedIntMaps, SortedStrMaps, SortedRecMaps, SortedTrackedMaps, SortedBulkMaps;

Type
  TPeerMap = {$IFDEF FPC_OBJFPC}specialize{$ENDIF} TAVLTreeMap<Integer, Integer>;

  { One generated map, seen through the numbers of its keys and values. A probe with Above lies
    between the key of its number and the next one. }
  TSubject = Class
  Public
    Procedure Add( Key, V, Serial: Integer ); virtual; abstract;
    Procedure AddOrSetValue( Key, V, Serial: Integer ); virtual; abstract;
    { Same: give an object value the key holds already (where the map owns its values). }
    Procedure SetItem( Key, V, Serial: Integer; Same: Boolean ); virtual; abstract;
    { Id is the value's number, or -1 where TryGetValue gave the default of the value type. }
    Function TryGetValue( Key: Integer; Out Id: Integer ): Boolean; virtual; abstract;
    Function ContainsKey( Key: Integer ): Boolean; virtual; abstract;
    Function GetItem( Key: Integer ): Integer; virtual; abstract;
    Function Remove( Key: Integer ): Boolean; virtual; abstract;
    Procedure Clear; virtual; abstract;
    Function Count: Integer; virtual; abstract;
    Function KeyAt( Index: Integer ): Integer; virtual; abstract;
    Function ValueAt( Index: Integer ): Integer; virtual; abstract;
    Function First: Integer; virtual; abstract;
    Function Last: Integer; virtual; abstract;
    { Found is the key's number, or -2 where the key was the default of its type. }
    Function Floor( Key: Integer; Above: Boolean; Out Found: Integer ): Boolean; virtual; abstract;
    Function Ceiling( Key: Integer; Above: Boolean; Out Found: Integer ): Boolean; virtual; abstract;
    Function IndexOf( Key: Integer; Above: Boolean ): Integer; virtual; abstract;
    Function IndexOfFloor( Key: Integer; Above: Boolean ): Integer; virtual; abstract;
    Function IndexOfCeiling( Key: Integer; Above: Boolean ): Integer; virtual; abstract;
    Function Range( Low: Integer; LowAbove: Boolean; High: Integer; HighAbove: Boolean;
                    Out FirstIndex: Integer ): Integer; virtual; abstract;
    { '' when for ... in visits what Keys and Values give, else what differed. }
    Function Walk: String; virtual; abstract;
    { The objects that exist and must be the map's, or -1 where the values are no objects. }
    Function Live: Integer; virtual;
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

{ Integer keys and values. }
Function IntKey( N: Integer; Above: Boolean ): Integer;
  Begin
    Result := IntKeyBase + N * IntKeyStep + Ord( Above );
  End;
Function IntKeyNum( K: Integer ): Integer;
  Begin
    Result := ( K - IntKeyBase ) Div IntKeyStep;
  End;
Function IntVal( V, Serial: Integer ): Integer;
  Begin
    Result := V + 1000 * Serial;
  End;
Function IntValNum( X: Integer ): Integer;
  Begin
    If X = 0 Then
      Result := -1
    Else
      Result := X;
  End;
Function NewIntMap: TSortedIntMap;
  Begin
    Result := TSortedIntMap.Create;
  End;

{ string keys: the names of ContainerItems, as the unit's string, and a Z after one for a key
  above it. The unit's string is AnsiString where the program's is ShortString (ObjFPC without
  long strings). }
Type
  {$IFDEF UNICODE}
  TMapString = UnicodeString;
  {$ELSE}
  TMapString = AnsiString;
  {$ENDIF}
Var
  { The names converted once: a conversion to UnicodeString at every step would make the run
    many times slower. }
  MapNames, MapNamesAbove: Array[ 0 .. 999 ] Of TMapString;
Const
  { The default key, typed: a literal '' beside an AnsiString is converted from UnicodeString in
    DelphiUnicode mode. }
  NoMapString: TMapString = '';
Procedure MakeMapNames;
  Var
    I: Integer;
  Begin
    For I := 0 To 999 Do Begin
      MapNames[ I ] := TMapString( NameOf( I ) );
      MapNamesAbove[ I ] := MapNames[ I ] + 'Z';
    End;
  End;
Function StrKey( N: Integer; Above: Boolean ): TMapString;
  Begin
    If Above Then
      Result := MapNamesAbove[ N ]
    Else
      Result := MapNames[ N ];
  End;
{ The number of a key that StrKey gave; an exception for any other string. Each test stands alone,
  as the program also runs with complete Boolean evaluation. }
Function StrKeyNum( Const K: TMapString ): Integer;
  Begin
    If Length( K ) < 3 Then
      Raise Exception.Create( 'a damaged key' );
    Result := 100 * ( Ord( K[ 1 ] ) - Ord( '0' ) ) + 10 * ( Ord( K[ 2 ] ) - Ord( '0' ) ) + Ord( K[ 3 ] ) - Ord( '0' );
    If ( Result < 0 ) Or ( Result > 999 ) Then
      Raise Exception.Create( 'a damaged key' );
    If MapNames[ Result ] <> K Then
      Raise Exception.Create( 'a damaged key' );
  End;
Function NewStrMap: TSortedStrMap;
  Begin
    Result := TSortedStrMap.Create;
  End;

{ Int64 keys beyond 32 bits ordered by CompareWide, record values larger than a pointer. }
Function RecKey( N: Integer; Above: Boolean ): Int64;
  Begin
    Result := N * WideKeyStep + Ord( Above );
  End;
Function RecKeyNum( K: Int64 ): Integer;
  Begin
    Result := Integer( K Div WideKeyStep );
  End;
Function RecNumber( Const Rec: TRec ): Integer;
  Begin
    If ( Rec.Key = 0 ) And ( Length( Rec.Name ) = 0 ) And ( Rec.Serial = 0 ) And ( Rec.Weight = 0 ) Then
      Result := -1
    Else If ( Rec.Name <> NameOf( Rec.Key ) ) Or ( Rec.Weight <> Rec.Key / 4 ) Then
      Raise Exception.Create( 'a damaged record value' )
    Else
      Result := Rec.Key + 1000 * Rec.Serial;
  End;
Function NewRecMap: TSortedRecMap;
  Begin
    Result := TSortedRecMap.Create( {$IFDEF FPC_OBJFPC}@{$ENDIF}CompareWide );
  End;

{ AnsiString keys by their bytes, object values that the map owns. }
Const
  NoName: TName = '';
Function TrackedKey( N: Integer; Above: Boolean ): TName;
  Begin
    Result := NameOf( N );
    If Above Then
      Result := Result + 'Z';
  End;
Function TrackedKeyNum( Const K: TName ): Integer;
  Begin
    Result := KeyOfName( K );
  End;
Function TrackedVal( V, Serial: Integer ): TTracked;
  Begin
    Result := TTracked.Create( V, Serial );
  End;
Function TrackedNumber( Value: TTracked ): Integer;
  Begin
    If Value = Nil Then
      Result := -1
    Else
      Result := Value.Key + 1000 * Value.Serial;
  End;
Function NewTrackedMap: TSortedTrackedMap;
  Begin
    Result := TSortedTrackedMap.Create;
  End;

{ Integer keys, values of a kilobyte. }
Function BulkKey( N: Integer; Above: Boolean ): Integer;
  Begin
    Result := 2 * N + Ord( Above );
  End;
Function BulkKeyNum( K: Integer ): Integer;
  Begin
    Result := K Div 2;
  End;
Function NewBulkMap: TSortedBulkMap;
  Begin
    Result := TSortedBulkMap.Create;
  End;

{$DEFINE SUBJECTCLASS:=TIntSubject}
{$DEFINE MAPCLASS:=TSortedIntMap}
{$DEFINE PAIRCLASS:=TSortedIntMapPair}
{$DEFINE NEWMAP:=NewIntMap}
{$DEFINE KEYTYPE:=Integer}
{$DEFINE KEYDEFAULT:=0}
{$DEFINE VALUETYPE:=Integer}
{$DEFINE KEYFN:=IntKey}
{$DEFINE KEYNUM:=IntKeyNum}
{$DEFINE VALFN:=IntVal}
{$DEFINE VALNUM:=IntValNum}
{$I SortedMapSubject.inc}

{$DEFINE SUBJECTCLASS:=TStrSubject}
{$DEFINE MAPCLASS:=TSortedStrMap}
{$DEFINE PAIRCLASS:=TSortedStrMapPair}
{$DEFINE NEWMAP:=NewStrMap}
{$DEFINE KEYTYPE:=TMapString}
{$DEFINE KEYDEFAULT:=NoMapString}
{$DEFINE KEYFN:=StrKey}
{$DEFINE KEYNUM:=StrKeyNum}
{$I SortedMapSubject.inc}

{$DEFINE SUBJECTCLASS:=TRecSubject}
{$DEFINE MAPCLASS:=TSortedRecMap}
{$DEFINE PAIRCLASS:=TSortedRecMapPair}
{$DEFINE NEWMAP:=NewRecMap}
{$DEFINE KEYTYPE:=Int64}
{$DEFINE KEYDEFAULT:=0}
{$DEFINE VALUETYPE:=TRec}
{$DEFINE KEYFN:=RecKey}
{$DEFINE KEYNUM:=RecKeyNum}
{$DEFINE VALFN:=MakeRec}
{$DEFINE VALNUM:=RecNumber}
{$I SortedMapSubject.inc}

{$DEFINE SUBJECTCLASS:=TTrackedSubject}
{$DEFINE MAPCLASS:=TSortedTrackedMap}
{$DEFINE PAIRCLASS:=TSortedTrackedMapPair}
{$DEFINE NEWMAP:=NewTrackedMap}
{$DEFINE KEYTYPE:=TName}
{$DEFINE KEYDEFAULT:=NoName}
{$DEFINE VALUETYPE:=TTracked}
{$DEFINE KEYFN:=TrackedKey}
{$DEFINE KEYNUM:=TrackedKeyNum}
{$DEFINE VALFN:=TrackedVal}
{$DEFINE VALNUM:=TrackedNumber}
{$DEFINE OWNED}
{$I SortedMapSubject.inc}
{$UNDEF OWNED}

{$DEFINE SUBJECTCLASS:=TBulkSubject}
{$DEFINE MAPCLASS:=TSortedBulkMap}
{$DEFINE PAIRCLASS:=TSortedBulkMapPair}
{$DEFINE NEWMAP:=NewBulkMap}
{$DEFINE KEYTYPE:=Integer}
{$DEFINE KEYDEFAULT:=0}
{$DEFINE VALUETYPE:=TBulk}
{$DEFINE KEYFN:=BulkKey}
{$DEFINE KEYNUM:=BulkKeyNum}
{$DEFINE VALFN:=MakeBulk}
{$DEFINE VALNUM:=BulkNumber}
{$I SortedMapSubject.inc}
{$MACRO OFF}

{ Runs Steps random operations with keys 0 .. KeyRange - 1 on Subject and on a peer map. The
  runs add mostly during the first Stretch steps, remove mostly during the next ones, and so on.
  The whole contents are compared after each step while the map holds few entries, and after
  every CheckEvery-th step otherwise. }
Procedure Run( Const Name: String; Subject: TSubject; KeyRange, Steps, Stretch, CheckEvery: Integer );
  Var
    Peer: TPeerMap;
    { The peer's keys and values in key order, N of them. }
    Keys, Vals: Array Of Integer;
    N, Step, Op, Key, Key2, V, Serial, Pick, Id, PeerId, Actual, Expected, FirstIndex, Below, Place,
      Given: Integer;
    Above, Above2, Present, Answer, Growing: Boolean;
    Raised, Want, What: String;

  Procedure Snapshot;
    Var
      Node: TPeerMap.PNode;
    Begin
      N := 0;
      Node := Peer.FindLowest;
      While Node <> Nil Do Begin
        Keys[ N ] := Node^.Key;
        Vals[ N ] := Node^.Value;
        Inc( N );
        Node := Node^.Successor;
      End;
    End;

  { The number of peer keys before the probe (Key, Above), and of those at most the probe. Keys
    is read only below N, with complete Boolean evaluation too. }
  Function CountBelow( K: Integer; A: Boolean ): Integer;
    Begin
      Result := 0;
      While Result < N Do Begin
        If ( Keys[ Result ] > K ) Or ( ( Keys[ Result ] = K ) And Not A ) Then
          Break;
        Inc( Result );
      End;
    End;
  Function CountAtMost( K: Integer ): Integer;
    Begin
      Result := 0;
      While Result < N Do Begin
        If Keys[ Result ] > K Then
          Break;
        Inc( Result );
      End;
    End;

  Function Probe( K: Integer; A: Boolean ): String;
    Begin
      Result := Num( K );
      If A Then
        Result := Result + '+';
    End;

  Procedure CheckContents;
    Var
      J: Integer;
    Begin
      CheckInt( Name, Step, 'Count', Subject.Count, N );
      If Subject.Live >= 0 Then
        CheckInt( Name, Step, 'the live objects', Subject.Live, N );
      { The messages are built only when a number differs: this runs for every entry. }
      For J := 0 To N - 1 Do Begin
        If Subject.KeyAt( J ) <> Keys[ J ] Then
          CheckInt( Name, Step, 'Keys[ ' + Num( J ) + ' ]', Subject.KeyAt( J ), Keys[ J ] );
        If Subject.ValueAt( J ) <> Vals[ J ] Then
          CheckInt( Name, Step, 'Values[ ' + Num( J ) + ' ]', Subject.ValueAt( J ), Vals[ J ] );
      End; { For }
      { Backwards too, which reads the leaves in the other direction. }
      For J := N - 1 Downto 0 Do
        If Subject.KeyAt( J ) <> Keys[ J ] Then
          CheckInt( Name, Step, 'Keys[ ' + Num( J ) + ' ] read backwards', Subject.KeyAt( J ), Keys[ J ] );
      What := Subject.Walk;
      If What <> '' Then
        Fail( Name, Step, What );
    End;

  Begin
    { An operation count on the command line runs fewer steps. }
    Given := OperationCount( Steps );
    If Given < Steps Then
      Steps := Given;
    Peer := TPeerMap.Create;
    Keys := Nil;
    Vals := Nil;
    SetLength( Keys, KeyRange );
    SetLength( Vals, KeyRange );
    N := 0;
    Place := 0;
    Try
      Serial := 0;
      For Step := 1 To Steps Do Begin
        Growing := ( ( Step - 1 ) Div Stretch ) Mod 2 = 0;
        Op := NextRandom( 1000 );
        Key := NextRandom( KeyRange );
        Key2 := NextRandom( KeyRange );
        V := NextRandom( 1000 );
        Above := NextRandom( 2 ) = 1;
        Above2 := NextRandom( 2 ) = 1;
        Pick := NextRandom( N + 4 ) - 2;
        Inc( Serial );
        { A removing stretch removes keys that are there: mostly the one at a place that moves
          now and then, so that a run of neighbours goes, which empties one part of the tree
          while the parts beside it stay full. }
        If ( Op < 400 ) And Not Growing And ( N > 0 ) Then Begin
          If Op >= 300 Then
            Place := Key Mod N;
          Key := Keys[ Place Mod N ];
        End;
        Present := Peer.ContainsKey( Key );
        PeerId := -1;
        If Present Then
          PeerId := Peer[ Key ];
        Want := '';
        If ( Op >= 400 ) And ( Op < 500 ) And Present Then
          Want := 'Duplicate key'
        Else If ( Op >= 660 ) And ( Op < 680 ) And Not Present Then
          Want := 'Key not found'
        Else If ( Op >= 860 ) And ( Op < 880 ) And ( N = 0 ) Then
          Want := 'is empty'
        Else If ( Op >= 880 ) And ( Op < 960 ) And ( ( Pick < 0 ) Or ( Pick >= N ) ) Then
          Want := 'out of bounds';
        Raised := '';
        Try
          If ( Op < 400 ) And Growing Then Begin
            Subject.AddOrSetValue( Key, V, Serial );
            If Present Then
              Peer[ Key ] := V + 1000 * Serial
            Else
              Peer.Add( Key, V + 1000 * Serial );
          End
          Else If ( Op < 400 ) Or ( ( Op >= 680 ) And ( Op < 740 ) ) Then Begin
            Answer := Subject.Remove( Key );
            If Answer <> Present Then
              Fail( Name, Step, 'Remove( ' + Num( Key ) + ' ) gave ' + String( BoolToStr( Answer, True ) ) );
            If Present Then
              Peer.Remove( Key );
          End
          Else If Op < 500 Then Begin
            Subject.Add( Key, V, Serial );
            If Want = '' Then
              Peer.Add( Key, V + 1000 * Serial );
          End
          Else If Op < 570 Then Begin
            If Op < 540 Then
              Subject.AddOrSetValue( Key, V, Serial )
            Else
              Subject.SetItem( Key, V, Serial, Above );
            If Present Then
              Peer[ Key ] := V + 1000 * Serial
            Else
              Peer.Add( Key, V + 1000 * Serial );
          End
          Else If Op < 630 Then Begin
            Answer := Subject.TryGetValue( Key, Id );
            If Answer <> Present Then
              Fail( Name, Step, 'TryGetValue( ' + Num( Key ) + ' ) gave ' + String( BoolToStr( Answer, True ) ) );
            CheckInt( Name, Step, 'the value of TryGetValue( ' + Num( Key ) + ' )', Id, PeerId );
          End
          Else If Op < 660 Then Begin
            Answer := Subject.ContainsKey( Key );
            If Answer <> Present Then
              Fail( Name, Step, 'ContainsKey( ' + Num( Key ) + ' ) gave ' + String( BoolToStr( Answer, True ) ) );
          End
          Else If Op < 680 Then
            CheckInt( Name, Step, 'Items[ ' + Num( Key ) + ' ]', Subject.GetItem( Key ), PeerId )
          Else If Op < 780 Then Begin
            { Floor and Ceiling of a key that may be there, or of a probe between two keys. }
            If Op Mod 2 = 0 Then Begin
              Below := CountAtMost( Key );
              Answer := Subject.Floor( Key, Above, Actual );
              If Below = 0 Then
                Expected := -2
              Else
                Expected := Keys[ Below - 1 ];
              What := 'Floor';
            End
            Else Begin
              Below := CountBelow( Key, Above );
              Answer := Subject.Ceiling( Key, Above, Actual );
              If Below = N Then
                Expected := -2
              Else
                Expected := Keys[ Below ];
              What := 'Ceiling';
            End;
            If Answer <> ( Expected <> -2 ) Then
              Fail( Name, Step, What + '( ' + Probe( Key, Above ) + ' ) gave ' + String( BoolToStr( Answer, True ) ) );
            CheckInt( Name, Step, 'the key of ' + What + '( ' + Probe( Key, Above ) + ' )', Actual, Expected );
          End
          Else If Op < 840 Then Begin
            If Op Mod 3 = 0 Then Begin
              Actual := Subject.IndexOf( Key, Above );
              Expected := -1;
              If Present And Not Above Then
                Expected := CountBelow( Key, False );
              What := 'IndexOf';
            End
            Else If Op Mod 3 = 1 Then Begin
              Actual := Subject.IndexOfFloor( Key, Above );
              Expected := CountAtMost( Key ) - 1;
              What := 'IndexOfFloor';
            End
            Else Begin
              Actual := Subject.IndexOfCeiling( Key, Above );
              Expected := CountBelow( Key, Above );
              What := 'IndexOfCeiling';
            End;
            CheckInt( Name, Step, What + '( ' + Probe( Key, Above ) + ' )', Actual, Expected );
          End
          Else If Op < 860 Then Begin
            Actual := Subject.Range( Key, Above, Key2, Above2, FirstIndex );
            Below := CountBelow( Key, Above );
            Expected := CountAtMost( Key2 ) - Below;
            If Expected < 0 Then
              Expected := 0;
            What := 'Range( ' + Probe( Key, Above ) + ', ' + Probe( Key2, Above2 ) + ' )';
            CheckInt( Name, Step, 'the count of ' + What, Actual, Expected );
            CheckInt( Name, Step, 'the first index of ' + What, FirstIndex, Below );
          End
          Else If Op < 880 Then Begin
            { The map raises before the peer's keys are read. }
            If Op Mod 2 = 0 Then Begin
              Actual := Subject.First;
              CheckInt( Name, Step, 'First', Actual, Keys[ 0 ] );
            End
            Else Begin
              Actual := Subject.Last;
              CheckInt( Name, Step, 'Last', Actual, Keys[ N - 1 ] );
            End;
          End
          Else If Op < 960 Then Begin
            If Op Mod 2 = 0 Then
              Actual := Subject.KeyAt( Pick )
            Else
              Actual := Subject.ValueAt( Pick );
            If Op Mod 2 = 0 Then
              CheckInt( Name, Step, 'Keys[ ' + Num( Pick ) + ' ]', Actual, Keys[ Pick ] )
            Else
              CheckInt( Name, Step, 'Values[ ' + Num( Pick ) + ' ]', Actual, Vals[ Pick ] );
          End
          Else If ( Op < 999 ) Or ( V Mod 4 <> 0 ) Then Begin
            What := Subject.Walk;
            If What <> '' Then
              Fail( Name, Step, What );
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
            Fail( Name, Step, 'raised ' + Raised + ' (operation ' + Num( Op ) + ')' );
        End
        Else If ( Pos( 'EListError: ', Raised ) <> 1 ) Or ( Pos( Want, Raised ) = 0 ) Then
          Fail( Name, Step, 'raised "' + Raised + '", expected EListError with "' + Want + '" (operation '
                            + Num( Op ) + ')' );
        Snapshot;
        If ( N <= 64 ) Or ( Step Mod CheckEvery = 0 ) Then
          CheckContents
        Else
          CheckInt( Name, Step, 'Count', Subject.Count, N );
      End; { For }
      CheckContents;
    Finally
      Peer.Free;
    End;
    WriteLn( Name, ': ', Steps, ' operations agree with TAVLTreeMap<Integer, Integer>' );
  End;

{ string keys in their characters' order, not in an order of their conversion to AnsiString:
  where string is Unicode, characters above U+00FF, which such a conversion would make equal. }
Procedure CheckCharacterOrder;
  Const
    {$IFDEF UNICODE}
    Added: Array[ 0 .. 4 ] Of TMapString = ( 'a' + #$0101, 'a' + #$0100, 'a' + #$00E9, 'az', 'a' + #$0100 + 'b' );
    InOrder: Array[ 0 .. 4 ] Of Integer = ( 3, 2, 1, 4, 0 );
    {$ELSE}
    Added: Array[ 0 .. 4 ] Of TMapString = ( 'a' + #$FF, 'a' + #$E9, 'a' + #$80, 'az', 'a' + #$E9 + 'b' );
    InOrder: Array[ 0 .. 4 ] Of Integer = ( 3, 2, 1, 4, 0 );
    {$ENDIF}
  Var
    Map: TSortedStrMap;
    I: Integer;
  Begin
    Map := TSortedStrMap.Create;
    Try
      For I := 0 To High( Added ) Do
        Map.Add( Added[ I ], I );
      CheckInt( 'SortedStrMaps', 0, 'the count of keys that differ in one character', Map.Count, Length( Added ) );
      For I := 0 To High( InOrder ) Do
        CheckInt( 'SortedStrMaps', 0, 'the key at ' + Num( I ) + ' in character order', Map.Values[ I ],
                  InOrder[ I ] );
      CheckInt( 'SortedStrMaps', 0, 'CompareChars of a string and its start', CompareChars( Added[ 4 ], Added[ 1 ] ), 1 );
    Finally
      Map.Free;
    End;
  End;

{ The compare function of a map that holds entries cannot change, and there is no map without one. }
Procedure CheckCompareProperty;
  Var
    Map: TSortedRecMap;
    Raised: String;
  Begin
    Raised := '';
    Try
      TSortedRecMap.Create( Nil ).Free;
    Except
      On E: Exception Do
        Raised := Describe( E );
    End;
    If Pos( 'needs a compare function', Raised ) = 0 Then
      Fail( 'SortedRecMaps', 0, 'Create( nil ) raised "' + Raised + '"' );
    Map := NewRecMap;
    Try
      Map.Compare := {$IFDEF FPC_OBJFPC}@{$ENDIF}CompareWide;
      Map.Add( 1, MakeRec( 1, 1 ) );
      Raised := '';
      Try
        Map.Compare := {$IFDEF FPC_OBJFPC}@{$ENDIF}CompareWide;
      Except
        On E: Exception Do
          Raised := Describe( E );
      End;
      If Pos( 'cannot change', Raised ) = 0 Then
        Fail( 'SortedRecMaps', 0, 'changing the compare function of a map with entries raised "' + Raised + '"' );
      CheckInt( 'SortedRecMaps', 0, 'Count after the refused change', Map.Count, 1 );
    Finally
      Map.Free;
    End;
  End;

{ Keys added in order fill the leaves (a leaf that splits at the end keeps three quarters), and
  a map built so reads back, finds and removes every key. }
Procedure CheckAscending;
  Var
    Map: TSortedBulkMap;
    I, Steps: Integer;
  Begin
    Steps := 5000;
    Map := TSortedBulkMap.Create;
    Try
      For I := 0 To Steps - 1 Do
        Map.Add( I, MakeBulk( I Mod 1000, I Div 1000 + 1 ) );
      For I := 0 To Steps - 1 Do
        If ( Map.Keys[ I ] <> I ) Or ( BulkNumber( Map.Values[ I ] ) <> I + 1000 ) Or ( Map.IndexOf( I ) <> I ) Then
          Fail( 'SortedBulkMaps', I, 'the map built in ascending order differs at index ' + Num( I ) );
      For I := Steps - 1 Downto 0 Do
        If Not Map.Remove( I ) Or ( Map.Count <> I ) Then
          Fail( 'SortedBulkMaps', I, 'removing key ' + Num( I ) + ' from the end' )
        Else If I > 0 Then
          If Map.Last <> I - 1 Then
            Fail( 'SortedBulkMaps', I, 'removing key ' + Num( I ) + ' from the end left Last ' + Num( Map.Last ) );
    Finally
      Map.Free;
    End;
  End;

Var
  Subject: TSubject;
Begin
  MakeMapNames;
  RestartRandom( 20270104 );
  Subject := TIntSubject.Create;
  Try
    Run( 'SortedIntMaps', Subject, 3000, 30000, 4000, 4 );
  Finally
    Subject.Free;
  End;
  { A few keys: a map that is often empty, and probes beyond both ends. }
  Subject := TIntSubject.Create;
  Try
    Run( 'SortedIntMaps with few keys', Subject, 6, 10000, 100, 1 );
  Finally
    Subject.Free;
  End;
  Subject := TStrSubject.Create;
  Try
    Run( 'SortedStrMaps', Subject, 1000, 20000, 2000, 4 );
  Finally
    Subject.Free;
  End;
  Subject := TRecSubject.Create;
  Try
    Run( 'SortedRecMaps', Subject, 1000, 20000, 2000, 4 );
  Finally
    Subject.Free;
  End;
  Subject := TTrackedSubject.Create;
  Try
    Run( 'SortedTrackedMaps', Subject, 1000, 20000, 2000, 4 );
  Finally
    Subject.Free;
  End;
  CheckInt( 'SortedTrackedMaps', 0, 'the objects left after the map was freed', TrackedLive, 0 );
  { Leaves of seven entries: two levels of branches above them at a few hundred keys. }
  Subject := TBulkSubject.Create;
  Try
    Run( 'SortedBulkMaps', Subject, 3000, 30000, 4000, 32 );
  Finally
    Subject.Free;
  End;
  CheckCharacterOrder;
  CheckCompareProperty;
  CheckAscending;
End.
