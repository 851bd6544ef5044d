{ Runs generated queues of four item types (Integer, String, a record larger than a pointer,
  owned objects) side by side with Free Pascal's generic TQueue<T>, 30000 random operations each
  (or the number given as the first argument), in a random sequence that is the same on every
  run. Exits with code 1 and the operation that differed on the first disagreement. }
Program QueuePeerTest;
{$IFDEF FPC_OBJFPC}
{$H+}
{$ENDIF}
{$MACRO ON}

Uses
  Classes, SysUtils, Generics.Collections, ContainerCheck, StackQueueItems,
  IntQueues, StrQueues, RecQueues, ObjQueues;

Type
{$IFDEF FPC_OBJFPC}
  TPeerInts = specialize TQueue<Integer>;
  TPeerStrs = specialize TQueue<String>;
  TPeerRecs = specialize TQueue<TBigRec>;
  TPeerObjs = specialize TObjectQueue<TCounted>;
{$ELSE}
  TPeerInts = TQueue<Integer>;
  TPeerStrs = TQueue<String>;
  TPeerRecs = TQueue<TBigRec>;
  TPeerObjs = TObjectQueue<TCounted>;
{$ENDIF}

{$I PeerItemFuncs.inc}

{$DEFINE PUT:=Enqueue}
{$DEFINE TAKE:=Dequeue}
{$DEFINE KIND:='Queue'}
{$DEFINE OURS_ERROR:=EListError}

{$DEFINE RUN_PROC:=RunInts}
{$DEFINE OURS_CLASS:=TIntQueue}
{$DEFINE PEER_CLASS:=TPeerInts}
{$DEFINE ITEM:=Integer}
{$DEFINE MAKE_ITEM:=MakeInt}
{$DEFINE SAME_ITEM:=SameInt}
{$DEFINE SHOW_ITEM:=Num}
{$I StackQueuePeer.inc}

{$DEFINE RUN_PROC:=RunStrs}
{$DEFINE OURS_CLASS:=TStrQueue}
{$DEFINE PEER_CLASS:=TPeerStrs}
{$DEFINE ITEM:=String}
{$DEFINE MAKE_ITEM:=MakeStr}
{$DEFINE SAME_ITEM:=SameStr}
{$DEFINE SHOW_ITEM:=ShowStr}
{$I StackQueuePeer.inc}

{$DEFINE RUN_PROC:=RunRecs}
{$DEFINE OURS_CLASS:=TRecQueue}
{$DEFINE PEER_CLASS:=TPeerRecs}
{$DEFINE ITEM:=TBigRec}
{$DEFINE MAKE_ITEM:=MakeRec}
{$DEFINE SAME_ITEM:=SameRec}
{$DEFINE SHOW_ITEM:=ShowRec}
{$I StackQueuePeer.inc}

{$DEFINE OWNING}
{$DEFINE RUN_PROC:=RunObjs}
{$DEFINE OURS_CLASS:=TObjQueue}
{$DEFINE PEER_CLASS:=TPeerObjs}
{$DEFINE ITEM:=TCounted}
{$DEFINE MAKE_ITEM:=MakeObj}
{$DEFINE SAME_ITEM:=SameObj}
{$DEFINE SHOW_ITEM:=ShowObj}
{$I StackQueuePeer.inc}
{$UNDEF OWNING}

Begin
  RestartRandom( 20261231 );
  RunInts( OperationCount( 30000 ), 'Integer' );
  RunStrs( OperationCount( 30000 ), 'String' );
  RunRecs( OperationCount( 30000 ), 'TBigRec' );
  RunObjs( OperationCount( 30000 ), 'owned TCounted' );
End.
