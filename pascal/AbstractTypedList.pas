{+------------------------------------------------------------
 | Unit AbstractTypedList
 |
 | Description:
 |   Base class of the typed lists that Tarvick generates. It
 |   keeps the items as untyped pointer slots in a TList and
 |   never releases what a slot points to: releasing items is
 |   the business of the derived classes, through the virtual
 |   Clear and Delete. The destructor calls the virtual Clear,
 |   so a list that owns its items releases them when it is
 |   destroyed.
 +------------------------------------------------------------}
Unit AbstractTypedList;
Interface

Uses Classes;

Type
  TAbstractTypedList = Class( TPersistent )
  Private
    FStorage: TList;
    Function  GetCount: Integer;
    Function  GetLastIndex: Integer;
    Function  GetCapacity: Integer;
    Procedure SetCapacity( Value: Integer );

  Protected
    Property Storage: TList read FStorage;

  Public
    Constructor Create;
    Destructor Destroy; override;

    Procedure Clear; virtual;
    Procedure Delete( Index: Integer ); virtual;
    Procedure Exchange( Index1, Index2: Integer );

    Property Count: Integer read GetCount;
    Property LastIndex: Integer read GetLastIndex;
    Property Capacity: Integer read GetCapacity write SetCapacity;
  End;

Implementation

Constructor TAbstractTypedList.Create;
  Begin
    inherited Create;
    FStorage := TList.Create;
  End; { TAbstractTypedList.Create }

Destructor TAbstractTypedList.Destroy;
  Begin
    { A constructor that failed leaves FStorage nil. }
    If Assigned( FStorage ) Then
      Clear;
    FStorage.Free;
    inherited Destroy;
  End; { TAbstractTypedList.Destroy }

Function TAbstractTypedList.GetCount: Integer;
  Begin
    Result := FStorage.Count;
  End; { TAbstractTypedList.GetCount }

Function TAbstractTypedList.GetLastIndex: Integer;
  Begin
    Result := FStorage.Count - 1;
  End; { TAbstractTypedList.GetLastIndex }

Function TAbstractTypedList.GetCapacity: Integer;
  Begin
    Result := FStorage.Capacity;
  End; { TAbstractTypedList.GetCapacity }

Procedure TAbstractTypedList.SetCapacity( Value: Integer );
  Begin
    FStorage.Capacity := Value;
  End; { TAbstractTypedList.SetCapacity }

Procedure TAbstractTypedList.Clear;
  Begin
    FStorage.Clear;
  End; { TAbstractTypedList.Clear }

Procedure TAbstractTypedList.Delete( Index: Integer );
  Begin
    FStorage.Delete( Index );
  End; { TAbstractTypedList.Delete }

Procedure TAbstractTypedList.Exchange( Index1, Index2: Integer );
  Begin
    FStorage.Exchange( Index1, Index2 );
  End; { TAbstractTypedList.Exchange }

End { AbstractTypedList }.
