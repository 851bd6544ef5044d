{ Uses the two lists that the Makefile generates from lists.ini: sorts numbers with the
  generated IntegerCompare and joins words. }
program demo;

uses
  IntLists, Words;

var
  Numbers: TIntList;
  Names: TWordList;
  I: Integer;
begin
  Numbers := TIntList.Create;
  Names := TWordList.Create;
  try
    Numbers.Add(3);
    Numbers.Add(1);
    Numbers.Add(2);
    Numbers.Sort(IntegerCompare);
    for I := 0 to Numbers.Count - 1 do
      Write(Numbers[I], ' ');
    WriteLn;
    Names.Add('alpha');
    Names.Add('beta');
    Names.Add('gamma');
    WriteLn(Names.Joined);
  finally
    Names.Free;
    Numbers.Free;
  end;
end.
