{ The record item of the stack and queue benchmarks: larger than a pointer, with a managed
  field, as records in real programs are. }
Unit StackQueueBenchItems;
Interface

Type
  TBenchRec = Record
    Id: Integer;
    Name: AnsiString;
    Weights: Array[ 0..3 ] Of Double;
  End;

Implementation

End.
