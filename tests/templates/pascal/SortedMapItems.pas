{ Item types of the sorted map's side-by-side test besides ContainerItems': a value of about a
  kilobyte, which makes the map's leaves hold a few entries each (so that a thousand keys need
  branches on three levels), and the compare function of Int64 keys. }
Unit SortedMapItems;
Interface

Type
  TBulk = Record
    Key, Serial: Integer;
    { Filled with the low byte of Key + Serial; its ends and middle are checked when the value
      is read back. }
    Fill: Array[ 0 .. 1015 ] Of Byte;
  End;

Function MakeBulk( Key, Serial: Integer ): TBulk;
{ Key + 1000 * Serial of a value that MakeBulk made, -1 for an all-zero one; raises an exception
  for a damaged one. }
Function BulkNumber( Const Bulk: TBulk ): Integer;
Function CompareWide( Const A, B: Int64 ): Integer;

Implementation

Uses SysUtils;

Function MakeBulk( Key, Serial: Integer ): TBulk;
  Begin
    Result.Key := Key;
    Result.Serial := Serial;
    FillChar( Result.Fill, SizeOf( Result.Fill ), Byte( ( Key + Serial ) And $FF ) );
  End;

Function BulkNumber( Const Bulk: TBulk ): Integer;
  Var
    Fill: Byte;
  Begin
    If ( Bulk.Key = 0 ) And ( Bulk.Serial = 0 ) And ( Bulk.Fill[ 0 ] = 0 ) Then Begin
      Result := -1;
      Exit;
    End;
    Fill := Byte( ( Bulk.Key + Bulk.Serial ) And $FF );
    If ( Bulk.Fill[ 0 ] <> Fill ) Or ( Bulk.Fill[ High( Bulk.Fill ) Div 2 ] <> Fill )
       Or ( Bulk.Fill[ High( Bulk.Fill ) ] <> Fill ) Then
      Raise Exception.Create( 'a damaged value' );
    Result := Bulk.Key + 1000 * Bulk.Serial;
  End;

Function CompareWide( Const A, B: Int64 ): Integer;
  Begin
    Result := Ord( A > B ) - Ord( A < B );
  End;

End.
