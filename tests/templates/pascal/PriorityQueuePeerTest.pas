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
  RunInts( Operations, 'Integer, smallest first' );
  RunStrs( Operations, 'String, largest first' );
  RunRecs( Operations, 'TBigRec, compare function, smallest first' );
  RunObjs( Operations, 'owned TCounted, largest first' );
End.
