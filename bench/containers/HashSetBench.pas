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
  Ints, AbsentInts: TIntegerKeys;
  Strs, AbsentStrs: TAnsiStringKeys;
  Order: TOrder;

Begin
  ScatteredKeys( ItemCount, Ints, AbsentInts, Strs, AbsentStrs );
  Order := ShuffledOrder( Length( Ints ) );
  BenchInts( Ints, AbsentInts, Order );
  BenchStrs( Strs, AbsentStrs, Order );
End.
