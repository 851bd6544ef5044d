{ Runs generated priority queues of four item types (Integer smallest first, String largest
  first, a record larger than a pointer ordered by a compare function, owned objects largest
  first) side by side with a Free Pascal generic TList<T> (TObjectList<T> for the objects) that
  the test keeps sorted: 30000 random operations each (or the number given as the first
  argument), in a random sequence that is the same on every run. Exits with code 1 and the
  operation that differed on the first disagreement. }
Program PriorityQueuePeerTest;
{$IFDEF FPC_OBJFPC}
{$H+}
{$ENDIF}
{$MACRO ON}

Uses
  Classes, SysUtils, Generics.Collections, ContainerCheck, StackQueueItems,
  IntHeaps, StrHeaps, RecHeaps, ObjHeaps;

Type
{$IFDEF FPC_OBJFPC}
  TPeerInts = specialize TList<Integer>;
  TPeerStrs = specialize TList<String>;
  TPeerRecs = specialize TList<TBigRec>;
  TPeerObjs = specialize TObjectList<TCounted>;
{$ELSE}
  TPeerInts = TList<Integer>;
  TPeerStrs = TList<String>;
  TPeerRecs = TList<TBigRec>;
  TPeerObjs = TObjectList<TCounted>;
{$ENDIF}

{$I PeerItemFuncs.inc}

Function CompareInt( A, B: Integer ): Integer;
  Begin
    Result := Ord( A > B ) - Ord( A < B );
  End;

Function CompareString( Const A, B: String ): Integer;
  Begin
    Result := Ord( A > B ) - Ord( A < B );
  End;

Function NewRecHeap: TRecHeap;
  Begin
    Result := TRecHeap.Create( {$IFDEF FPC_OBJFPC}@{$ENDIF}CompareBigRec );
  End;

{ The compare function of a queue that holds items cannot change, and a nil one is refused. }
Procedure CheckCompareProperty;
  Var
    Heap: TRecHeap;
    Raised: String;
  Begin
    Raised := '';
    Try
      TRecHeap.Create( Nil ).Free;
    Except
      On E: Exception Do
        Raised := Describe( E );
    End;
    If Raised <> 'EListError: TRecHeap needs a compare function' Then
      Fail( 'TRecHeap', 0, 'Create( nil ) raised "' + Raised + '"' );
    Heap := NewRecHeap;
    Heap.Compare := {$IFDEF FPC_OBJFPC}@{$ENDIF}CompareBigRec;
    Heap.Push( MakeRec( 1 ) );
    Raised := '';
    Try
      Heap.Compare := {$IFDEF FPC_OBJFPC}@{$ENDIF}CompareBigRec;
    Except
      On E: Exception Do
        Raised := Describe( E );
    End;
    If Raised <> 'EListError: The compare function of a TRecHeap that holds items cannot change' Then
      Fail( 'TRecHeap', 0, 'setting Compare of a queue with items raised "' + Raised + '"' );
    Heap.Free;
  End;

Var
  { CompareOrRaise raises once this many more comparisons have been made, when above 0. }
  RaiseAfter: Integer = 0;

Function CompareOrRaise( Const A, B: TBigRec ): Integer;
  Begin
    If RaiseAfter > 0 Then Begin
      Dec( RaiseAfter );
      If RaiseAfter = 0 Then
        Raise Exception.Create( 'comparison failed' );
    End;
    Result := CompareBigRec( A, B );
  End;

{ A comparison that raises in the middle of Push, Pop or AddItems leaves every item in the
  queue once: nothing leaks, nothing is released twice (heaptrc sees both), and popping all of
  them gives each of the others once. }
