{ Times generated sorted maps with Integer and string keys (AnsiString: the program compiles in
  Delphi mode) against Free Pascal's generic TAVLTreeMap<K, Integer>; bench/containers.sh generates the units (from SortedMapBench.ini),
  compiles this with fpc -O2 -Mdelphi and reads its lines.
  Usage: SortedMapBench [ITEMS]   (default 1,000,000) }
Program SortedMapBench;
{$MODE DELPHI}
{$MACRO ON}

Uses
  SysUtils, Generics.Collections, BenchTimer, BenchIntSortedMaps, BenchStrSortedMaps;

Const
  Rounds = 3;

Type
  TPeerIntMap = TAVLTreeMap<Integer, Integer>;
  TPeerStrMap = TAVLTreeMap<String, Integer>;

{$DEFINE BENCH_PROC:=BenchInts}
{$DEFINE OURS_CLASS:=TBenchIntSortedMap}
{$DEFINE PEER_CLASS:=TPeerIntMap}
{$DEFINE KEY_TYPE:=Integer}
{$DEFINE TYPE_NAME:='Integer'}
{$I SortedMapBench.inc}

{$DEFINE BENCH_PROC:=BenchStrs}
{$DEFINE OURS_CLASS:=TBenchStrSortedMap}
{$DEFINE PEER_CLASS:=TPeerStrMap}
{$DEFINE KEY_TYPE:=String}
{$DEFINE TYPE_NAME:='string'}
{$I SortedMapBench.inc}

Var
  n, i: Integer;
  Ints, AbsentInts: Array Of Integer;
  Strs, AbsentStrs: Array Of String;
  Order: TOrder;

Begin
  n := ItemCount;
  SetLength( Ints, n );
  SetLength( AbsentInts, n );
  SetLength( Strs, n );
  SetLength( AbsentStrs, n );
  { Distinct scattered keys in random order: odd numbers are present, even ones absent. (Keys
    made from the index by one multiplication would come in an order that visits the tree in
    a regular pattern, which its caches favour.) The strings have the same length, so that
    their order is their numbers' order. }
  Order := ShuffledOrder( n );
  For i := 0 To n - 1 Do Begin
    Ints[ i ] := Integer( ( Int64( Order[ i ] ) * 2654435761 ) And $7FFFFFFE ) Or 1;
    AbsentInts[ i ] := Ints[ i ] - 1;
    Strs[ i ] := Format( 'key%.10d', [ Ints[ i ] ] );
    AbsentStrs[ i ] := Format( 'key%.10d', [ AbsentInts[ i ] ] );
  End;
  { The lookups and removals take the keys in the order Order of their places: another random
    order. }
  BenchInts( Ints, AbsentInts, Order );
  BenchStrs( Strs, AbsentStrs, Order );
End.
