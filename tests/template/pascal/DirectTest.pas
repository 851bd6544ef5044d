{ Direct storage: IntList declares TIntList of Integer. Built with COMPARE_PROC defined when the
  unit was generated with the compare function. }
Program DirectTest;
{ Compare functions are passed by name, as in Delphi, also in ObjFPC mode. }
{$MODESWITCH CLASSICPROCVARS}

Uses SysUtils, Classes, TestSupport, IntList;

Function LoggedCompare( Const item1, item2: Integer ): Integer;
  Begin
    Inc( CompareCalls );
    LogEvent( Num( item2 ) );
    Result := item1 - item2;
  End;

Function MakeList( Const Values: Array Of Integer ): TIntList;
  Var
    i: Integer;
  Begin
    Result := TIntList.Create;
    For i := 0 To High( Values ) Do
      Result.Add( Values[ i ] );
  End;

Function Text( List: TIntList ): String;
  Var
    i: Integer;
  Begin
    Result := '';
    For i := 0 To List.LastIndex Do
      Result := Result + Num( List[ i ] ) + ' ';
  End;

Procedure TestAddAndInsert;
  Var
    l: TIntList;
  Begin
    l := TIntList.Create;
    Try
      CheckInt( 0, l.Add( 10 ), 'Add on an empty list' );
      CheckInt( 1, l.Add( 20 ), 'Add on a list of 1' );
      l.Insert( 7, 30 );
      CheckText( '10 20 30 ', Text( l ), 'Insert beyond Count appends' );
      l.Insert( 0, 5 );
      CheckText( '5 10 20 30 ', Text( l ), 'Insert at 0 moves every item up' );
      l[ 1 ] := 11;
      CheckText( '5 11 20 30 ', Text( l ), 'write to Items' );
      CheckInt( 20, l.Detach( 2 ), 'Detach returns the item' );
      CheckText( '5 11 30 ', Text( l ), 'Detach removes the slot' );
      l.Delete( 0 );
      CheckText( '11 30 ', Text( l ), 'Delete' );
    Finally
      l.Free;
    End;
  End;

Procedure TestInvalidIndex;
  Const
    Operations: Array[ 0..5 ] Of String = ( 'Delete(3)', 'Delete(-1)', 'Items[3] :=', 'Items[-1] :=', 'Detach(3)', 'Items[3]' );
  Var
    l: TIntList;
    op: Integer;
    raised: Boolean;
  Begin
    l := MakeList( [ 1, 2, 3 ] );
    Try
      For op := 0 To High( Operations ) Do Begin
        raised := False;
        Try
          Case op Of
            0: l.Delete( 3 );
            1: l.Delete( -1 );
            2: l[ 3 ] := 9;
            3: l[ -1 ] := 9;
            4: l.Detach( 3 );
            5: CheckInt( 0, l[ 3 ], 'Items[3] returns no value' );
          End;
        Except
          On EListError Do
            raised := True;
        End;
        Check( raised, Operations[ op ] + ' raises EListError' );
        CheckText( '1 2 3 ', Text( l ), Operations[ op ] + ' leaves the list unchanged' );
      End;
    Finally
      l.Free;
    End;
  End;

Procedure TestAssignAndClone;
  Var
    a, b, c, empty: TIntList;
    strings: TStringList;
    raised: Boolean;
  Begin
    a := MakeList( [ 1, 2, 3 ] );
    b := MakeList( [ 7 ] );
    c := Nil;
    strings := TStringList.Create;
    Try
      b.Assign( Nil );
      CheckText( '7 ', Text( b ), 'Assign nil leaves the list unchanged' );
      b.Assign( b );
      CheckText( '7 ', Text( b ), 'Assign of the list itself leaves it unchanged' );
      b.Assign( a );
      CheckText( '1 2 3 ', Text( b ), 'Assign clears, then copies the items' );
      a.Add( 4 );
      CheckText( '1 2 3 ', Text( b ), 'the assigned list is a list of its own' );
      c := a.Clone;
      Check( c.ClassType = TIntList, 'Clone makes a TIntList' );
      CheckText( '1 2 3 4 ', Text( c ), 'Clone copies the items' );
      c.Free;
      c := Nil;
      empty := TIntList.Create;
      Try
        c := empty.Clone;
      Finally
        empty.Free;
      End;
      CheckInt( 0, c.Count, 'Clone of an empty list' );
      raised := False;
      Try
        b.Assign( strings );
      Except
        raised := True;
      End;
      Check( raised, 'Assign of a source of another class raises' );
    Finally
      a.Free;
      b.Free;
      c.Free;
      strings.Free;
    End;
  End;

