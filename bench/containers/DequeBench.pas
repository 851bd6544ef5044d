{ Times generated deques of Integer, AnsiString and a record larger than a pointer against
  Free Pascal's generics: TQueue<T> where the deque is used as a queue, TList<T> where it is
  read or changed at an index; bench/containers.sh generates the units (from DequeBench.ini),
  compiles this with fpc -O2 -Mdelphi and reads its lines.
  Usage: DequeBench [ITEMS]   (default 1,000,000) }
Program DequeBench;
{$MODE DELPHI}
{$MACRO ON}

Uses
  SysUtils, Generics.Collections, BenchTimer, StackQueueBenchItems,
  BenchIntDeques, BenchStrDeques, BenchRecDeques;

Const
  Rounds = 5;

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

{$DEFINE BENCH_PROC:=BenchInts}
{$DEFINE OURS_CLASS:=TBenchIntDeque}
{$DEFINE ITEM:=Integer}
{$DEFINE TYPE_NAME:='Integer'}
{$DEFINE ITEM_KEY:=IntKey}
{$I DequeBench.inc}

{$DEFINE BENCH_PROC:=BenchStrs}
{$DEFINE OURS_CLASS:=TBenchStrDeque}
{$DEFINE ITEM:=AnsiString}
{$DEFINE TYPE_NAME:='AnsiString'}
{$DEFINE ITEM_KEY:=StrKey}
{$I DequeBench.inc}

{$DEFINE BENCH_PROC:=BenchRecs}
{$DEFINE OURS_CLASS:=TBenchRecDeque}
{$DEFINE ITEM:=TBenchRec}
{$DEFINE TYPE_NAME:='record'}
{$DEFINE ITEM_KEY:=RecKey}
{$I DequeBench.inc}

Var
  n, i: Integer;
  Ints: Array Of Integer;
  Strs: Array Of AnsiString;
  Recs: Array Of TBenchRec;
  Order: TOrder;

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
  Order := ShuffledOrder( n );
  BenchInts( Ints, Order );
  BenchStrs( Strs, Order );
  BenchRecs( Recs, Order );
End.
