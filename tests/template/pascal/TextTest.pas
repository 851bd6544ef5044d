{ String items: TextList declares TTextList of String, generated without an option (each item
  held in its pointer slot) and with use pointers (each item a copy on the heap). Either way the
  list holds exactly one reference to each item, so an item outlives the caller's copy and is
  released when it leaves the list: StringRefCount tells. }
Program TextTest;
{$H+}
{ Compare functions are passed by name, as in Delphi, also in ObjFPC mode. }
{$MODESWITCH CLASSICPROCVARS}

Uses SysUtils, Classes, TestSupport, TextList;

{ Count times c, of the program's string type in every mode (StringOfChar returns AnsiString). }
Function Repeated( c: Char; Count: Integer ): String;
  Var
    i: Integer;
  Begin
    Result := '';
    SetLength( Result, Count );
    For i := 1 To Count Do
      Result[ i ] := c;
  End;

{ A new string on the heap (never a shared constant), reference count 1. }
Function Fresh( n: Integer ): String;
  Begin
    Result := 'item ' + Num( n ) + ' ' + Repeated( 'x', 40 );
  End;

Function TextCompare( Const item1, item2: String ): Integer;
  Begin
    If item1 < item2 Then
      Result := -1
    Else If item1 > item2 Then
      Result := 1
    Else
      Result := 0;
  End;

Function Text( List: TTextList ): String;
  Var
    i: Integer;
  Begin
    Result := '';
    For i := 0 To List.LastIndex Do
      Result := Result + Copy( List[ i ], 1, 6 ) + '|';
  End;

Procedure TestOutlivesTheCallersCopy;
  Var
    l: TTextList;
    s: String;
    junk: Array[ 1..200 ] Of String;
    i: Integer;
  Begin
    l := TTextList.Create;
    Try
      s := Fresh( 1 );
      l.Add( s );
      s := Fresh( 2 );
      l.Insert( 0, s );
      l.Add( Fresh( 9 ) );
      l[ 2 ] := Fresh( 3 );
      s := '';
      { Strings of the same size take the memory of any item the list failed to hold. }
      For i := Low( junk ) To High( junk ) Do
        junk[ i ] := Repeated( 'y', Length( Fresh( 0 ) ) );
      CheckText( Fresh( 2 ), l[ 0 ], 'an inserted item outlives the caller''s copy' );
      CheckText( Fresh( 1 ), l[ 1 ], 'an added item outlives the caller''s copy' );
      CheckText( Fresh( 3 ), l[ 2 ], 'an item written to Items outlives its temporary' );
      CheckText( junk[ 1 ], junk[ High( junk ) ], 'the filler is intact' );
    Finally
      l.Free;
    End;
  End;

{ In a routine of its own, so that the temporary copy of Items[Index] is gone when it returns. }
Procedure WriteOverItself( List: TTextList; Index: Integer );
  Begin
    List[ Index ] := List[ Index ];
  End;

{ In a routine of its own, so that the temporary that holds the detached item is gone when it
  returns. }
Procedure CheckDetach( List: TTextList; Index: Integer; Const Item: String );
  Begin
    CheckText( Item, List.Detach( Index ), 'Detach returns the item' );
  End;

Procedure TestReferenceCounts;
  Var
    l, copy: TTextList;
    s, t: String;
  Begin
    s := Fresh( 1 );
    CheckInt( 1, StringRefCount( s ), 'a fresh string' );
    l := TTextList.Create;
    Try
      l.Add( s );
      CheckInt( 2, StringRefCount( s ), 'Add holds one reference' );
      t := l[ 0 ];
      CheckInt( 3, StringRefCount( s ), 'Items returns a reference of its own' );
      CheckText( s, t, 'Items returns the item' );
      t := '';
      l.Insert( 0, s );
      CheckInt( 3, StringRefCount( s ), 'Insert holds one reference' );
      l.Delete( 0 );
      CheckInt( 2, StringRefCount( s ), 'Delete releases its reference' );
      l[ 0 ] := Fresh( 2 );
      CheckInt( 1, StringRefCount( s ), 'a write to Items releases the item it replaces' );
      l.Add( s );
      l.Add( s );
      WriteOverItself( l, 1 );
      CheckInt( 3, StringRefCount( s ), 'writing an item over itself keeps one reference' );
      CheckDetach( l, 1, s );
      CheckInt( 2, StringRefCount( s ), 'Detach hands its reference over: none is left behind' );
      CheckText( 'item 2|item 1|', Text( l ), 'the items after Detach' );
      l.Add( 'item 0' );
      l.Sort( TextCompare );
      CheckText( 'item 0|item 1|item 2|', Text( l ), 'Sort' );
      CheckInt( 2, StringRefCount( s ), 'Sort moves references without adding or releasing' );
      CheckInt( 1, l.LinearSearch( s, TextCompare ), 'LinearSearch' );
      CheckInt( 1, l.BinarySearch( s, TextCompare ), 'BinarySearch' );
      copy := l.Clone;
      CheckInt( 3, StringRefCount( s ), 'Clone holds references of its own' );
      copy.Free;
      CheckInt( 2, StringRefCount( s ), 'destroying the clone releases its references' );
      l.Clear;
      CheckInt( 1, StringRefCount( s ), 'Clear releases every reference' );
      l.Add( s );
    Finally
      l.Free;
    End;
    CheckInt( 1, StringRefCount( s ), 'destroying the list releases its references' );
  End;

{$IFNDEF TVK_NOENUMERATOR}
Procedure TestEnumerator;
  Var
    l: TTextList;
    item, visited: String;
  Begin
    l := TTextList.Create;
    Try
      l.Add( 'b' );
      l.Add( 'a' );
      l.Add( Fresh( 5 ) );
      visited := '';
      For item In l Do
        visited := visited + Copy( item, 1, 6 ) + '|';
      CheckText( 'b|a|item 5|', visited, 'for ... in yields the items in index order' );
    Finally
      l.Free;
    End;
  End;
{$ENDIF}

Begin
  TestOutlivesTheCallersCopy;
  TestReferenceCounts;
  {$IFNDEF TVK_NOENUMERATOR}
  TestEnumerator;
  {$ENDIF}
  Finish( 'TextTest' );
End.
