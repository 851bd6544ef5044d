{ "<" and ">" on TItem by Key, so that the generated compare function compiles unedited for
  owned TItem objects. Delphi mode cannot declare operators on a class; objfpc mode can declare
  them as global operators, and units in Delphi mode that use this unit see them. }
Unit ItemOrder;
{$mode objfpc}
Interface

Uses ItemTypes;

Operator < ( Const a, b: TItem ): Boolean;
Operator > ( Const a, b: TItem ): Boolean;

Implementation

Operator < ( Const a, b: TItem ): Boolean;
  Begin
    Result := a.Key < b.Key;
  End;

Operator > ( Const a, b: TItem ): Boolean;
  Begin
    Result := a.Key > b.Key;
  End;

End.
