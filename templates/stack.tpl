{+------------------------------------------------------------
 | Unit <!UNITNAME>
 |
 | Version: 1.0  Created: <!DATE>
 | Author : Tarvick Version <!VERSION>
 | Description:
 |   A typed stack (last in, first out) made by Tarvick from
 |   the template stack.tpl: Push, Pop, Extract, Peek, Count,
 |   Capacity, Clear and a read-only Items, the bottom item at
 |   index 0. The items lie in a dynamic array that doubles its
 |   capacity when it is full; each is held directly, whatever
 |   its size, and managed types (strings, interfaces, records
 |   with such fields) keep their reference counts right.
 |   Popping or peeking an empty stack raises EListError (unit
 |   Classes) with the message "Stack is empty". for ... in
 |   visits the items in Items order, the bottom first (Free
 |   Pascal and Delphi 2005 on; TVK_NOENUMERATOR leaves it out).
 |   The unit sets $B- and $H+ for its own code: a string
 |   item is a long string also in ObjFPC mode without $H+.
 |   Checked with Free Pascal 3.2.2 (modes Delphi, DelphiUnicode
 |   and ObjFPC; i386 and x86_64), range, overflow and complete
 |   Boolean evaluation switched on and off.
 |
 | Macros:
 |   UNITNAME       the unit's name and file name
 |   USESCLAUSE     empty, or more units each preceded by a
 |                  comma (", Shapes"); Classes and SysUtils are
 |                  always used
 |   STACKCLASSNAME the stack class's name (TIntStack)
 |   DATATYPE       the item type, one identifier
 |
 | Options (window / tarvick-cli / symbol):
 |   owns objects / --owns-objects / TVK_OWNSOBJECTS: DATATYPE
 |     is a class; Pop and Clear free the objects they remove,
 |     and so does the destructor; Extract hands the top object
 |     to the caller unfreed. Pop is then a procedure.
 |   use pointers / --use-pointers / TVK_USEPOINTERS: makes no
 |     sense here, as every item is held in place whatever its
 |     size; the unit refuses to compile with it.
 |   compare proc / --compare-proc / TVK_USECOMPAREPROC: makes
 |     no sense here, as a stack neither sorts nor searches; the
 |     unit refuses to compile with it.
 |
 | Example: write units/IntStacks.pas, a stack of Integer:
 |   tarvick-cli -D UNITNAME=IntStacks -D USESCLAUSE= \
 |     -D STACKCLASSNAME=TIntStack -D DATATYPE=Integer \
 |     --allow-undefined -o units templates/stack.tpl
 +------------------------------------------------------------}
Unit <!UNITNAME>;
Interface

Uses Classes, SysUtils <!USESCLAUSE>;

<!DEFINES>
{ The switches this unit's code relies on, whatever the project sets:
  short-circuit Boolean evaluation and long strings. }
{$B-} {$H+}

{ for ... in: Free Pascal, and Delphi 2005 and later; define TVK_NOENUMERATOR in the
  project to compile the unit as Delphi 7 does, without it. }
{$IFNDEF TVK_NOENUMERATOR}
  {$IFDEF FPC}
    {$DEFINE TVK_ENUMERATOR}
  {$ELSE}
    {$IF CompilerVersion >= 17.0}
      {$DEFINE TVK_ENUMERATOR}
    {$IFEND}
  {$ENDIF}
{$ENDIF}
{$IFDEF TVK_USEPOINTERS}
  {$MESSAGE ERROR 'This stack holds items of every size in place: generate it without the use pointers option'}
{$ENDIF}
{$IFDEF TVK_USECOMPAREPROC}
  {$MESSAGE ERROR 'A stack neither sorts nor searches: generate it without the compare proc option'}
{$ENDIF}

