{ Runs generated stacks of four item types (Integer, String, a record larger than a pointer,
  owned objects) side by side with Free Pascal's generic TStack<T>, 30000 random operations each
  (or the number given as the first argument), in a random sequence that is the same on every
  run. Exits with code 1 and the operation that differed on the first disagreement. }
Program StackPeerTest;
{$IFDEF FPC_OBJFPC}
{$H+}
{$ENDIF}
{$MACRO ON}

Uses
  Classes, SysUtils, Generics.Collections, ContainerCheck, StackQueueItems,
  IntStacks, StrStacks, RecStacks, ObjStacks;

Type
{$IFDEF FPC_OBJFPC}
  TPeerInts = specialize TStack<Integer>;
  TPeerStrs = specialize TStack<String>;
  TPeerRecs = specialize TStack<TBigRec>;
  TPeerObjs = specialize TObjectStack<TCounted>;
{$ELSE}
  TPeerInts = TStack<Integer>;
  TPeerStrs = TStack<String>;
  TPeerRecs = TStack<TBigRec>;
  TPeerObjs = TObjectStack<TCounted>;
{$ENDIF}

{$I PeerItemFuncs.inc}

{$DEFINE PUT:=Push}
{$DEFINE TAKE:=Pop}
{$DEFINE KIND:='Stack'}
{$DEFINE OURS_ERROR:=EListError}

{$DEFINE RUN_PROC:=RunInts}
{$DEFINE OURS_CLASS:=TIntStack}
{$DEFINE PEER_CLASS:=TPeerInts}
{$DEFINE ITEM:=Integer}
{$DEFINE MAKE_ITEM:=MakeInt}
{$DEFINE SAME_ITEM:=SameInt}
{$DEFINE SHOW_ITEM:=Num}
{$I StackQueuePeer.inc}

{$DEFINE RUN_PROC:=RunStrs}
{$DEFINE OURS_CLASS:=TStrStack}
{$DEFINE PEER_CLASS:=TPeerStrs}
{$DEFINE ITEM:=String}
{$DEFINE MAKE_ITEM:=MakeStr}
{$DEFINE SAME_ITEM:=SameStr}
{$DEFINE SHOW_ITEM:=ShowStr}
{$I StackQueuePeer.inc}

{$DEFINE RUN_PROC:=RunRecs}
{$DEFINE OURS_CLASS:=TRecStack}
{$DEFINE PEER_CLASS:=TPeerRecs}
{$DEFINE ITEM:=TBigRec}
{$DEFINE MAKE_ITEM:=MakeRec}
{$DEFINE SAME_ITEM:=SameRec}
{$DEFINE SHOW_ITEM:=ShowRec}
{$I StackQueuePeer.inc}

{$DEFINE OWNING}
{$DEFINE RUN_PROC:=RunObjs}
{$DEFINE OURS_CLASS:=TObjStack}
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
