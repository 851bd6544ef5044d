{ Times generated queues of Integer, AnsiString and a record larger than a pointer against
  Free Pascal's generic TQueue<T>; bench/containers.sh generates the units (from
  QueueBench.ini), compiles this with fpc -O2 -Mdelphi and reads its lines.
  Usage: QueueBench [ITEMS]   (default 1,000,000) }
Program QueueBench;
{$MODE DELPHI}
{$MACRO ON}

Uses
  SysUtils, Generics.Collections, BenchTimer, StackQueueBenchItems,
  BenchIntQueues, BenchStrQueues, BenchRecQueues;

Const
  Rounds = 5;
  { Items held while the interleaved mix adds and removes. }
  Held = 1000;

Type
  TPeerInts = TQueue<Integer>;
  TPeerStrs = TQueue<AnsiString>;
  TPeerRecs = TQueue<TBenchRec>;

Function IntKey( Item: Integer ): Int64;
  Begin
    Result := Item;
  End;

Function StrKey( Const Item: AnsiString ): Int64;
  Begin
    Result := Length( Item );
  End;

Function RecKey( Const Item: TBenchRec ): Int64;
  Begin
    Result := Item.Id;
  End;

{$DEFINE CONTAINER:='queue'}
{$DEFINE PUT:=Enqueue}
{$DEFINE TAKE:=Dequeue}
{$DEFINE PUT_NAME:='enqueue'}
{$DEFINE TAKE_NAME:='dequeue'}

{$DEFINE BENCH_PROC:=BenchInts}
{$DEFINE OURS_CLASS:=TBenchIntQueue}
{$DEFINE PEER_CLASS:=TPeerInts}
{$DEFINE ITEM:=Integer}
{$DEFINE TYPE_NAME:='Integer'}
{$DEFINE ITEM_KEY:=IntKey}
{$I StackQueueBench.inc}

{$DEFINE BENCH_PROC:=BenchStrs}
{$DEFINE OURS_CLASS:=TBenchStrQueue}
{$DEFINE PEER_CLASS:=TPeerStrs}
{$DEFINE ITEM:=AnsiString}
{$DEFINE TYPE_NAME:='AnsiString'}
{$DEFINE ITEM_KEY:=StrKey}
{$I StackQueueBench.inc}

{$DEFINE BENCH_PROC:=BenchRecs}
{$DEFINE OURS_CLASS:=TBenchRecQueue}
{$DEFINE PEER_CLASS:=TPeerRecs}
{$DEFINE ITEM:=TBenchRec}
{$DEFINE TYPE_NAME:='record'}
{$DEFINE ITEM_KEY:=RecKey}
{$I StackQueueBench.inc}

Var
  n, i: Integer;
  Ints: Array Of Integer;
  Strs: Array Of AnsiString;
  Recs: Array Of TBenchRec;

Begin
  n := ItemCount;
  SetLength( Ints, n );
  SetLength( Strs, n );
  SetLength( Recs, n );
  For i := 0 To n - 1 Do Begin
    Ints[ i ] := i * 7 + 1;
    Strs[ i ] := 'item ' + IntToStr( i );
    Recs[ i ].Id := i;
    Recs[ i ].Name := Strs[ i ];
    Recs[ i ].Weights[ 0 ] := i * 0.5;
  End;
  BenchInts( Ints );
  BenchStrs( Strs );
  BenchRecs( Recs );
End.