Type
  {$IFDEF TVK_ENUMERATOR}
  <!STACKCLASSNAME> = Class;

  { Visits the items in Items order, the bottom first:
    for Item in Container do ... The container must not change
    while it is visited. }
  <!STACKCLASSNAME>Enumerator = Class
  Private
    FOwner: <!STACKCLASSNAME>;
    FIndex: Integer;
    Function  GetCurrent: <!DATATYPE>;
  Public
    Constructor Create( AOwner: <!STACKCLASSNAME> );
    Function  MoveNext: Boolean;
    Property Current: <!DATATYPE> Read GetCurrent;
  End;
  {$ENDIF}

  <!STACKCLASSNAME> = Class( TObject )
  Private
    FItems: Array Of <!DATATYPE>;
    FCount: Integer;
    FCapacity: Integer;
    Procedure Grow;
    Procedure SetCapacity( Value: Integer );
    Function  GetItem( Index: Integer ): <!DATATYPE>;

  Public
    Destructor Destroy; override;

    Procedure Push( Const Item: <!DATATYPE> );
    {$IFDEF TVK_OWNSOBJECTS}
    Procedure Pop;
    {$ELSE}
    Function  Pop: <!DATATYPE>;
    {$ENDIF}
    Function  Extract: <!DATATYPE>;
    Function  Peek: <!DATATYPE>;
    Procedure Clear;
    {$IFDEF TVK_ENUMERATOR}
    Function  GetEnumerator: <!STACKCLASSNAME>Enumerator;
    {$ENDIF}

    Property Count: Integer read FCount;
    Property Capacity: Integer read FCapacity write SetCapacity;
    Property Items[ Index: Integer ]: <!DATATYPE> read GetItem; default;
  End;

Implementation

