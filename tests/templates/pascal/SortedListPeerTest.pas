{ Runs the same random operations on each generated sorted list and on a Generics.Collections
  TList<Integer> of the items' keys kept in order with BinarySearch, and compares every result,
  every exception and the whole contents after each step. A peer value is Key + 1000 * Serial and
  compares by its key, so that the order of equal items (dupAccept puts a new one after them) is
  checked wherever the item carries its serial. Then the cases that the random operations do not
  reach: items whose size is no multiple of their alignment, an order under which different items
  are equal (AddItems must keep them as given whichever sort it uses), text beyond ASCII, Extract,
  AddItems' left-out items and for ... in. }
Program SortedListPeerTest;
{ string is AnsiString here in ObjFPC mode too, as it is in the units. }
{$H+}

Uses
  SysUtils, Classes, Generics.Defaults, Generics.Collections,
  ContainerItems, ContainerCheck, SortedInts, SortedNames, SortedRecs, SortedTracked, SortedFloats,
  SortedFives, SortedTexts, SortedCaseless, SortedCoarse, SortedChaos;

Type
  TPeerList = {$IFDEF FPC_OBJFPC}specialize{$ENDIF} TList<Integer>;
  TPeerComparer = {$IFDEF FPC_OBJFPC}specialize{$ENDIF} TComparer<Integer>;
  TPeerComparison = {$IFDEF FPC_OBJFPC}specialize{$ENDIF} TComparisonFunc<Integer>;

  { One generated list, seen through keys and serials. }
  TSubject = Class
  Public
    { Add of the item of the peer value Value: its key is Value Mod 1000, its serial Value Div 1000
      (a subject whose items carry no serial leaves it out). }
    Function Add( Value: Integer ): Integer; virtual; abstract;
    { AddItems of the items of the peer values Values, in this order. }
    Function AddItems( Const Values: Array Of Integer ): Integer; virtual; abstract;
    Function Find( Key: Integer; Out Index: Integer ): Boolean; virtual; abstract;
    Function IndexOf( Key: Integer ): Integer; virtual; abstract;
    Procedure Delete( Index: Integer ); virtual; abstract;
    Procedure Clear; virtual; abstract;
    Function Count: Integer; virtual; abstract;
    { The peer value of the item at Index, read through Items. }
    Function ValueAt( Index: Integer ): Integer; virtual; abstract;
    Procedure SetDuplicates( Policy: TDuplicates ); virtual; abstract;
    Function Capacity: Integer; virtual; abstract;
    Procedure SetCapacity( NewCapacity: Integer ); virtual; abstract;
    { The objects that exist and must be the list's, or -1 where the items are no objects. }
    Function Live: Integer; virtual;
  End;

  TIntSubject = Class( TSubject )
  Public
    List: TSortedIntList;
    Constructor Create;
    Destructor Destroy; override;
    Function Add( Value: Integer ): Integer; override;
    Function AddItems( Const Values: Array Of Integer ): Integer; override;
    Function Find( Key: Integer; Out Index: Integer ): Boolean; override;
    Function IndexOf( Key: Integer ): Integer; override;
    Procedure Delete( Index: Integer ); override;
    Procedure Clear; override;
    Function Count: Integer; override;
    Function ValueAt( Index: Integer ): Integer; override;
    Procedure SetDuplicates( Policy: TDuplicates ); override;
    Function Capacity: Integer; override;
    Procedure SetCapacity( NewCapacity: Integer ); override;
  End;

  TNameSubject = Class( TSubject )
  Public
    List: TSortedNameList;
    Constructor Create;
    Destructor Destroy; override;
    Function Add( Value: Integer ): Integer; override;
    Function AddItems( Const Values: Array Of Integer ): Integer; override;
    Function Find( Key: Integer; Out Index: Integer ): Boolean; override;
    Function IndexOf( Key: Integer ): Integer; override;
    Procedure Delete( Index: Integer ); override;
    Procedure Clear; override;
    Function Count: Integer; override;
    Function ValueAt( Index: Integer ): Integer; override;
    Procedure SetDuplicates( Policy: TDuplicates ); override;
    Function Capacity: Integer; override;
    Procedure SetCapacity( NewCapacity: Integer ); override;
  End;

  TRecSubject = Class( TSubject )
  Public
    List: TSortedRecList;
    Constructor Create;
    Destructor Destroy; override;
    Function Add( Value: Integer ): Integer; override;
    Function AddItems( Const Values: Array Of Integer ): Integer; override;
    Function Find( Key: Integer; Out Index: Integer ): Boolean; override;
    Function IndexOf( Key: Integer ): Integer; override;
    Procedure Delete( Index: Integer ); override;
    Procedure Clear; override;
    Function Count: Integer; override;
    Function ValueAt( Index: Integer ): Integer; override;
    Procedure SetDuplicates( Policy: TDuplicates ); override;
    Function Capacity: Integer; override;
    Procedure SetCapacity( NewCapacity: Integer ); override;
  End;

  TTrackedSubject = Class( TSubject )
  Public
    List: TSortedTrackedList;
    Constructor Create;
    Destructor Destroy; override;
    Function Add( Value: Integer ): Integer; override;
    Function AddItems( Const Values: Array Of Integer ): Integer; override;
    Function Find( Key: Integer; Out Index: Integer ): Boolean; override;
    Function IndexOf( Key: Integer ): Integer; override;
    Procedure Delete( Index: Integer ); override;
    Procedure Clear; override;
    Function Count: Integer; override;
    Function ValueAt( Index: Integer ): Integer; override;
    Procedure SetDuplicates( Policy: TDuplicates ); override;
    Function Capacity: Integer; override;
    Procedure SetCapacity( NewCapacity: Integer ); override;
    Function Live: Integer; override;
  End;

Const
  KeyRange = 200;

Function TSubject.Live: Integer;
  Begin
    Result := -1;
  End;

{ Integer items: the item is its key. }
Constructor TIntSubject.Create;
  Begin
    inherited Create;
    List := TSortedIntList.Create;
  End;
Destructor TIntSubject.Destroy;
  Begin
    List.Free;
    inherited Destroy;
  End;
Function TIntSubject.Add( Value: Integer ): Integer;
  Begin
    Result := List.Add( Value Mod 1000 );
  End;
Function TIntSubject.AddItems( Const Values: Array Of Integer ): Integer;
  Var
    Keys: Array Of Integer;
    I: Integer;
  Begin
    Keys := Nil;
    SetLength( Keys, Length( Values ) );
    For I := 0 To High( Values ) Do
      Keys[ I ] := Values[ I ] Mod 1000;
    Result := List.AddItems( Keys );
  End;
Function TIntSubject.Find( Key: Integer; Out Index: Integer ): Boolean;
  Begin
    Result := List.Find( Key, Index );
  End;
Function TIntSubject.IndexOf( Key: Integer ): Integer;
  Begin
    Result := List.IndexOf( Key );
  End;
Procedure TIntSubject.Delete( Index: Integer );
  Begin
    List.Delete( Index );
  End;
Procedure TIntSubject.Clear;
  Begin
    List.Clear;
  End;
Function TIntSubject.Count: Integer;
  Begin
    Result := List.Count;
  End;
Function TIntSubject.ValueAt( Index: Integer ): Integer;
  Begin
    Result := List[ Index ];
  End;
Procedure TIntSubject.SetDuplicates( Policy: TDuplicates );
  Begin
    List.Duplicates := Policy;
  End;
Function TIntSubject.Capacity: Integer;
  Begin
    Result := List.Capacity;
  End;
Procedure TIntSubject.SetCapacity( NewCapacity: Integer );
  Begin
    List.Capacity := NewCapacity;
  End;

{ String items: the name of the key, compared by CompareStr. }
Constructor TNameSubject.Create;
  Begin
    inherited Create;
    List := TSortedNameList.Create;
  End;
Destructor TNameSubject.Destroy;
  Begin
    List.Free;
    inherited Destroy;
  End;
Function TNameSubject.Add( Value: Integer ): Integer;
  Begin
    Result := List.Add( NameOf( Value Mod 1000 ) );
  End;
Function TNameSubject.AddItems( Const Values: Array Of Integer ): Integer;
  Var
    Names: Array Of TName;
    I: Integer;
  Begin
    Names := Nil;
    SetLength( Names, Length( Values ) );
    For I := 0 To High( Values ) Do
      Names[ I ] := NameOf( Values[ I ] Mod 1000 );
    Result := List.AddItems( Names );
  End;
Function TNameSubject.Find( Key: Integer; Out Index: Integer ): Boolean;
  Begin
    Result := List.Find( NameOf( Key ), Index );
  End;
Function TNameSubject.IndexOf( Key: Integer ): Integer;
  Begin
    Result := List.IndexOf( NameOf( Key ) );
  End;
Procedure TNameSubject.Delete( Index: Integer );
  Begin
    List.Delete( Index );
  End;
Procedure TNameSubject.Clear;
  Begin
    List.Clear;
  End;
Function TNameSubject.Count: Integer;
  Begin
    Result := List.Count;
  End;
Function TNameSubject.ValueAt( Index: Integer ): Integer;
  Var
    Name: TName;
  Begin
    Name := List[ Index ];
    Result := KeyOfName( Name );
    If Name <> NameOf( Result ) Then
      Raise Exception.Create( AnsiString( 'item ' + Num( Index ) + ' is the damaged name ' + String( Name ) ) );
  End;
Procedure TNameSubject.SetDuplicates( Policy: TDuplicates );
  Begin
    List.Duplicates := Policy;
  End;
Function TNameSubject.Capacity: Integer;
  Begin
    Result := List.Capacity;
  End;
Procedure TNameSubject.SetCapacity( NewCapacity: Integer );
  Begin
    List.Capacity := NewCapacity;
  End;

{ Record items held as heap copies, ordered by a compare function; the serial rides along. }
Constructor TRecSubject.Create;
  Begin
    inherited Create;
    List := TSortedRecList.Create( {$IFDEF FPC_OBJFPC}@{$ENDIF}CompareRec );
  End;
Destructor TRecSubject.Destroy;
  Begin
    List.Free;
    inherited Destroy;
  End;
Function TRecSubject.Add( Value: Integer ): Integer;
  Begin
    Result := List.Add( MakeRec( Value Mod 1000, Value Div 1000 ) );
  End;
Function TRecSubject.AddItems( Const Values: Array Of Integer ): Integer;
  Var
    Recs: Array Of TRec;
    I: Integer;
  Begin
    Recs := Nil;
    SetLength( Recs, Length( Values ) );
    For I := 0 To High( Values ) Do
      Recs[ I ] := MakeRec( Values[ I ] Mod 1000, Values[ I ] Div 1000 );
    Result := List.AddItems( Recs );
  End;
Function TRecSubject.Find( Key: Integer; Out Index: Integer ): Boolean;
  Begin
    Result := List.Find( MakeRec( Key, 0 ), Index );
  End;
Function TRecSubject.IndexOf( Key: Integer ): Integer;
  Begin
    Result := List.IndexOf( MakeRec( Key, 0 ) );
  End;
Procedure TRecSubject.Delete( Index: Integer );
  Begin
    List.Delete( Index );
  End;
Procedure TRecSubject.Clear;
  Begin
    List.Clear;
  End;
Function TRecSubject.Count: Integer;
  Begin
    Result := List.Count;
  End;
Function TRecSubject.ValueAt( Index: Integer ): Integer;
  Var
    Rec: TRec;
  Begin
    Rec := List[ Index ];
    If ( Rec.Name <> NameOf( Rec.Key ) ) Or ( Rec.Weight <> Rec.Key / 4 ) Then
      Raise Exception.Create( AnsiString( 'item ' + Num( Index ) + ' is a damaged record' ) );
    Result := Rec.Key + 1000 * Rec.Serial;
  End;
Procedure TRecSubject.SetDuplicates( Policy: TDuplicates );
  Begin
    List.Duplicates := Policy;
  End;
Function TRecSubject.Capacity: Integer;
  Begin
    Result := List.Capacity;
  End;
Procedure TRecSubject.SetCapacity( NewCapacity: Integer );
  Begin
    List.Capacity := NewCapacity;
  End;

{ Objects that the list owns. An object that Add does not take stays ours and is freed here. }
Constructor TTrackedSubject.Create;
  Begin
    inherited Create;
    List := TSortedTrackedList.Create;
  End;
Destructor TTrackedSubject.Destroy;
  Begin
    List.Free;
    inherited Destroy;
  End;
Function TTrackedSubject.Add( Value: Integer ): Integer;
  Var
    Item: TTracked;
  Begin
    Item := TTracked.Create( Value Mod 1000, Value Div 1000 );
    Try
      Result := List.Add( Item );
    Except
      Item.Free;
      Raise;
    End;
    { Under dupIgnore Result is the index of the equal item that stays. }
    If List[ Result ] <> Item Then
      Item.Free;
  End;
{ The objects that AddItems does not take stay ours: it hands back the ones it left out, which
  are freed here (a wrong or missing one shows in the live count and in heaptrc's report), and all
  of them when it raises. }
Function TTrackedSubject.AddItems( Const Values: Array Of Integer ): Integer;
  Var
    Objects, LeftOut: TSortedTrackedListItems;
    I: Integer;
  Begin
    Objects := Nil;
    SetLength( Objects, Length( Values ) );
    For I := 0 To High( Values ) Do
      Objects[ I ] := TTracked.Create( Values[ I ] Mod 1000, Values[ I ] Div 1000 );
    Try
      Result := List.AddItems( Objects, LeftOut );
    Except
      For I := 0 To High( Objects ) Do
        Objects[ I ].Free;
      Raise;
    End;
    If Length( LeftOut ) <> Length( Objects ) - Result Then
      Fail( 'SortedTracked', 0, 'AddItems added ' + Num( Result ) + ' of ' + Num( Length( Objects ) )
                                + ' and left out ' + Num( Length( LeftOut ) ) );
    For I := 0 To High( LeftOut ) Do
      LeftOut[ I ].Free;
  End;
Function TTrackedSubject.Find( Key: Integer; Out Index: Integer ): Boolean;
  Var
    Probe: TTracked;
  Begin
    Probe := TTracked.Create( Key, 0 );
    Try
      Result := List.Find( Probe, Index );
    Finally
      Probe.Free;
    End;
  End;
Function TTrackedSubject.IndexOf( Key: Integer ): Integer;
  Var
    Probe: TTracked;
  Begin
    Probe := TTracked.Create( Key, 0 );
    Try
      Result := List.IndexOf( Probe );
    Finally
      Probe.Free;
    End;
  End;
Procedure TTrackedSubject.Delete( Index: Integer );
  Begin
    List.Delete( Index );
  End;
Procedure TTrackedSubject.Clear;
  Begin
    List.Clear;
  End;
Function TTrackedSubject.Count: Integer;
  Begin
    Result := List.Count;
  End;
Function TTrackedSubject.ValueAt( Index: Integer ): Integer;
  Begin
    Result := List[ Index ].Key + 1000 * List[ Index ].Serial;
  End;
Procedure TTrackedSubject.SetDuplicates( Policy: TDuplicates );
  Begin
    List.Duplicates := Policy;
  End;
Function TTrackedSubject.Capacity: Integer;
  Begin
    Result := List.Capacity;
  End;
Procedure TTrackedSubject.SetCapacity( NewCapacity: Integer );
  Begin
    List.Capacity := NewCapacity;
  End;
Function TTrackedSubject.Live: Integer;
  Begin
    Result := TrackedLive;
  End;

Function CompareKeys( Constref A, B: Integer ): Integer;
  Begin
    Result := Ord( A Mod 1000 > B Mod 1000 ) - Ord( A Mod 1000 < B Mod 1000 );
  End;

Const
  PolicyNames: Array[ TDuplicates ] Of String = ( 'dupIgnore', 'dupAccept', 'dupError' );

{ Runs Steps random operations on Subject and on a peer list; WithSerial says whether the
  subject's values carry the serial. The subject starts with the policy Policy. }
Procedure Run( Const Name: String; Subject: TSubject; WithSerial: Boolean; Policy: TDuplicates;
               Steps: Integer );
  Var
    Peer: TPeerList;
    Step, Op, Key, Serial, Pick, NewCapacity, I, Lo, Hi, Expected, Actual, Size: Integer;
    Found, ActualFound, Repeated: Boolean;
    Batch, Values: Array Of Integer;
    InBatch: Array[ 0 .. KeyRange - 1 ] Of Boolean;
    At: SizeInt;
    Raised, Want: String;
    Comparison: TPeerComparison;

  Procedure CheckRaised( Const Fragment: String );
    Begin
      If Fragment = '' Then Begin
        If Raised <> '' Then
          Fail( Name, Step, 'raised ' + Raised );
      End
      Else If ( Pos( 'EListError: ', Raised ) <> 1 ) Or ( Pos( Fragment, Raised ) = 0 ) Then
        Fail( Name, Step, 'raised "' + Raised + '", expected EListError with "' + Fragment + '"' );
    End;

  { The key of the peer's item at Index; below every key before the first item and above every
    key after the last, so that the scans stop at the ends without reading beyond them (whether
    or not Boolean evaluation is short-circuit). }
  Function PeerKey( Index: Integer ): Integer;
    Begin
      If Index < 0 Then
        Result := -MaxInt
      Else If Index >= Peer.Count Then
        Result := MaxInt
      Else
        Result := Peer[ Index ] Mod 1000;
    End;

  { Where the peer inserts Key: after the items equal to it. }
  Function PeerPlace( Key: Integer; Out Present: Boolean ): Integer;
    Begin
      Result := 0;
      While PeerKey( Result ) < Key Do
        Inc( Result );
      Present := PeerKey( Result ) = Key;
      While PeerKey( Result ) = Key Do
        Inc( Result );
    End;

  { Keys for AddItems: mostly a few, now and then more than the runs that the sort orders by
    insertion, some random, some ascending and some descending with repeats. }
  Procedure MakeBatch;
    Var
      J, Kind, Walk: Integer;
    Begin
      Kind := NextRandom( 10 );
      If Kind < 7 Then
        Size := NextRandom( 6 )
      Else If Kind < 9 Then
        Size := NextRandom( 40 )
      Else
        Size := 40 + NextRandom( 160 );
      SetLength( Batch, Size );
      Kind := NextRandom( 3 );
      Walk := NextRandom( KeyRange );
      For J := 0 To Size - 1 Do Begin
        If Kind = 0 Then
          Batch[ J ] := NextRandom( KeyRange )
        Else Begin
          If Kind = 1 Then
            Walk := Walk + NextRandom( 3 )
          Else
            Walk := Walk - NextRandom( 3 );
          Batch[ J ] := ( Walk + 10 * KeyRange ) Mod KeyRange;
        End;
      End;
      { Repeated: whether one of the keys is in the list or comes twice. }
      Repeated := False;
      For J := 0 To KeyRange - 1 Do
        InBatch[ J ] := False;
      For J := 0 To Size - 1 Do Begin
        PeerPlace( Batch[ J ], ActualFound );
        If ActualFound Or InBatch[ Batch[ J ] ] Then
          Repeated := True;
        InBatch[ Batch[ J ] ] := True;
      End;
    End;

  Procedure CheckContents;
    Var
      J, Wanted: Integer;
    Begin
      CheckInt( Name, Step, 'Count', Subject.Count, Peer.Count );
      If ( Subject.Live >= 0 ) Then
        CheckInt( Name, Step, 'the live objects', Subject.Live, Subject.Count );
      For J := 0 To Peer.Count - 1 Do Begin
        Wanted := Peer[ J ];
        If Not WithSerial Then
          Wanted := Wanted Mod 1000;
        { The message is built only when the item differs: this runs for every item at every step. }
        If Subject.ValueAt( J ) <> Wanted Then
          CheckInt( Name, Step, 'item ' + Num( J ), Subject.ValueAt( J ), Wanted );
      End;
    End;

  Begin
    Batch := Nil;
    Values := Nil;
    Comparison := {$IFDEF FPC_OBJFPC}@{$ENDIF}CompareKeys;
    Peer := TPeerList.Create( TPeerComparer.Construct( Comparison ) );
    Try
      Serial := 0;
      For Step := 1 To Steps Do Begin
        Op := NextRandom( 1000 );
        Key := NextRandom( KeyRange );
        { Where Key is, or would go: Lo .. Hi - 1 are the items equal to it. }
        { TList<T>.BinarySearch reads an item even of an empty list. }
        Found := False;
        If Peer.Count > 0 Then
          Found := Peer.BinarySearch( Key, At );
        If Found Then Begin
          Lo := At;
          While PeerKey( Lo - 1 ) = Key Do
            Dec( Lo );
          Hi := At;
          While PeerKey( Hi ) = Key Do
            Inc( Hi );
        End
        Else Begin
          Lo := 0;
          While PeerKey( Lo ) < Key Do
            Inc( Lo );
          Hi := Lo;
        End;
        If ( Op >= 420 ) And ( Op < 450 ) Then
          MakeBatch;
        Pick := NextRandom( Peer.Count + 4 ) - 2;
        NewCapacity := Peer.Count - 3 + NextRandom( 20 );
        { The exception that the step must raise, if any. }
        Want := '';
        If ( Op < 420 ) And Found And ( Policy = dupError ) Then
          Want := 'Duplicate item'
        Else If ( Op >= 420 ) And ( Op < 450 ) And Repeated And ( Policy = dupError ) Then
          Want := 'Duplicate item'
        Else If ( Op >= 700 ) And ( Op < 900 ) And ( ( Pick < 0 ) Or ( Pick >= Peer.Count ) ) Then
          Want := 'out of bounds'
        Else If ( Op >= 950 ) And ( Op < 997 ) And ( NewCapacity < Peer.Count ) Then
          Want := 'below its count';
        Raised := '';
        Try
          If Op < 420 Then Begin
            Inc( Serial );
            Actual := Subject.Add( Key + 1000 * Serial );
            If Not Found Or ( Policy = dupAccept ) Then Begin
              CheckInt( Name, Step, 'Add( ' + Num( Key ) + ' )', Actual, Hi );
              Peer.Insert( Hi, Key + 1000 * Serial );
            End
            Else If Policy = dupIgnore Then
              CheckInt( Name, Step, 'Add( ' + Num( Key ) + ' ) of a duplicate', Actual, Lo )
            Else
              Fail( Name, Step, 'Add( ' + Num( Key ) + ' ) of a duplicate under dupError returned '
                                + Num( Actual ) );
          End
          Else If Op < 450 Then Begin
            { As many single Adds on the peer; under dupError none when one would raise. }
            SetLength( Values, Size );
            For I := 0 To Size - 1 Do
              Values[ I ] := Batch[ I ] + 1000 * ( Serial + 1 + I );
            Actual := Subject.AddItems( Values );
            Expected := 0;
            For I := 0 To Size - 1 Do Begin
              Hi := PeerPlace( Batch[ I ], Found );
              If Not Found Or ( Policy = dupAccept ) Then Begin
                Peer.Insert( Hi, Values[ I ] );
                Inc( Expected );
              End;
            End;
            Inc( Serial, Size );
            CheckInt( Name, Step, 'AddItems of ' + Num( Size ) + ' items', Actual, Expected );
          End
          Else If Op < 600 Then Begin
            ActualFound := Subject.Find( Key, I );
            If ActualFound <> Found Then
              Fail( Name, Step, 'Find( ' + Num( Key ) + ' ) gave ' + String( BoolToStr( ActualFound, True ) ) );
            CheckInt( Name, Step, 'the index of Find( ' + Num( Key ) + ' )', I, Lo );
          End
          Else If Op < 700 Then Begin
            If Found Then
              Expected := Lo
            Else
              Expected := -1;
            CheckInt( Name, Step, 'IndexOf( ' + Num( Key ) + ' )', Subject.IndexOf( Key ), Expected );
          End
          Else If Op < 850 Then Begin
            Subject.Delete( Pick );
            If Want = '' Then
              Peer.Delete( Pick );
          End
          Else If Op < 900 Then Begin
            Actual := Subject.ValueAt( Pick );
            If Want = '' Then Begin
              Expected := Peer[ Pick ];
              If Not WithSerial Then
                Expected := Expected Mod 1000;
              CheckInt( Name, Step, 'Items[ ' + Num( Pick ) + ' ]', Actual, Expected );
            End;
          End
          Else If Op < 950 Then Begin
            Policy := TDuplicates( NextRandom( 3 ) );
            Subject.SetDuplicates( Policy );
          End
          Else If Op < 997 Then Begin
            Subject.SetCapacity( NewCapacity );
            CheckInt( Name, Step, 'Capacity', Subject.Capacity, NewCapacity );
          End
          Else Begin
            Subject.Clear;
            Peer.Clear;
          End;
        Except
          On E: Exception Do
            Raised := Describe( E );
        End;
        If ( Want <> '' ) And ( Raised = '' ) Then
          Fail( Name, Step, 'raised nothing, expected "' + Want + '" (operation ' + Num( Op )
                            + ', policy ' + PolicyNames[ Policy ] + ')' );
        CheckRaised( Want );
        CheckContents;
      End; { For }
    Finally
      Peer.Free;
    End;
    WriteLn( Name, ': ', Steps, ' operations agree with TList<Integer>' );
  End;

{ The compare function of a list that holds items cannot change, and there is no list without one. }
Procedure CheckCompareProperty;
  Var
    List: TSortedRecList;
    Raised: String;
  Begin
    Raised := '';
    Try
      TSortedRecList.Create( Nil ).Free;
    Except
      On E: Exception Do
        Raised := Describe( E );
    End;
    If Pos( 'needs a compare function', Raised ) = 0 Then
      Fail( 'SortedRecs', 0, 'Create( nil ) raised "' + Raised + '"' );
    List := TSortedRecList.Create( {$IFDEF FPC_OBJFPC}@{$ENDIF}CompareRec );
    Try
      List.Compare := {$IFDEF FPC_OBJFPC}@{$ENDIF}CompareRec;
      List.Add( MakeRec( 1, 1 ) );
      Raised := '';
      Try
        List.Compare := {$IFDEF FPC_OBJFPC}@{$ENDIF}CompareRec;
      Except
        On E: Exception Do
          Raised := Describe( E );
      End;
      If Pos( 'cannot change', Raised ) = 0 Then
        Fail( 'SortedRecs', 0, 'changing the compare function of a list with items raised "' + Raised + '"' );
      CheckInt( 'SortedRecs', 0, 'Count after the refused change', List.Count, 1 );
    Finally
      List.Free;
    End;
  End;

{ Extended (10 bytes in a larger slot) and a packed record of 5 bytes: AddItems must read the
  caller's items one by one, not a slot's size at a time. The fives have few keys and a tag that
  counts each key's items: equal keys must keep the order given, in batches small and large (that
  AddItems sorts differently) added to an empty list and to a full one. }
Procedure CheckOddSizes;
  Var
    Floats: TSortedFloatList;
    Fives: TSortedFiveList;
    Batch: Array Of TFive;
    Seen: Array[ 0 .. 49 ] Of Integer;
    Round, Size, I, Added: Integer;
  Begin
    Floats := TSortedFloatList.Create;
    Try
      CheckInt( 'SortedFloats', 0, 'AddItems( [ 5, 1, 4, 2, 3 ] )', Floats.AddItems( [ 5.0, 1.0, 4.0, 2.0, 3.0 ] ), 5 );
      For I := 0 To 4 Do
        If Floats[ I ] <> I + 1 Then
          Fail( 'SortedFloats', 0, 'item ' + Num( I ) + ' is ' + String( FloatToStr( Floats[ I ] ) ) );
    Finally
      Floats.Free;
    End;
    Batch := Nil;
    Fives := TSortedFiveList.Create;
    Try
      For I := 0 To High( Seen ) Do
        Seen[ I ] := 0;
      Added := 0;
      For Round := 1 To 4 Do Begin
        If Odd( Round ) Then
          Size := 7
        Else
          Size := 3000;
        SetLength( Batch, Size );
        For I := 0 To Size - 1 Do Begin
          Batch[ I ].Key := NextRandom( 50 );
          Batch[ I ].Tag := Seen[ Batch[ I ].Key ] Mod 256;
          Inc( Seen[ Batch[ I ].Key ] );
        End;
        Inc( Added, Size );
        CheckInt( 'SortedFives', Round, 'AddItems', Fives.AddItems( Batch ), Size );
        CheckInt( 'SortedFives', Round, 'Count', Fives.Count, Added );
        For I := 1 To Fives.Count - 1 Do
          If ( Fives[ I ].Key < Fives[ I - 1 ].Key )
             Or ( ( Fives[ I ].Key = Fives[ I - 1 ].Key ) And ( Fives[ I ].Tag <> ( Fives[ I - 1 ].Tag + 1 ) Mod 256 ) ) Then
            Fail( 'SortedFives', Round, 'item ' + Num( I ) + ' (' + Num( Fives[ I ].Key ) + ', '
                                       + Num( Fives[ I ].Tag ) + ') out of order' );
      End;
    Finally
      Fives.Free;
    End;
  End;

{ Numbers of one sixteen compare equal but differ, so AddItems must keep them in the order given
  whichever way it sorts: batches in random order (which the radix sort and the quicksort would
  reorder), ascending, descending with equal neighbours, and strictly descending, into an empty
  list and a filled one; the expected list is made by inserting each number after its equals.
  Then a large batch of Integers in their natural order, negative ones too. }
Procedure CheckEqualButDifferent;
  Var
    Coarse: TSortedCoarseList;
    Ints: TSortedIntList;
    Expected, Batch: Array Of Integer;
    Kind, Round, Size, I, J, Count: Integer;
    Sum, Want: Int64;
  Begin
    Batch := Nil;
    Expected := Nil;
    Coarse := TSortedCoarseList.Create;
    Try
      For Kind := 0 To 3 Do
        For Round := 1 To 2 Do Begin
          If Round = 1 Then
            Coarse.Clear;
          Size := 1500;
          SetLength( Batch, Size );
          For I := 0 To Size - 1 Do
            Case Kind Of
              0: Batch[ I ] := NextRandom( 4000 ) - 2000;
              1: Batch[ I ] := I * 3 - 2000;
              2: Batch[ I ] := 2000 - I * 3;
            Else
              Batch[ I ] := 16 * ( Size - I );
            End;
          { The expected list: the one before, then each number after its equals. }
          Count := Coarse.Count;
          SetLength( Expected, Count + Size );
          For I := 0 To Count - 1 Do
            Expected[ I ] := Coarse[ I ];
          For I := 0 To Size - 1 Do Begin
            { Without relying on short-circuit evaluation: Expected[ -1 ] is never read. }
            J := Count;
            While J > 0 Do Begin
              If Expected[ J - 1 ] Div 16 <= Batch[ I ] Div 16 Then
                Break;
              Expected[ J ] := Expected[ J - 1 ];
              Dec( J );
            End;
            Expected[ J ] := Batch[ I ];
            Inc( Count );
          End;
          CheckInt( 'SortedCoarse', Kind, 'AddItems', Coarse.AddItems( Batch ), Size );
          CheckInt( 'SortedCoarse', Kind, 'Count', Coarse.Count, Count );
          For I := 0 To Count - 1 Do
            CheckInt( 'SortedCoarse', Kind, 'item ' + Num( I ) + ' of batch kind ' + Num( Kind )
                                            + ', round ' + Num( Round ), Coarse[ I ], Expected[ I ] );
        End;
    Finally
      Coarse.Free;
    End;
    Ints := TSortedIntList.Create;
    Try
      SetLength( Batch, 5000 );
      Want := 0;
      For I := 0 To High( Batch ) Do Begin
        Batch[ I ] := NextRandom( 2000000000 ) - 1000000000;
        Want := Want + Batch[ I ];
      End;
      CheckInt( 'SortedInts', 0, 'AddItems of 5000', Ints.AddItems( Batch ), 5000 );
      Sum := Ints[ 0 ];
      For I := 1 To Ints.Count - 1 Do Begin
        If Ints[ I ] < Ints[ I - 1 ] Then
          Fail( 'SortedInts', 0, 'item ' + Num( I ) + ' out of order after AddItems of 5000' );
        Sum := Sum + Ints[ I ];
      End;
      CheckInt( 'SortedInts', 0, 'the sum of the items', Sum, Want );
    Finally
      Ints.Free;
    End;
  End;

{ A comparison that answers at random is no order, but AddItems (each of its sorts, on batches of
  every size) and Add must still keep every item, once, and read and write only the list's and the
  batch's memory (heaptrc checks the blocks). }
Procedure CheckChaos;
  Var
    Chaos: TSortedChaosList;
    Batch: Array Of Integer;
    Round, Size, I, Total: Integer;
    Sum, Want: Int64;
  Begin
    Batch := Nil;
    Chaos := TSortedChaosList.Create;
    Try
      Want := 0;
      Total := 0;
      For Round := 1 To 12 Do Begin
        Case Round Mod 4 Of
          0: Size := 5;
          1: Size := 100;
          2: Size := 700;
        Else
          Size := 4000;
        End;
        SetLength( Batch, Size );
        For I := 0 To Size - 1 Do Begin
          If Round Mod 3 = 0 Then
            Batch[ I ] := I
          Else
            Batch[ I ] := NextRandom( 100000 );
          Want := Want + Batch[ I ];
        End;
        CheckInt( 'SortedChaos', Round, 'AddItems', Chaos.AddItems( Batch ), Size );
        Inc( Total, Size );
        For I := 1 To 50 Do Begin
          Chaos.Add( I );
          Want := Want + I;
          Inc( Total );
          Chaos.IndexOf( I );
        End;
      End;
      CheckInt( 'SortedChaos', 0, 'Count', Chaos.Count, Total );
      Sum := 0;
      For I := 0 To Chaos.Count - 1 Do
        Sum := Sum + Chaos[ I ];
      CheckInt( 'SortedChaos', 0, 'the sum of the items', Sum, Want );
    Finally
      Chaos.Free;
    End;
  End;

{ Text of the code points Codes (none above $FFFF): UTF-16 where string is UnicodeString, UTF-8
  elsewhere; the order of code points is the order of either's code units. }
Function TextOf( Const Codes: Array Of Integer ): string;
  Var
    I: Integer;
  Begin
    Result := '';
    For I := 0 To High( Codes ) Do
      {$IFDEF UNICODE}
      Result := Result + Char( Codes[ I ] );
      {$ELSE}
      If Codes[ I ] < $80 Then
        Result := Result + Char( Codes[ I ] )
      Else If Codes[ I ] < $800 Then
        Result := Result + Char( $C0 Or ( Codes[ I ] Shr 6 ) ) + Char( $80 Or ( Codes[ I ] And $3F ) )
      Else
        Result := Result + Char( $E0 Or ( Codes[ I ] Shr 12 ) ) + Char( $80 Or ( ( Codes[ I ] Shr 6 ) And $3F ) )
                  + Char( $80 Or ( Codes[ I ] And $3F ) );
      {$ENDIF}
  End;

{ Text beyond ASCII keeps its characters: U+00E9, U+30BE and U+30E4 stay three items, after the
  ASCII ones, in that order (a conversion to a single-byte code page would merge them into '?' or
  reorder them). Without case, only ASCII letters are folded. }
Procedure CheckTexts;
  Var
    Texts: TSortedTextList;
    Caseless: TSortedCaselessList;
    Wanted: Array[ 0 .. 4 ] Of string;
    I, First: Integer;
  Begin
    Wanted[ 0 ] := 'e';
    Wanted[ 1 ] := 'z';
    Wanted[ 2 ] := TextOf( [ $E9 ] );
    Wanted[ 3 ] := TextOf( [ $30BE ] );
    Wanted[ 4 ] := TextOf( [ $30E4 ] );
    Texts := TSortedTextList.Create;
    Try
      CheckInt( 'SortedTexts', 0, 'AddItems', Texts.AddItems( [ Wanted[ 4 ], Wanted[ 1 ], Wanted[ 2 ], Wanted[ 3 ], Wanted[ 0 ] ] ), 5 );
      For I := 4 Downto 0 Do
        Texts.Add( Wanted[ I ] );
      CheckInt( 'SortedTexts', 0, 'Count', Texts.Count, 10 );
      For I := 0 To 9 Do
        If Texts[ I ] <> Wanted[ I Div 2 ] Then
          Fail( 'SortedTexts', 0, 'item ' + Num( I ) + ' is not the text of key ' + Num( I Div 2 ) );
      For I := 0 To 4 Do Begin
        { The first of its two items, as an Integer: a product handed straight to CheckInt's Int64
          draws a hint on i386. }
        First := 2 * I;
        CheckInt( 'SortedTexts', 0, 'IndexOf( key ' + Num( I ) + ' )', Texts.IndexOf( Wanted[ I ] ), First );
      End;
    Finally
      Texts.Free;
    End;
    Caseless := TSortedCaselessList.Create;
    Try
      CheckInt( 'SortedCaseless', 0, 'Add( abc )', Caseless.Add( 'abc' ), 0 );
      CheckInt( 'SortedCaseless', 0, 'Add( ABC ), equal to abc', Caseless.Add( 'ABC' ), 0 );
      CheckInt( 'SortedCaseless', 0, 'Add( U+00C9 )', Caseless.Add( TextOf( [ $C9 ] ) ), 1 );
      CheckInt( 'SortedCaseless', 0, 'Add( U+00E9 ), not folded', Caseless.Add( Wanted[ 2 ] ), 2 );
      CheckInt( 'SortedCaseless', 0, 'IndexOf( aBc )', Caseless.IndexOf( 'aBc' ), 0 );
      CheckInt( 'SortedCaseless', 0, 'Count', Caseless.Count, 3 );
      If Caseless[ 0 ] <> 'abc' Then
        Fail( 'SortedCaseless', 0, 'the first item is ' + Caseless[ 0 ] );
    Finally
      Caseless.Free;
    End;
  End;

{ Extract takes that very object out unfreed; an equal object that the list does not hold gives nil. }
Procedure CheckExtract;
  Var
    List: TSortedTrackedList;
    First, Second, Low, Other: TTracked;
  Begin
    List := TSortedTrackedList.Create;
    Try
      First := TTracked.Create( 2, 1 );
      Second := TTracked.Create( 2, 2 );
      Low := TTracked.Create( 1, 3 );
      Other := TTracked.Create( 2, 9 );
      List.Add( First );
      List.Add( Second );
      List.Add( Low );
      If List.Extract( Other ) <> Nil Then
        Fail( 'SortedTracked', 0, 'Extract of an object not in the list gave one' );
      If List.Extract( Second ) <> Second Then
        Fail( 'SortedTracked', 0, 'Extract did not give the object back' );
      CheckInt( 'SortedTracked', 0, 'Count after Extract', List.Count, 2 );
      If ( List[ 0 ] <> Low ) Or ( List[ 1 ] <> First ) Then
        Fail( 'SortedTracked', 0, 'Extract took the wrong object' );
      CheckInt( 'SortedTracked', 0, 'the live objects after Extract', TrackedLive, 4 );
      Second.Free;
      Other.Free;
    Finally
      List.Free;
    End;
    CheckInt( 'SortedTracked', 0, 'the objects left after Extract', TrackedLive, 0 );
  End;

{$IFNDEF TVK_NOENUMERATOR}
{ for ... in visits the items in index order, none of an empty list. }
Procedure CheckEnumerator;
  Var
    Ints: TSortedIntList;
    Texts: TSortedTextList;
    Item, I: Integer;
    Text: string;
  Begin
    Ints := TSortedIntList.Create;
    Texts := TSortedTextList.Create;
    Try
      I := 0;
      For Item In Ints Do
        Inc( I );
      CheckInt( 'SortedInts', 0, 'items of an empty list visited', I, 0 );
      Ints.AddItems( [ 5, 3, 9, 3, 1 ] );
      For Item In Ints Do Begin
        CheckInt( 'SortedInts', 0, 'item ' + Num( I ) + ' of for ... in', Item, Ints[ I ] );
        Inc( I );
      End;
      CheckInt( 'SortedInts', 0, 'items visited', I, 5 );
      Texts.AddItems( [ 'b', 'c', 'a' ] );
      I := 0;
      For Text In Texts Do Begin
        If Text <> Texts[ I ] Then
          Fail( 'SortedTexts', 0, 'item ' + Num( I ) + ' of for ... in is ' + Text );
        Inc( I );
      End;
      CheckInt( 'SortedTexts', 0, 'items visited', I, 3 );
    Finally
      Ints.Free;
      Texts.Free;
    End;
  End;
{$ENDIF}

Var
  Subject: TSubject;
Begin
  RestartRandom( 20261231 );
  Subject := TIntSubject.Create;
  Try
    Run( 'SortedInts', Subject, False, dupAccept, 30000 );
  Finally
    Subject.Free;
  End;
  Subject := TNameSubject.Create;
  Try
    Run( 'SortedNames', Subject, False, dupIgnore, 30000 );
  Finally
    Subject.Free;
  End;
  Subject := TRecSubject.Create;
  Try
    Run( 'SortedRecs', Subject, True, dupError, 30000 );
  Finally
    Subject.Free;
  End;
  Subject := TTrackedSubject.Create;
  Try
    Run( 'SortedTracked', Subject, True, dupAccept, 30000 );
  Finally
    Subject.Free;
  End;
  CheckInt( 'SortedTracked', 0, 'the objects left after the list was freed', TrackedLive, 0 );
  CheckCompareProperty;
  CheckOddSizes;
  CheckEqualButDifferent;
  CheckChaos;
  CheckTexts;
  CheckExtract;
  {$IFNDEF TVK_NOENUMERATOR}
  CheckEnumerator;
  {$ENDIF}
  WriteLn( 'sizes, equal items, a comparison that is no order, text, Extract and for ... in checked' );
End.
