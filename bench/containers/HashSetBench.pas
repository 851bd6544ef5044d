{ Times generated hash sets of Integer and AnsiString items against Free Pascal's generic
  THashSet<T>; bench/containers.sh generates the units (from HashSetBench.ini), compiles this
  with fpc -O2 -Mdelphi and reads its lines.
  Usage: HashSetBench [ITEMS]   (default 1,000,000) }
Program HashSetBench;
{$MODE DELPHI}
{$MACRO ON}

Uses
  SysUtils, Generics.Collections, BenchTimer, BenchIntSets, BenchStrSets;

Const
  Rounds = 5;

Type
  TPeerIntSet = THashSet<Integer>;
  TPeerStrSet = THashSet<AnsiString>;

{$DEFINE BENCH_PROC:=BenchInts}
{$DEFINE OURS_CLASS:=TBenchIntSet}
{$DEFINE PEER_CLASS:=TPeerIntSet}
{$DEFINE ITEM:=Integer}
{$DEFINE TYPE_NAME:='Integer'}
{$I HashSetBench.inc}

{$DEFINE BENCH_PROC:=BenchStrs}
{$DEFINE OURS_CLASS:=TBenchStrSet}
{$DEFINE PEER_CLASS:=TPeerStrSet}
{$DEFINE ITEM:=AnsiString}
{$DEFINE TYPE_NAME:='AnsiString'}
{$I HashSetBench.inc}

Var
  n, i: Integer;
  Ints, AbsentInts: Array Of Integer;
  Strs, AbsentStrs: Array Of AnsiString;
  Order: TOrder;

Begin
  n := ItemCount;
  SetLength( Ints, n );
  SetLength( AbsentInts, n );
  SetLength( Strs, n );
  SetLength( AbsentStrs, n );
  { Distinct scattered items: odd multiples are present, even ones absent. }
  For i := 0 To n - 1 Do Begin
    Ints[ i ] := Integer( ( Int64( i ) * 2654435761 ) And $7FFFFFFE ) Or 1;
    AbsentInts[ i ] := Ints[ i ] - 1;
    Strs[ i ] := 'key' + IntToStr( Ints[ i ] );
    AbsentStrs[ i ] := 'key' + IntToStr( AbsentInts[ i ] );
  End;
  Order := ShuffledOrder( n );
  BenchInts( Ints, AbsentInts, Order );
  BenchStrs( Strs, AbsentStrs, Order );
End.
