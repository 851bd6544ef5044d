{ Times generated sorted lists of Integer and AnsiString against Free Pascal's generic
  TList<T> with Sort and BinarySearch, and its TSortedList<T>; bench/containers.sh generates the units (from
  SortedListBench.ini), compiles this with fpc -O2 -Mdelphi and reads its lines.
  Usage: SortedListBench [ITEMS]   (default 1,000,000) }
Program SortedListBench;
{$MODE DELPHI}
{$MACRO ON}

Uses
  SysUtils, Classes, Generics.Collections, BenchTimer, BenchIntSorted, BenchStrSorted;

Const
  Rounds = 5;

Type
  TPeerInts = TList<Integer>;
  TPeerStrs = TList<AnsiString>;
  TSortedInts = TSortedList<Integer>;
  TSortedStrs = TSortedList<AnsiString>;

{$DEFINE BENCH_PROC:=BenchInts}
{$DEFINE OURS_CLASS:=TBenchIntSorted}
{$DEFINE PEER_CLASS:=TPeerInts}
{$DEFINE SORTED_CLASS:=TSortedInts}
{$DEFINE ITEM:=Integer}
{$DEFINE TYPE_NAME:='Integer'}
{$I SortedListBench.inc}

{$DEFINE BENCH_PROC:=BenchStrs}
{$DEFINE OURS_CLASS:=TBenchStrSorted}
{$DEFINE PEER_CLASS:=TPeerStrs}
{$DEFINE SORTED_CLASS:=TSortedStrs}
{$DEFINE ITEM:=AnsiString}
{$DEFINE TYPE_NAME:='AnsiString'}
{$I SortedListBench.inc}

Var
  n, i: Integer;
  Ints, ShuffledInts, AbsentInts, DescendingInts, FewInts: Array Of Integer;
  Strs, ShuffledStrs, AbsentStrs, DescendingStrs, FewStrs: Array Of AnsiString;
  Order: TOrder;

Begin
  n := ItemCount;
  SetLength( Ints, n );
  SetLength( ShuffledInts, n );
  SetLength( AbsentInts, n );
  SetLength( Strs, n );
  SetLength( ShuffledStrs, n );
  SetLength( AbsentStrs, n );
  SetLength( DescendingInts, n );
  SetLength( FewInts, n );
  SetLength( DescendingStrs, n );
  SetLength( FewStrs, n );
  { Distinct items in ascending order: odd numbers are present, even ones absent. The strings
    have the same length, so that every comparison orders them as their numbers. }
  For i := 0 To n - 1 Do Begin
    Ints[ i ] := 2 * i + 1;
    Strs[ i ] := Format( 'k%.10d', [ Ints[ i ] ] );
  End;
  Order := ShuffledOrder( n );
  For i := 0 To n - 1 Do Begin
    ShuffledInts[ i ] := Ints[ Order[ i ] ];
    ShuffledStrs[ i ] := Strs[ Order[ i ] ];
    AbsentInts[ i ] := ShuffledInts[ i ] - 1;
    AbsentStrs[ i ] := Format( 'k%.10d', [ AbsentInts[ i ] ] );
    DescendingInts[ i ] := Ints[ n - 1 - i ];
    DescendingStrs[ i ] := Strs[ n - 1 - i ];
    FewInts[ i ] := Ints[ ( Order[ i ] Mod 16 ) * ( n Div 16 ) ];
    FewStrs[ i ] := Strs[ ( Order[ i ] Mod 16 ) * ( n Div 16 ) ];
  End;
  BenchInts( Ints, ShuffledInts, AbsentInts, DescendingInts, FewInts );
  BenchStrs( Strs, ShuffledStrs, AbsentStrs, DescendingStrs, FewStrs );
End.
