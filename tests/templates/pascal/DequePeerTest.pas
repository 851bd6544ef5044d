{ Runs generated deques of four item types (Integer, String, a record larger than a pointer,
  owned objects) side by side with Free Pascal's generic TList<T> (TObjectList<T> for the
  objects), 30000 random operations each (or the number given as the first argument), and
  used as a queue side by side with TQueue<T> (TObjectQueue<T>) for a third as many, in a
  random sequence that is the same on every run. Exits with code 1 and the operation that
  differed on the first disagreement. }
Program DequePeerTest;
{$IFDEF FPC_OBJFPC}
{$H+}
{$ENDIF}
{$MACRO ON}

Uses
  Classes, SysUtils, Generics.Collections, ContainerCheck, StackQueueItems,
  IntDeques, StrDeques, RecDeques, ObjDeques;

Type
{$IFDEF FPC_OBJFPC}
  TPeerInts = specialize TList<Integer>;
  TPeerStrs = specialize TList<String>;
  TPeerRecs = specialize TList<TBigRec>;
  TPeerObjs = specialize TObjectList<TCounted>;
  TQueueInts = specialize TQueue<Integer>;
  TQueueStrs = specialize TQueue<String>;
  TQueueRecs = specialize TQueue<TBigRec>;
  TQueueObjs = specialize TObjectQueue<TCounted>;
{$ELSE}
  TPeerInts = TList<Integer>;
  TPeerStrs = TList<String>;
  TPeerRecs = TList<TBigRec>;
  TPeerObjs = TObjectList<TCounted>;
  TQueueInts = TQueue<Integer>;
  TQueueStrs = TQueue<String>;
  TQueueRecs = TQueue<TBigRec>;
  TQueueObjs = TObjectQueue<TCounted>;
{$ENDIF}

{$I PeerItemFuncs.inc}

{$DEFINE OURS_ERROR:=EListError}

{$DEFINE RUN_PROC:=RunInts}
{$DEFINE OURS_CLASS:=TIntDeque}
{$DEFINE PEER_CLASS:=TPeerInts}
{$DEFINE QUEUE_CLASS:=TQueueInts}
{$DEFINE ITEM:=Integer}
{$DEFINE MAKE_ITEM:=MakeInt}
{$DEFINE SAME_ITEM:=SameInt}
{$DEFINE SHOW_ITEM:=Num}
{$I DequePeer.inc}

{$DEFINE RUN_PROC:=RunStrs}
{$DEFINE OURS_CLASS:=TStrDeque}
{$DEFINE PEER_CLASS:=TPeerStrs}
{$DEFINE QUEUE_CLASS:=TQueueStrs}
{$DEFINE ITEM:=String}
{$DEFINE MAKE_ITEM:=MakeStr}
{$DEFINE SAME_ITEM:=SameStr}
{$DEFINE SHOW_ITEM:=ShowStr}
{$I DequePeer.inc}

{$DEFINE RUN_PROC:=RunRecs}
{$DEFINE OURS_CLASS:=TRecDeque}
{$DEFINE PEER_CLASS:=TPeerRecs}
{$DEFINE QUEUE_CLASS:=TQueueRecs}
{$DEFINE ITEM:=TBigRec}
{$DEFINE MAKE_ITEM:=MakeRec}
{$DEFINE SAME_ITEM:=SameRec}
{$DEFINE SHOW_ITEM:=ShowRec}
{$I DequePeer.inc}

{$DEFINE OWNING}
{$DEFINE RUN_PROC:=RunObjs}
{$DEFINE OURS_CLASS:=TObjDeque}
{$DEFINE PEER_CLASS:=TPeerObjs}
{$DEFINE QUEUE_CLASS:=TQueueObjs}
{$DEFINE ITEM:=TCounted}
{$DEFINE MAKE_ITEM:=MakeObj}
{$DEFINE SAME_ITEM:=SameObj}
{$DEFINE SHOW_ITEM:=ShowObj}
{$I DequePeer.inc}
{$UNDEF OWNING}

Var
  Operations: Integer;

Begin
  Operations := OperationCount( 30000 );
  RestartRandom( 20270104 );
  RunInts( Operations, 'Integer' );
  RunStrs( Operations, 'String' );
  RunRecs( Operations, 'TBigRec' );
  RunObjs( Operations, 'owned TCounted' );
End.
