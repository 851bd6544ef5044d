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
  { Distinct scattered keys: odd multiples are present, even ones absent. }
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
