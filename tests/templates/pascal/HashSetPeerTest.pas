{ Runs the same random operations on pairs of each generated hash set and on pairs of
  Generics.Collections THashSet<Integer> of the items' numbers (pascal/HashSetPeer.inc), then
  checks that a program using a hash set unit and a hash map unit sees the same helpers in both.
  An optional first argument is the number of operations of each run (default 20,000). }
Program HashSetPeerTest;

{$MACRO ON}
{ The subjects share one set of parameters, which some of them do not need. }
{$WARN 5024 OFF}

Uses
  SysUtils, Classes, Generics.Collections,
  ContainerItems, ContainerCheck, IntSets, NameSets, TextSets, RecSets, TrackedSets, SharedMaps;

Type
  TPeerSet = {$IFDEF FPC_OBJFPC}specialize{$ENDIF} THashSet<Integer>;

Const
  { Integer items lie apart and below zero too. }
  IntKeyStep = 7919;
  IntKeyBase = -50000;

Var
  { The objects of TrackedSets, one for each number; the sets hold them and never free them. }
  Pool: Array[ 0..999 ] Of TTracked;

Function MakeInt( Key, Spelling: Integer ): Integer;
  Begin
    Result := IntKeyBase + Key * IntKeyStep + 0 * Spelling;
  End;
Function IntKey( Const X: Integer ): Integer;
  Begin
    Result := ( X - IntKeyBase ) Div IntKeyStep;
  End;

Function MakeName( Key, Spelling: Integer ): TName;
  Begin
    Result := NameOf( Key + 0 * Spelling );
  End;
Function NameKey( Const X: TName ): Integer;
  Begin
    Result := KeyOfName( X );
  End;

{ Either spelling: the same letters in upper or lower case, one item where case is ignored. }
Function MakeText( Key, Spelling: Integer ): TName;
  Begin
    If Spelling = 0 Then
      Result := NameOf( Key )
    Else
      Result := LowerNameOf( Key );
  End;

{ Records equal in Key and Name whatever their Serial. }
Function MakeRecItem( Key, Spelling: Integer ): TRec;
  Begin
    Result := MakeRec( Key, Spelling + 1 );
  End;
Function RecKey( Const X: TRec ): Integer;
  Begin
    If ( X.Name <> NameOf( X.Key ) ) Or ( X.Weight <> X.Key / 4 ) Then
      Raise Exception.Create( 'a damaged record item' );
    Result := X.Key;
  End;

Function MakeTracked( Key, Spelling: Integer ): TTracked;
  Begin
    Result := Pool[ Key + 0 * Spelling ];
  End;
Function TrackedKey( Const X: TTracked ): Integer;
  Begin
    Result := X.Key;
  End;

{$DEFINE RUN_PROC:=RunInts}
{$DEFINE SET_CLASS:=TIntSet}
{$DEFINE ITEM:=Integer}
{$DEFINE MAKE_ITEM:=MakeInt}
{$DEFINE KEY_OF:=IntKey}
{$I HashSetPeer.inc}

{$DEFINE RUN_PROC:=RunNames}
{$DEFINE SET_CLASS:=TNameSet}
{$DEFINE ITEM:=TName}
{$DEFINE MAKE_ITEM:=MakeName}
{$DEFINE KEY_OF:=NameKey}
{$I HashSetPeer.inc}

{$DEFINE RUN_PROC:=RunTexts}
{$DEFINE SET_CLASS:=TTextSet}
{$DEFINE ITEM:=TName}
{$DEFINE MAKE_ITEM:=MakeText}
{$DEFINE KEY_OF:=NameKey}
{$I HashSetPeer.inc}

{$DEFINE RUN_PROC:=RunRecs}
{$DEFINE SET_CLASS:=TRecSet}
{$DEFINE ITEM:=TRec}
{$DEFINE MAKE_ITEM:=MakeRecItem}
{$DEFINE KEY_OF:=RecKey}
{$I HashSetPeer.inc}

{$DEFINE RUN_PROC:=RunTracked}
{$DEFINE SET_CLASS:=TTrackedSet}
{$DEFINE ITEM:=TTracked}
{$DEFINE MAKE_ITEM:=MakeTracked}
{$DEFINE KEY_OF:=TrackedKey}
{$I HashSetPeer.inc}

{ The helpers of a set unit and of a map unit give the same results, and the ones that the
  program sees unqualified are theirs. }
Procedure CheckSharedHelpers;
  Const
    Samples: Array[ 0..3 ] Of AnsiString = ( '', 'a', 'key1234567', 'Mixed Case Text' );
  Var
    I: Integer;
    W: WideString;
    Ansi: AnsiString;
    Other: TTracked;
  Begin
    For I := Low( Samples ) To High( Samples ) Do Begin
      Ansi := Samples[ I ];
      W := WideString( Ansi );
      CheckInt( 'helpers', I, 'HashString of an AnsiString', SharedMaps.HashString( Ansi ), NameSets.HashString( Ansi ) );
      CheckInt( 'helpers', I, 'HashString unqualified', HashString( Ansi ), NameSets.HashString( Ansi ) );
      CheckInt( 'helpers', I, 'HashText of an AnsiString', SharedMaps.HashText( Ansi ), TextSets.HashText( Ansi ) );
      CheckInt( 'helpers', I, 'HashString of a WideString', SharedMaps.HashString( W ), NameSets.HashString( W ) );
      CheckInt( 'helpers', I, 'HashText of a WideString', HashText( W ), TextSets.HashText( W ) );
      CheckInt( 'helpers', I, 'HashText of upper and lower case', HashText( UpperCase( Ansi ) ),
                HashText( LowerCase( Ansi ) ) );
      If Not SameAsciiText( UpperCase( Ansi ), LowerCase( Ansi ) ) Then
        Fail( 'helpers', I, 'SameAsciiText of upper and lower case is False' );
    End; { For }
    CheckInt( 'helpers', 0, 'HashOrdinal', SharedMaps.HashOrdinal( Int64( 1 ) Shl 40 ), IntSets.HashOrdinal( Int64( 1 ) Shl 40 ) );
    Other := TTracked.Create( 0, 0 );
    Try
      CheckInt( 'helpers', 0, 'HashPointer', SharedMaps.HashPointer( Other ), TrackedSets.HashPointer( Other ) );
    Finally
      Other.Free;
    End;
    WriteLn( 'helpers: the set units and the map unit agree' );
  End;

Var
  Steps, Key: Integer;
Begin
  Steps := OperationCount( 20000 );
  For Key := Low( Pool ) To High( Pool ) Do
    Pool[ Key ] := TTracked.Create( Key, 0 );
  Try
    RestartRandom( 20270104 );
    RunInts( 'IntSets', 1000, Steps );
    { A few items in a few buckets: long chains, whose entries removal moves from the middle. }
    RunInts( 'IntSets with few items', 12, Steps );
    RunNames( 'NameSets', 1000, Steps );
    RunTexts( 'TextSets', 1000, Steps );
    RunRecs( 'RecSets', 1000, Steps );
    RunTracked( 'TrackedSets', 1000, Steps );
    CheckSharedHelpers;
  Finally
    For Key := Low( Pool ) To High( Pool ) Do
      Pool[ Key ].Free;
  End;
End.