Procedure TestSearch;
  Type
    TCase = Record
      Name: String;
      Binary: Boolean;
      Items: String;
      Item, Expected: Integer;
      Probes: String;
    End;
  Const
    { The items 1 to 5 stand at indexes 0 to 4: the probed item is its index plus 1. }
    Cases: Array[ 0..8 ] Of TCase = (
      ( Name: 'binary 4 in 1..5'; Binary: True; Items: '1 2 3 4 5'; Item: 4; Expected: 3; Probes: '3 4 ' ),
      ( Name: 'binary 6 in 1..5'; Binary: True; Items: '1 2 3 4 5'; Item: 6; Expected: -1; Probes: '3 4 5 ' ),
      ( Name: 'binary 0 in 1..5'; Binary: True; Items: '1 2 3 4 5'; Item: 0; Expected: -1; Probes: '3 1 ' ),
      ( Name: 'binary 5 in 5 5 5'; Binary: True; Items: '5 5 5'; Item: 5; Expected: 1; Probes: '5 ' ),
      ( Name: 'binary in empty list'; Binary: True; Items: ''; Item: 5; Expected: -1; Probes: '' ),
      ( Name: 'linear 2 in 1 2 2 3'; Binary: False; Items: '1 2 2 3'; Item: 2; Expected: 1; Probes: '1 2 ' ),
      ( Name: 'linear 9 in 1 2 3'; Binary: False; Items: '1 2 3'; Item: 9; Expected: -1; Probes: '1 2 3 ' ),
      ( Name: 'linear in empty list'; Binary: False; Items: ''; Item: 5; Expected: -1; Probes: '' ),
      ( Name: 'linear 1 in 1'; Binary: False; Items: '1'; Item: 1; Expected: 0; Probes: '1 ' ) );
  Var
    l: TIntList;
    words: TStringList;
    c, i, found: Integer;
  Begin
    For c := 0 To High( Cases ) Do Begin
      words := TStringList.Create;
      l := TIntList.Create;
      Try
        words.Delimiter := ' ';
        words.DelimitedText := AnsiString( Cases[ c ].Items );
        For i := 0 To words.Count - 1 Do
          l.Add( StrToInt( words[ i ] ) );
        Log := '';
        If Cases[ c ].Binary Then
          found := l.BinarySearch( Cases[ c ].Item, LoggedCompare )
        Else
          found := l.LinearSearch( Cases[ c ].Item, LoggedCompare );
        CheckInt( Cases[ c ].Expected, found, Cases[ c ].Name );
        CheckText( Cases[ c ].Probes, Log, Cases[ c ].Name + ': compared items' );
      Finally
        l.Free;
        words.Free;
      End;
    End;
  End;

Procedure TestSort;
  Var
    l: TIntList;
  Begin
    l := TIntList.Create;
    Try
      CompareCalls := 0;
      l.Sort( LoggedCompare );
      l.Add( 1 );
      l.Sort( LoggedCompare );
      CheckInt( 0, CompareCalls, 'Sort of 0 and 1 items calls no compare' );
      l.Free;
      l := MakeList( [ 3, 1, 2 ] );
      l.Sort( LoggedCompare );
      CheckText( '1 2 3 ', Text( l ), 'Sort 3 1 2' );
      l.Free;
      l := MakeList( [ 5, -3, 8, 0, 5, 2, -7, 1 ] );
      l.Sort( LoggedCompare );
      CheckText( '-7 -3 0 1 2 5 5 8 ', Text( l ), 'Sort of 8 items' );
    Finally
      l.Free;
    End;
  End;

{$IFNDEF TVK_NOENUMERATOR}
Procedure TestEnumerator;
  Var
    l: TIntList;
    item: Integer;
    visited: String;
  Begin
    l := TIntList.Create;
    Try
      visited := '';
      For item In l Do
        visited := visited + Num( item ) + ' ';
      CheckText( '', visited, 'for ... in over an empty list' );
      l.Add( 3 );
      l.Add( -1 );
      l.Insert( 0, 7 );
      For item In l Do
        visited := visited + Num( item ) + ' ';
      CheckText( '7 3 -1 ', visited, 'for ... in yields Items[0] to Items[LastIndex]' );
    Finally
      l.Free;
    End;
  End;
{$ENDIF}

{$IFDEF COMPARE_PROC}
Procedure TestCompareProc;
  Var
    l: TIntList;
  Begin
    CheckInt( -1, IntegerCompare( 1, 2 ), 'IntegerCompare smaller' );
    CheckInt( 0, IntegerCompare( 2, 2 ), 'IntegerCompare equal' );
    CheckInt( 1, IntegerCompare( 3, 2 ), 'IntegerCompare larger' );
    CheckInt( -1, IntegerCompare( Low( Integer ), High( Integer ) ), 'IntegerCompare at the extremes' );
    l := MakeList( [ 3, 1, 2 ] );
    Try
      l.Sort( IntegerCompare );
      CheckText( '1 2 3 ', Text( l ), 'Sort with IntegerCompare' );
      CheckInt( 1, l.BinarySearch( 2, IntegerCompare ), 'BinarySearch with IntegerCompare' );
    Finally
      l.Free;
    End;
  End;
{$ENDIF}

Begin
  TestAddAndInsert;
  TestInvalidIndex;
  TestAssignAndClone;
  TestSearch;
  TestSort;
  {$IFNDEF TVK_NOENUMERATOR}
  TestEnumerator;
  {$ENDIF}
  {$IFDEF COMPARE_PROC}
  TestCompareProc;
  {$ENDIF}
  Finish( 'DirectTest' );
End.
