{ A console program that uses the two lists that the project generates from lists.ini before
  every compile: sorts numbers and sizes with the generated compare functions. }
program listdemo;

uses
  IntLists, Sizes;

var
  Numbers: TIntList;
  Lengths: TSizeList;
  I: Integer;
begin
  Numbers := TIntList.Create;
  Lengths := TSizeList.Create;
  try
    Numbers.Add(3);
    Numbers.Add(1);
    Numbers.Add(2);
    Numbers.Sort(IntegerCompare);
    for I := 0 to Numbers.Count - 1 do
      Write(Numbers[I], ' ');
    WriteLn;
    Lengths.Add(2.5);
    Lengths.Add(0.25);
    Lengths.Sort(DoubleCompare);
    for I := 0 to Lengths.Count - 1 do
      Write(Lengths[I]:0:2, ' ');
    WriteLn;
  finally
    Lengths.Free;
    Numbers.Free;
  end;
end.
