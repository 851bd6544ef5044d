{ Owned objects: ItemList declares TItemList of TItem. TItem's destructor logs its Id, so Log
  shows which objects a list released, in order. Built with COMPARE_PROC defined when the unit
  was generated with the compare function. }
Program OwnedTest;
{ Compare functions are passed by name, as in Delphi, also in ObjFPC mode. }
{$MODESWITCH CLASSICPROCVARS}

Uses SysUtils, Classes, TestSupport, ItemTypes, ItemList;

Type
  TKeyedItem = TItem;
  TKeyedList = TItemList;

{$I KeyedLists.inc}

{ A list of new objects with Ids 1, 2, ... and the given keys. }
Function MakeList( Const Keys: Array Of Integer ): TItemList;
  Var
    i: Integer;
  Begin
    Result := TItemList.Create;
    For i := 0 To High( Keys ) Do
      Result.Add( TItem.Create( i + 1, Keys[ i ] ) );
  End;

Function Ids( List: TItemList ): String;
  Var
    i: Integer;
  Begin
    Result := '';
    For i := 0 To List.LastIndex Do
      Result := Result + Num( List[ i ].Id ) + ' ';
  End;

Procedure TestOwnership;
  Var
    l: TItemList;
    detached: TItem;
  Begin
    l := MakeList( [ 10, 20, 30 ] );
    Try
      CheckInt( 3, l.Add( TItem.Create( 4, 40 ) ), 'Add returns the count before the call' );
      l.Insert( 9, TItem.Create( 5, 50 ) );
      l.Insert( 0, TItem.Create( 6, 60 ) );
      CheckText( '6 1 2 3 4 5 ', Ids( l ), 'Insert clamps to Count, Insert at 0 moves items up' );
      Log := '';
      l[ 1 ] := TItem.Create( 7, 70 );
      CheckText( '1 ', Log, 'a write to Items releases the replaced object' );
      CheckText( '6 7 2 3 4 5 ', Ids( l ), 'a write to Items stores the new object' );
      Log := '';
      l[ 1 ] := l[ 1 ];
      CheckText( '', Log, 'writing an object over itself frees nothing' );
      CheckInt( 7, l[ 1 ].Id, 'the object written over itself stays in the list' );
      Log := '';
      l.Delete( 2 );
      CheckText( '2 ', Log, 'Delete releases its object' );
      Log := '';
      detached := l.Detach( 0 );
      CheckText( '', Log, 'Detach releases nothing' );
      CheckInt( 6, detached.Id, 'Detach returns the object' );
      CheckText( '7 3 4 5 ', Ids( l ), 'Detach removes the slot' );
      detached.Free;
      Log := '';
      l.Clear;
      CheckText( '5 4 3 7 ', Log, 'Clear releases every object, the last index first' );
      CheckInt( 0, l.Count, 'Count after Clear' );
      l.Add( TItem.Create( 8, 80 ) );
      Log := '';
    Finally
      l.Free;
    End;
    CheckText( '8 ', Log, 'destroying the list releases its objects' );
  End;

Procedure TestInvalidIndex;
  Var
    l: TItemList;
    spare: TItem;
    raised: Boolean;
  Begin
    l := MakeList( [ 10, 20 ] );
    spare := TItem.Create( 9, 90 );
    Try
      Log := '';
      raised := False;
      Try
        l.Delete( 2 );
      Except
        On EListError Do
          raised := True;
      End;
      Check( raised, 'Delete(2) raises EListError' );
      raised := False;
      Try
        l[ -1 ] := spare;
      Except
        On EListError Do
          raised := True;
      End;
      Check( raised, 'Items[-1] := raises EListError' );
      CheckText( '', Log, 'an invalid index releases nothing' );
      CheckText( '1 2 ', Ids( l ), 'an invalid index leaves the list unchanged' );
    Finally
      spare.Free;
      l.Free;
    End;
  End;

