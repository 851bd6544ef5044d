{ Item types of the stack and queue peer tests: a record larger than a pointer with managed
  fields, and a class that counts its live instances, so that a test sees every object that an
  owning container frees, or fails to free. }
Unit StackQueueItems;
{$H+}
Interface

Type
  TBigRec = Record
    Id: Integer;
    Name: String;
    Weights: Array[ 0..3 ] Of Double;
  End;

  TCounted = Class
  Public
    Id: Integer;
    Constructor Create( AId: Integer );
    Destructor Destroy; Override;
  End;

Var
  { Instances of TCounted constructed and not yet destroyed. }
  LiveCounted: Integer = 0;

{ Order records and objects by Id (the priority queue's test): below 0, 0 or above 0 as A's Id
  is smaller than, equal to or larger than B's. }
Function CompareBigRec( Const A, B: TBigRec ): Integer;
Function CompareCounted( Const A, B: TCounted ): Integer;

Implementation

Function CompareBigRec( Const A, B: TBigRec ): Integer;
  Begin
    Result := Ord( A.Id > B.Id ) - Ord( A.Id < B.Id );
  End;

Function CompareCounted( Const A, B: TCounted ): Integer;
  Begin
    Result := Ord( A.Id > B.Id ) - Ord( A.Id < B.Id );
  End;

Constructor TCounted.Create( AId: Integer );
  Begin
    Inherited Create;
    Id := AId;
    Inc( LiveCounted );
  End;

Destructor TCounted.Destroy;
  Begin
    Dec( LiveCounted );
    Inherited Destroy;
  End;

End.
