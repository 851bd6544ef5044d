{ Times generated hash maps with Integer and AnsiString keys against Free Pascal's generic
  TDictionary<K, Integer>; bench/containers.sh generates the units (from HashMapBench.ini),
  compiles this with fpc -O2 -Mdelphi and reads its lines.
  Usage: HashMapBench [ITEMS]   (default 1,000,000) }
Program HashMapBench;
{$MODE DELPHI}
{$MACRO ON}

Uses
  SysUtils, Generics.Collections, BenchTimer, BenchIntMaps, BenchStrMaps;

Const
  Rounds = 5;

Type
  TPeerIntMap = TDictionary<Integer, Integer>;
  TPeerStrMap = TDictionary<AnsiString, Integer>;

{$DEFINE BENCH_PROC:=BenchInts}
{$DEFINE OURS_CLASS:=TBenchIntMap}
{$DEFINE PEER_CLASS:=TPeerIntMap}
{$DEFINE KEY:=Integer}
{$DEFINE TYPE_NAME:='Integer'}
{$I HashMapBench.inc}

{$DEFINE BENCH_PROC:=BenchStrs}
{$DEFINE OURS_CLASS:=TBenchStrMap}
{$DEFINE PEER_CLASS:=TPeerStrMap}
{$DEFINE KEY:=AnsiString}
{$DEFINE TYPE_NAME:='AnsiString'}
{$I HashMapBench.inc}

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