Procedure TestAssignAndClone;
  Var
    source, target, copy, empty: TItemList;
  Begin
    source := MakeList( [ 10, 20 ] );
    target := TItemList.Create;
    target.Add( TItem.Create( 3, 30 ) );
    copy := Nil;
    Try
      Log := '';
      target.Assign( Nil );
      CheckText( '3 ', Ids( target ), 'Assign nil leaves the list unchanged' );
      target.Assign( target );
      CheckText( '', Log, 'Assign of the list itself frees nothing' );
      CheckText( '3 ', Ids( target ), 'Assign of the list itself leaves it unchanged' );
      target.Assign( source );
      CheckText( '3 ', Log, 'Assign releases the target''s own objects first' );
      CheckText( '1001 1002 ', Ids( target ), 'Assign stores objects made by the items'' Clone' );
      CheckText( '10 20 ', Keys( target ), 'the clones carry the source''s values' );
      Check( target[ 0 ] <> source[ 0 ], 'Assign does not share objects' );
      copy := source.Clone;
      Check( copy.ClassType = TItemList, 'Clone makes a TItemList' );
      CheckText( '1001 1002 ', Ids( copy ), 'Clone clones every object' );
      copy.Free;
      copy := Nil;
      empty := TItemList.Create;
      Try
        copy := empty.Clone;
      Finally
        empty.Free;
      End;
      CheckInt( 0, copy.Count, 'Clone of an empty list' );
      Log := '';
      source.Free;
      source := Nil;
      CheckText( '2 1 ', Log, 'the source releases only its own objects' );
      CheckText( '10 20 ', Keys( target ), 'the clones outlive the source' );
    Finally
      source.Free;
      target.Free;
      copy.Free;
    End;
  End;

Procedure TestSearchAndSort;
  Var
    l: TItemList;
    probe: TItem;
  Begin
    probe := TItem.Create( 0, 20 );
    l := MakeList( [ 30, 10, 20, 20 ] );
    Try
      CheckInt( 2, l.LinearSearch( probe, KeyCompare ), 'LinearSearch returns the lowest equal index' );
      l.Sort( KeyCompare );
      CheckText( '10 20 20 30 ', Keys( l ), 'Sort orders by key' );
      CheckInt( 1, l.BinarySearch( probe, KeyCompare ), 'BinarySearch after Sort' );
      l.Free;
      l := MakeList( [ 5, 5 ] );
      l.Sort( KeyCompare );
      CheckText( '2 1 ', Ids( l ), 'Sort exchanges two equal items: it is not stable' );
      l.Free;
      l := TItemList.Create;
      CompareCalls := 0;
      CheckInt( -1, l.BinarySearch( probe, KeyCompare ), 'BinarySearch on an empty list' );
      CheckInt( -1, l.LinearSearch( probe, KeyCompare ), 'LinearSearch on an empty list' );
      l.Sort( KeyCompare );
      CheckInt( 0, CompareCalls, 'an empty list calls no compare' );
    Finally
      l.Free;
      probe.Free;
    End;
  End;

{$IFNDEF TVK_NOENUMERATOR}
Procedure TestEnumerator;
  Var
    l: TItemList;
    item: TItem;
    visited: String;
  Begin
    l := MakeList( [ 10, 20, 30 ] );
    Try
      Log := '';
      visited := '';
      For item In l Do
        visited := visited + Num( item.Id ) + ' ';
      CheckText( '1 2 3 ', visited, 'for ... in yields the objects in index order' );
      CheckText( '', Log, 'for ... in frees no object' );
    Finally
      l.Free;
    End;
  End;
{$ENDIF}

{$IFDEF COMPARE_PROC}
Procedure TestCompareProc;
  Var
    a, b: TItem;
    l: TItemList;
  Begin
    a := TItem.Create( 1, 1 );
    b := TItem.Create( 2, 2 );
    l := MakeList( [ 3, 1, 2 ] );
    Try
      CheckInt( -1, TItemCompare( a, b ), 'TItemCompare smaller' );
      CheckInt( 0, TItemCompare( a, a ), 'TItemCompare equal' );
      CheckInt( 1, TItemCompare( b, a ), 'TItemCompare larger' );
      l.Sort( TItemCompare );
      CheckText( '1 2 3 ', Keys( l ), 'Sort with TItemCompare' );
    Finally
      l.Free;
      a.Free;
      b.Free;
    End;
  End;
{$ENDIF}

Begin
  TestOwnership;
  TestInvalidIndex;
  TestAssignAndClone;
  TestSearchAndSort;
  {$IFNDEF TVK_NOENUMERATOR}
  TestEnumerator;
  {$ENDIF}
  {$IFDEF COMPARE_PROC}
  TestCompareProc;
  {$ENDIF}
  Finish( 'OwnedTest' );
End.
