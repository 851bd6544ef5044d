{ Heap copies: RecList declares TRecList of TRec, each item held as a copy on the heap.
  HeapWatch counts the live heap blocks of TRec's size, which are exactly the list's copies.
  Built with COMPARE_PROC defined when the unit was generated with the compare function. }
Program HeapTest;
{ Compare functions are passed by name, as in Delphi, also in ObjFPC mode. }
{$MODESWITCH CLASSICPROCVARS}

Uses HeapWatch, SysUtils, Classes, TestSupport, ItemTypes, RecList;

Type
  TKeyedItem = TRec;
  TKeyedList = TRecList;

{$I KeyedLists.inc}

{ A list of records with the given keys, named a, b, c, ... }
Function MakeList( Const Keys: Array Of Integer ): TRecList;
  Const
    Letters: String = 'abcdefghijklmnopqrstuvwxyz';
  Var
    i: Integer;
  Begin
    Result := TRecList.Create;
    For i := 0 To High( Keys ) Do
      Result.Add( MakeRec( Keys[ i ], Copy( Letters, i + 1, 1 ) ) );
  End;

Function Text( List: TRecList ): String;
  Var
    i: Integer;
  Begin
    Result := '';
    For i := 0 To List.LastIndex Do
      Result := Result + String( List[ i ].Name ) + Num( List[ i ].Key ) + ' ';
  End;

Procedure TestCopiesAndRelease;
  Var
    l: TRecList;
    r: TRec;
  Begin
    l := MakeList( [ 10, 20, 30 ] );
    Try
      CheckInt( 3, LiveBlocks, 'one heap copy per item' );
      CheckInt( 3, l.Add( MakeRec( 40, 'd' ) ), 'Add returns the count before the call' );
      l.Insert( 9, MakeRec( 50, 'e' ) );
      l.Insert( 0, MakeRec( 60, 'f' ) );
      CheckText( 'f60 a10 b20 c30 d40 e50 ', Text( l ), 'Insert clamps to Count, Insert at 0 moves items up' );
      CheckInt( 6, LiveBlocks, 'copies after Add and Insert' );
      l[ 1 ] := MakeRec( 11, 'g' );
      CheckInt( 6, LiveBlocks, 'a write to Items releases the copy it replaces' );
      l.Delete( 2 );
      CheckInt( 5, LiveBlocks, 'Delete releases its copy' );
      r := l.Detach( 0 );
      CheckInt( 4, LiveBlocks, 'Detach releases the stored copy' );
      Check( ( r.Key = 60 ) And ( r.Name = 'f' ), 'Detach returns a value equal to the item' );
      CheckText( 'g11 c30 d40 e50 ', Text( l ), 'Detach removes the slot' );
      r := l[ 0 ];
      r.Key := 99;
      CheckText( 'g11 c30 d40 e50 ', Text( l ), 'a value read from Items is a copy' );
      l.Add( r );
      r.Key := 98;
      CheckText( 'g11 c30 d40 e50 g99 ', Text( l ), 'Add stores a copy' );
      l.Clear;
      CheckInt( 0, LiveBlocks, 'Clear releases every copy' );
      CheckInt( 0, l.Count, 'Count after Clear' );
      l.Add( r );
    Finally
      l.Free;
    End;
    CheckInt( 0, LiveBlocks, 'destroying the list releases its copies' );
  End;

Procedure TestInvalidIndex;
  Var
    l: TRecList;
    raised: Boolean;
  Begin
    l := MakeList( [ 10, 20 ] );
    Try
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
        l[ 2 ] := MakeRec( 1, 'x' );
      Except
        On EListError Do
          raised := True;
      End;
      Check( raised, 'Items[2] := raises EListError' );
      CheckText( 'a10 b20 ', Text( l ), 'an invalid index leaves the list unchanged' );
      CheckInt( 2, LiveBlocks, 'an invalid index releases and keeps nothing' );
    Finally
      l.Free;
    End;
  End;

Procedure TestAssignAndClone;
  Var
    source, target, copy: TRecList;
  Begin
    source := MakeList( [ 10, 20 ] );
    target := MakeList( [ 30 ] );
    copy := Nil;
    Try
      target.Assign( Nil );
      CheckText( 'a30 ', Text( target ), 'Assign nil leaves the list unchanged' );
      target.Assign( source );
      CheckText( 'a10 b20 ', Text( target ), 'Assign copies equal values' );
      CheckInt( 4, LiveBlocks, 'Assign releases the target''s copies and makes new ones' );
      source[ 0 ] := MakeRec( 11, 'z' );
      CheckText( 'a10 b20 ', Text( target ), 'the copies are independent of the source' );
      copy := source.Clone;
      Check( copy.ClassType = TRecList, 'Clone makes a TRecList' );
      CheckText( 'z11 b20 ', Text( copy ), 'Clone copies every item' );
      CheckInt( 6, LiveBlocks, 'Clone makes copies of its own' );
    Finally
      source.Free;
      target.Free;
      copy.Free;
    End;
  End;

Procedure TestSearchAndSort;
  Var
    l: TRecList;
  Begin
    l := MakeList( [ 30, 10, 20, 20 ] );
    Try
      CheckInt( 2, l.LinearSearch( MakeRec( 20, '' ), KeyCompare ), 'LinearSearch returns the lowest equal index' );
      l.Sort( KeyCompare );
      CheckText( '10 20 20 30 ', Keys( l ), 'Sort orders by key' );
      CheckInt( 1, l.BinarySearch( MakeRec( 20, '' ), KeyCompare ), 'BinarySearch after Sort' );
      l.Free;
      l := MakeList( [ 5, 5 ] );
      l.Sort( KeyCompare );
      CheckText( 'b5 a5 ', Text( l ), 'Sort exchanges two equal items: it is not stable' );
      l.Free;
      l := MakeList( [ 5 ] );
      CompareCalls := 0;
      l.Sort( KeyCompare );
      l.Clear;
      l.Sort( KeyCompare );
      CheckInt( -1, l.BinarySearch( MakeRec( 5, '' ), KeyCompare ), 'BinarySearch on an empty list' );
      CheckInt( 0, CompareCalls, 'Sort of 1 and 0 items and an empty search call no compare' );
    Finally
      l.Free;
    End;
  End;

{$IFDEF COMPARE_PROC}
Procedure TestCompareProc;
  Var
    l: TRecList;
  Begin
    CheckInt( -1, TRecCompare( MakeRec( 1, 'a' ), MakeRec( 2, 'a' ) ), 'TRecCompare smaller' );
    CheckInt( 0, TRecCompare( MakeRec( 2, 'a' ), MakeRec( 2, 'b' ) ), 'TRecCompare equal' );
    CheckInt( 1, TRecCompare( MakeRec( 3, 'a' ), MakeRec( 2, 'a' ) ), 'TRecCompare larger' );
    l := MakeList( [ 3, 1, 2 ] );
    Try
      l.Sort( TRecCompare );
      CheckText( 'b1 c2 a3 ', Text( l ), 'Sort with TRecCompare' );
    Finally
      l.Free;
    End;
  End;
{$ENDIF}

Begin
  WatchSize := SizeOf( TRec );
  TestCopiesAndRelease;
  TestInvalidIndex;
  TestAssignAndClone;
  TestSearchAndSort;
  {$IFDEF COMPARE_PROC}
  TestCompareProc;
  {$ENDIF}
  Finish( 'HeapTest' );
End.
