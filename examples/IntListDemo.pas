{ Uses the unit that the README's first tarvick-cli example writes to units/IntLists.pas:
  fills a TIntList, sorts it with the generated IntegerCompare and prints it. }
Program IntListDemo;

Uses IntLists;

Var
  List: TIntList;
  I: Integer;
Begin
  List := TIntList.Create;
  Try
    List.Add( 3 );
    List.Add( 1 );
    List.Add( 2 );
    List.Sort( IntegerCompare );
    For I := 0 To List.Count - 1 Do
      Write( List[I], ' ' );
    WriteLn;
  Finally
    List.Free;
  End;
End.
