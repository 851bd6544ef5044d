{ Times generated priority queues (smallest first) of Integer, AnsiString and a record larger
  than a pointer against Free Pascal's generic TList<T> kept in order: TList<T> has no priority
  queue of its own. bench/containers.sh generates the units (from PriorityQueueBench.ini),
  compiles this with fpc -O2 -Mdelphi and reads its lines.
  Usage: PriorityQueueBench [ITEMS]   (default 1,000,000) }
Program PriorityQueueBench;
{$MODE DELPHI}
{$MACRO ON}

Uses
  Classes, SysUtils, Generics.Defaults, Generics.Collections, BenchTimer, StackQueueBenchItems,
  BenchIntHeaps, BenchStrHeaps, BenchRecHeaps;

Const
  Rounds = 5;
  { Items held while the interleaved mix adds and removes. }
  Held = 1000;

Function IntKey( Item: Integer ): Int64;
  Begin
    Result := Item;
  End;

Function StrKey( Const Item: AnsiString ): Int64;
  Begin
    Result := Length( Item ) * 256 + Ord( Item[ Length( Item ) ] );
  End;

Function RecKey( Const Item: TBenchRec ): Int64;
  Begin
    Result := Item.Id;
  End;

Function CompareInts( Constref A, B: Integer ): Integer;
  Begin
    Result := Ord( A > B ) - Ord( A < B );
  End;

Function CompareStrs( Constref A, B: AnsiString ): Integer;
  Begin
    Result := CompareStr( A, B );
  End;

Function CompareRecs( Constref A, B: TBenchRec ): Integer;
  Begin
    Result := Ord( A.Id > B.Id ) - Ord( A.Id < B.Id );
  End;

{ A checksum of a sequence of keys that depends on their order. }
Procedure Mix( Var Sum: Int64; Key: Int64 );
  Begin
    {$Q-} {$R-}
    Sum := Sum * 31 + Key;
  End;

{$DEFINE BENCH_PROC:=BenchInts}
{$DEFINE OURS_CLASS:=TBenchIntHeap}
{$DEFINE ITEM:=Integer}
{$DEFINE TYPE_NAME:='Integer'}
{$DEFINE ITEM_KEY:=IntKey}
{$DEFINE COMPARE_FUNC:=CompareInts}
{$I PriorityQueueBench.inc}

{$DEFINE BENCH_PROC:=BenchStrs}
{$DEFINE OURS_CLASS:=TBenchStrHeap}
{$DEFINE ITEM:=AnsiString}
{$DEFINE TYPE_NAME:='AnsiString'}
{$DEFINE ITEM_KEY:=StrKey}
{$DEFINE COMPARE_FUNC:=CompareStrs}
{$I PriorityQueueBench.inc}

{$DEFINE BENCH_PROC:=BenchRecs}
{$DEFINE OURS_CLASS:=TBenchRecHeap}
{$DEFINE ITEM:=TBenchRec}
{$DEFINE TYPE_NAME:='record'}
{$DEFINE ITEM_KEY:=RecKey}
{$DEFINE COMPARE_FUNC:=CompareRecs}
{$I PriorityQueueBench.inc}

Var
  n, i: Integer;
  Order: TOrder;
  Ints: Array Of Integer;
  Strs: Array Of AnsiString;
  Recs: Array Of TBenchRec;

Begin
  n := ItemCount;
  { The items in random order, all different. }
  Order := ShuffledOrder( n );
  SetLength( Ints, n );
  SetLength( Strs, n );
  SetLength( Recs, n );
  For i := 0 To n - 1 Do Begin
    Ints[ i ] := Order[ i ] * 7 + 1;
    Strs[ i ] := 'item ' + IntToStr( Order[ i ] );
    Recs[ i ].Id := Order[ i ];
    Recs[ i ].Name := Strs[ i ];
    Recs[ i ].Weights[ 0 ] := i * 0.5;
  End;
  BenchInts( Ints );
  BenchStrs( Strs );
  BenchRecs( Recs );
End.