Procedure CheckRaisingCompare;
  Var
    Heap: TRecHeap;
    Seen: Array[ 0 .. 199 ] Of Integer;
    Batch: Array[ 0 .. 49 ] Of TBigRec;
    Round, i, Expected: Integer;
    Item: TBigRec;
  Begin
    For Round := 1 To 60 Do Begin
      Heap := TRecHeap.Create( {$IFDEF FPC_OBJFPC}@{$ENDIF}CompareOrRaise );
      For i := 0 To 99 Do
        Heap.Push( MakeRec( NextRandom( 200 ) ) );
      For i := 0 To High( Batch ) Do
        Batch[ i ] := MakeRec( NextRandom( 200 ) );
      { Whether or not the comparison raises, a Pop has taken its item out, and a Push or
        AddItems has put its items in. }
      Case Round Mod 3 Of
        0: Expected := Heap.Count + 1;
        1: Expected := Heap.Count - 1;
      Else
        Expected := Heap.Count + Length( Batch );
      End;
      RaiseAfter := 1 + NextRandom( 8 );
      Try
        Case Round Mod 3 Of
          0: Heap.Push( MakeRec( NextRandom( 200 ) ) );
          1: Heap.Pop;
        Else
          Heap.AddItems( Batch );
        End;
      Except
        On E: Exception Do
          If String( E.Message ) <> 'comparison failed' Then
            Raise;
      End;
      CheckInt( 'TRecHeap', Round, 'Count after a comparison raised', Heap.Count, Expected );
      RaiseAfter := 0;
      For i := 0 To High( Seen ) Do
        Seen[ i ] := 0;
      For i := 0 To Heap.Count - 1 Do
        Inc( Seen[ Heap[ i ].Id ] );
      While Heap.Count > 0 Do Begin
        Item := Heap.Pop;
        If ( Item.Name <> MakeRec( Item.Id ).Name ) Or ( Seen[ Item.Id ] = 0 ) Then
          Fail( 'TRecHeap', Round, 'after a failed comparison, popped ' + ShowRec( Item ) );
        Dec( Seen[ Item.Id ] );
      End;
      Heap.Free;
    End;
  End;

{$DEFINE OURS_ERROR:=EListError}

{$DEFINE RUN_PROC:=RunInts}
{$DEFINE OURS_CLASS:=TIntHeap}
{$DEFINE NEW_OURS:=TIntHeap.Create}
{$DEFINE PEER_CLASS:=TPeerInts}
{$DEFINE ITEM:=Integer}
{$DEFINE MAKE_ITEM:=MakeInt}
{$DEFINE SAME_ITEM:=SameInt}
{$DEFINE SHOW_ITEM:=Num}
{$DEFINE COMPARE_ITEMS:=CompareInt}
{$I PriorityQueuePeer.inc}

{$DEFINE LARGEST_FIRST}
{$DEFINE RUN_PROC:=RunStrs}
{$DEFINE OURS_CLASS:=TStrHeap}
{$DEFINE NEW_OURS:=TStrHeap.Create}
{$DEFINE PEER_CLASS:=TPeerStrs}
{$DEFINE ITEM:=String}
{$DEFINE MAKE_ITEM:=MakeStr}
{$DEFINE SAME_ITEM:=SameStr}
{$DEFINE SHOW_ITEM:=ShowStr}
{$DEFINE COMPARE_ITEMS:=CompareString}
{$I PriorityQueuePeer.inc}
{$UNDEF LARGEST_FIRST}

{$DEFINE RUN_PROC:=RunRecs}
{$DEFINE OURS_CLASS:=TRecHeap}
{$DEFINE NEW_OURS:=NewRecHeap}
{$DEFINE PEER_CLASS:=TPeerRecs}
{$DEFINE ITEM:=TBigRec}
{$DEFINE MAKE_ITEM:=MakeRec}
{$DEFINE SAME_ITEM:=SameRec}
{$DEFINE SHOW_ITEM:=ShowRec}
{$DEFINE COMPARE_ITEMS:=CompareBigRec}
{$I PriorityQueuePeer.inc}

{$DEFINE LARGEST_FIRST}
{$DEFINE OWNING}
{$DEFINE RUN_PROC:=RunObjs}
{$DEFINE OURS_CLASS:=TObjHeap}
{$DEFINE NEW_OURS:=TObjHeap.Create}
{$DEFINE PEER_CLASS:=TPeerObjs}
{$DEFINE ITEM:=TCounted}
{$DEFINE MAKE_ITEM:=MakeObj}
{$DEFINE SAME_ITEM:=SameObj}
{$DEFINE SHOW_ITEM:=ShowObj}
{$DEFINE COMPARE_ITEMS:=CompareCounted}
{$I PriorityQueuePeer.inc}
{$UNDEF OWNING}
{$UNDEF LARGEST_FIRST}

Var
  Operations: Integer;

Begin
  Operations := OperationCount( 30000 );
  RestartRandom( 20270105 );
  CheckCompareProperty;
  CheckRaisingCompare;
  RunInts( Operations, 'Integer, smallest first' );
  RunStrs( Operations, 'String, largest first' );
  RunRecs( Operations, 'TBigRec, compare function, smallest first' );
  RunObjs( Operations, 'owned TCounted, largest first' );
End.
