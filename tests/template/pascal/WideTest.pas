{ Items as large as a pointer: WideList declares TWideList of Int64, generated without an option,
  which holds each item in its pointer slot. On 64 bits every bit of the item fits there (on 32
  bits the unit refuses to compile, which the refusal tests check). }
Program WideTest;
{ Compare functions are passed by name, as in Delphi, also in ObjFPC mode. }
{$MODESWITCH CLASSICPROCVARS}

Uses SysUtils, Classes, TestSupport, WideList;

Function WideCompare( Const item1, item2: Int64 ): Integer;
  Begin
    If item1 < item2 Then
      Result := -1
    Else If item1 > item2 Then
      Result := 1
    Else
      Result := 0;
  End;

Procedure TestEveryBitFits;
  Const
    Values: Array[ 0..4 ] Of Int64 = ( High( Int64 ), Low( Int64 ), $123456789A, -1, -$100000000 );
  Var
    l: TWideList;
    i: Integer;
  Begin
    l := TWideList.Create;
    Try
      For i := 0 To High( Values ) Do
        l.Add( Values[ i ] );
      For i := 0 To High( Values ) Do
        CheckInt( Values[ i ], l[ i ], 'Items[' + Num( i ) + '] keeps every bit' );
      l.Sort( WideCompare );
      CheckInt( Low( Int64 ), l[ 0 ], 'Sort: the smallest first' );
      CheckInt( -$100000000, l[ 1 ], 'Sort: below -2^32 before -1' );
      CheckInt( High( Int64 ), l[ 4 ], 'Sort: the largest last' );
      CheckInt( 3, l.BinarySearch( $123456789A, WideCompare ), 'BinarySearch tells items apart above 32 bits' );
      CheckInt( -1, l.BinarySearch( $23456789A, WideCompare ), 'BinarySearch of an item that differs in bit 36' );
      CheckInt( $123456789A, l.Detach( 3 ), 'Detach' );
    Finally
      l.Free;
    End;
  End;

Begin
  TestEveryBitFits;
  Finish( 'WideTest' );
End.
