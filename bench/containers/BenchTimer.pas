{ What every container benchmark program shares: a monotonic clock, the number of items from
  the command line, a shuffled order that is the same on every run, and the report line that
  bench/containers.sh reads. }
Unit BenchTimer;
{$MODE DELPHI}
Interface

Type
  TOrder = Array Of Integer;
  TIntegerKeys = Array Of Integer;
  TAnsiStringKeys = Array Of AnsiString;

{ Seconds on the monotonic clock, with nanosecond resolution. }
Function Seconds: Double;

{ The number of items: the first argument, 1,000,000 without one. }
Function ItemCount: Integer;

{ The numbers 0 .. n - 1 shuffled (Fisher-Yates, driven by a fixed linear congruential
  sequence), the same order on every run. }
Function ShuffledOrder( n: Integer ): TOrder;

{ Prints one result line: container, mix, generated seconds, generic seconds, tab-separated. }
Procedure Report( Const Container, Mix: String; Generated, Generic: Double );

{ Keeps in Best the shortest time of the rounds so far (Best starts below 0). }
Procedure Keep( Var Best: Double; Took: Double );

{ Stops the program with exit code 1 when the two sides computed different checksums. }
Procedure CheckSame( Const Container, Mix: String; Generated, Generic: Int64 );

{ n distinct scattered keys and n others, the same on every run: Ints are odd, each of
  AbsentInts is one less than its Ints, and Strs and AbsentStrs are 'key' and those numbers. }
Procedure ScatteredKeys( n: Integer; Out Ints, AbsentInts: TIntegerKeys;
                         Out Strs, AbsentStrs: TAnsiStringKeys );

Implementation

Uses SysUtils, Linux, UnixType;

Function Seconds: Double;
  Var
    Now: TTimeSpec;
  Begin
    clock_gettime( CLOCK_MONOTONIC, @Now );
    Result := Now.tv_sec + Now.tv_nsec * 1E-9;
  End;

Function ItemCount: Integer;
  Begin
    If ParamCount >= 1 Then
      Result := StrToInt( ParamStr( 1 ) )
    Else
      Result := 1000000;
  End;

Function ShuffledOrder( n: Integer ): TOrder;
  Var
    i, j, t: Integer;
    State: Cardinal;
  Begin
    SetLength( Result, n );
    For i := 0 To n - 1 Do
      Result[ i ] := i;
    State := 12345;
    For i := n - 1 Downto 1 Do Begin
      State := State * 1103515245 + 12345;
      j := Integer( ( State Shr 8 ) Mod Cardinal( i + 1 ) );
      t := Result[ i ];
      Result[ i ] := Result[ j ];
      Result[ j ] := t;
    End;
  End;

Procedure Report( Const Container, Mix: String; Generated, Generic: Double );
  Begin
    WriteLn( Container, #9, Mix, #9, FormatFloat( '0.000000', Generated ), #9,
             FormatFloat( '0.000000', Generic ) );
  End;

Procedure CheckSame( Const Container, Mix: String; Generated, Generic: Int64 );
  Begin
    If Generated <> Generic Then Begin
      WriteLn( ErrOutput, Container, ' ', Mix, ': checksum ', Generated, ', the generic one ',
               Generic );
      Halt( 1 );
    End;
  End;

Procedure Keep( Var Best: Double; Took: Double );
  Begin
    If ( Best < 0 ) Or ( Took < Best ) Then
      Best := Took;
  End;

Procedure ScatteredKeys( n: Integer; Out Ints, AbsentInts: TIntegerKeys;
                         Out Strs, AbsentStrs: TAnsiStringKeys );
  Var
    i: Integer;
  Begin
    SetLength( Ints, n );
    SetLength( AbsentInts, n );
    SetLength( Strs, n );
    SetLength( AbsentStrs, n );
    For i := 0 To n - 1 Do Begin
      Ints[ i ] := Integer( ( Int64( i ) * 2654435761 ) And $7FFFFFFE ) Or 1;
      AbsentInts[ i ] := Ints[ i ] - 1;
      Strs[ i ] := 'key' + IntToStr( Ints[ i ] );
      AbsentStrs[ i ] := 'key' + IntToStr( AbsentInts[ i ] );
    End;
  End;

End.
