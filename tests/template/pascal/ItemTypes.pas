{ Item types of the typed list test programs. }
Unit ItemTypes;
{ TRec's operators: advanced records, which Delphi mode has and ObjFPC mode switches on here;
  the operators are named by their symbols, which every mode reads. }
{$MODESWITCH ADVANCEDRECORDS}
Interface

Type
  { An object whose destructor logs its Id, so that tests see when and in which order a list releases it. }
  TItem = Class
  Public
    Id, Key: Integer;
    Constructor Create( AId, AKey: Integer );
    Destructor Destroy; override;
    { A new object with the same Key and the Id plus 1000. }
    Function Clone: TItem;
  End;

  { A record larger than a pointer; its size, 25 bytes, lets HeapWatch tell its heap cells apart. }
  TRec = Packed Record
    Key: Integer;
    Name: String[20];
    Class Operator < ( Const a, b: TRec ): Boolean;
    Class Operator > ( Const a, b: TRec ): Boolean;
  End;

Function MakeRec( Key: Integer; Const Name: String ): TRec;

Implementation

Uses SysUtils, TestSupport;

Constructor TItem.Create( AId, AKey: Integer );
  Begin
    inherited Create;
    Id := AId;
    Key := AKey;
  End;

Destructor TItem.Destroy;
  Begin
    LogEvent( Num( Id ) );
    inherited Destroy;
  End;

Function TItem.Clone: TItem;
  Begin
    Result := TItem.Create( Id + 1000, Key );
  End;

Class Operator TRec.< ( Const a, b: TRec ): Boolean;
  Begin
    Result := a.Key < b.Key;
  End;

Class Operator TRec.> ( Const a, b: TRec ): Boolean;
  Begin
    Result := a.Key > b.Key;
  End;

Function MakeRec( Key: Integer; Const Name: String ): TRec;
  Begin
    Result.Key := Key;
    Result.Name := ShortString( Name );
  End;

End.