Var
  { All zeros (nil references): written over a slot that is emptied,
    so that a managed item's references are released there and then. }
  NoItem: <!DATATYPE>;

Procedure RaiseEmpty;
  Begin
    Raise EListError.Create( 'Stack is empty' );
  End;

{$IFDEF TVK_ENUMERATOR}
{+------------------------------------------------------------
 | Constructor <!STACKCLASSNAME>Enumerator.Create
 |
 | Starts before the first item of AOwner.
 +------------------------------------------------------------}
Constructor <!STACKCLASSNAME>Enumerator.Create( AOwner: <!STACKCLASSNAME> );
  Begin
    inherited Create;
    FOwner := AOwner;
    FIndex := -1;
  End; { <!STACKCLASSNAME>Enumerator.Create }

{+------------------------------------------------------------
 | Function <!STACKCLASSNAME>Enumerator.MoveNext
 |
 | Steps to the next item; False when there is none.
 +------------------------------------------------------------}
Function <!STACKCLASSNAME>Enumerator.MoveNext: Boolean;
  Begin
    Result := FIndex < FOwner.FCount - 1;
    If Result Then
      Inc( FIndex );
  End; { <!STACKCLASSNAME>Enumerator.MoveNext }

{+------------------------------------------------------------
 | Function <!STACKCLASSNAME>Enumerator.GetCurrent
 |
 | The item the enumerator stands on: Items[ FIndex ].
 +------------------------------------------------------------}
Function <!STACKCLASSNAME>Enumerator.GetCurrent: <!DATATYPE>;
  Begin
    Result := FOwner.FItems[ FIndex ];
  End; { <!STACKCLASSNAME>Enumerator.GetCurrent }

{+------------------------------------------------------------
 | Function <!STACKCLASSNAME>.GetEnumerator
 |
 | For for ... in: the items in Items order.
 +------------------------------------------------------------}
Function <!STACKCLASSNAME>.GetEnumerator: <!STACKCLASSNAME>Enumerator;
  Begin
    Result := <!STACKCLASSNAME>Enumerator.Create( Self );
  End; { <!STACKCLASSNAME>.GetEnumerator }
{$ENDIF}

{+------------------------------------------------------------
 | Destructor <!STACKCLASSNAME>.Destroy
 |
 | Removes every item (freeing owned objects) and the storage.
 +------------------------------------------------------------}
Destructor <!STACKCLASSNAME>.Destroy;
  Begin
    Clear;
    inherited Destroy;
  End; { <!STACKCLASSNAME>.Destroy }

{+------------------------------------------------------------
 | Procedure <!STACKCLASSNAME>.Grow
 |
 | Doubles the capacity (at least 8 slots), so that pushing n
 | items copies each of them a constant number of times.
 +------------------------------------------------------------}
Procedure <!STACKCLASSNAME>.Grow;
  Var
    NewCapacity: Integer;
  Begin
    If FCapacity < 8 Then
      NewCapacity := 8
    Else If FCapacity > High( Integer ) Div 2 Then
      NewCapacity := High( Integer )
    Else
      NewCapacity := FCapacity * 2;
    SetLength( FItems, NewCapacity );
    FCapacity := NewCapacity;
  End; { <!STACKCLASSNAME>.Grow }

{+------------------------------------------------------------
 | Procedure <!STACKCLASSNAME>.SetCapacity
 |
 | Sets the number of slots. A value below Count raises
 | EListError and changes nothing.
 +------------------------------------------------------------}
Procedure <!STACKCLASSNAME>.SetCapacity( Value: Integer );
  Begin
    If Value < FCount Then
      Raise EListError.CreateFmt(
        'Stack capacity %d is below its count %d', [ Value, FCount ] );
    SetLength( FItems, Value );
    FCapacity := Value;
  End; { <!STACKCLASSNAME>.SetCapacity }

{+------------------------------------------------------------
 | Function <!STACKCLASSNAME>.GetItem
 |
 | Returns the item at Index, 0 being the bottom and Count - 1
 | the top. An index outside raises EListError.
 +------------------------------------------------------------}
Function <!STACKCLASSNAME>.GetItem( Index: Integer ): <!DATATYPE>;
  Begin
    If ( Index < 0 ) Or ( Index >= FCount ) Then
      Raise EListError.CreateFmt(
        'Stack index %d out of bounds (count %d)', [ Index, FCount ] );
    Result := FItems[ Index ];
  End; { <!STACKCLASSNAME>.GetItem }

{+------------------------------------------------------------
 | Procedure <!STACKCLASSNAME>.Push
 |
 | Puts a copy of Item on top (an object reference as it is).
 +------------------------------------------------------------}
Procedure <!STACKCLASSNAME>.Push( Const Item: <!DATATYPE> );
  Begin
    If FCount = FCapacity Then
      Grow;
    FItems[ FCount ] := Item;
    Inc( FCount );
  End; { <!STACKCLASSNAME>.Push }

{$IFDEF TVK_OWNSOBJECTS}
{+------------------------------------------------------------
 | Procedure <!STACKCLASSNAME>.Pop
 |
 | Removes the top object and frees it. An empty stack raises
 | EListError.
 +------------------------------------------------------------}
Procedure <!STACKCLASSNAME>.Pop;
  Var
    Item: <!DATATYPE>;
  Begin
    If FCount = 0 Then
      RaiseEmpty;
    Dec( FCount );
    Item := FItems[ FCount ];
    FItems[ FCount ] := Nil;
    Item.Free;
  End; { <!STACKCLASSNAME>.Pop }
{$ELSE}
{+------------------------------------------------------------
 | Function <!STACKCLASSNAME>.Pop
 |
 | Removes the top item and returns it. An empty stack raises
 | EListError.
 +------------------------------------------------------------}
Function <!STACKCLASSNAME>.Pop: <!DATATYPE>;
  Begin
    If FCount = 0 Then
      RaiseEmpty;
    Dec( FCount );
    Result := FItems[ FCount ];
    FItems[ FCount ] := NoItem;
  End; { <!STACKCLASSNAME>.Pop }
{$ENDIF}

{+------------------------------------------------------------
 | Function <!STACKCLASSNAME>.Extract
 |
 | Removes the top item and returns it; an owned object is not
 | freed and belongs to the caller from then on. An empty stack
 | raises EListError.
 +------------------------------------------------------------}
Function <!STACKCLASSNAME>.Extract: <!DATATYPE>;
  Begin
    If FCount = 0 Then
      RaiseEmpty;
    Dec( FCount );
    Result := FItems[ FCount ];
    FItems[ FCount ] := NoItem;
  End; { <!STACKCLASSNAME>.Extract }

{+------------------------------------------------------------
 | Function <!STACKCLASSNAME>.Peek
 |
 | Returns the top item and leaves it there. An empty stack
 | raises EListError.
 +------------------------------------------------------------}
Function <!STACKCLASSNAME>.Peek: <!DATATYPE>;
  Begin
    If FCount = 0 Then
      RaiseEmpty;
    Result := FItems[ FCount - 1 ];
  End; { <!STACKCLASSNAME>.Peek }

{+------------------------------------------------------------
 | Procedure <!STACKCLASSNAME>.Clear
 |
 | Removes every item, top first (freeing owned objects), and
 | releases the storage: Capacity is 0 afterwards.
 +------------------------------------------------------------}
Procedure <!STACKCLASSNAME>.Clear;
  {$IFDEF TVK_OWNSOBJECTS}
  Var
    Item: <!DATATYPE>;
  {$ENDIF}
  Begin
    {$IFDEF TVK_OWNSOBJECTS}
    { One at a time, so that a destructor that raises leaves a
      stack that holds only the objects not yet freed. }
    While FCount > 0 Do Begin
      Dec( FCount );
      Item := FItems[ FCount ];
      FItems[ FCount ] := Nil;
      Item.Free;
    End; { While }
    {$ENDIF}
    FItems := Nil;
    FCount := 0;
    FCapacity := 0;
  End; { <!STACKCLASSNAME>.Clear }

Initialization
  { Global variables start as zeros already; saying so keeps the
    compiler from warning that NoItem is never assigned. }
  Initialize( NoItem );
End.
