{+------------------------------------------------------------
 | Unit <!UNITNAME>
 |
 | Version: 1.0  Created: <!DATE>
 | Author : Tarvick Version <!VERSION>
 | Description:
 |   A typed queue (first in, first out) made by Tarvick from
 |   the template queue.tpl: Enqueue, Dequeue, Extract, Peek,
 |   Count, Capacity, Clear and a read-only Items, the front
 |   item at index 0. The items lie in a ring buffer, a dynamic
 |   array whose used part may wrap around its end; when it is
 |   full it doubles its capacity. Each item is held directly,
 |   whatever its size, and managed types (strings, interfaces,
 |   records with such fields) keep their reference counts
 |   right. Dequeuing or peeking an empty queue raises
 |   EListError (unit Classes) with the message "Queue is
 |   empty". for ... in visits the items in Items order, the
 |   front first (Free Pascal and Delphi 2005 on;
 |   TVK_NOENUMERATOR leaves it out).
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
 |   QUEUECLASSNAME the queue class's name (TIntQueue)
 |   DATATYPE       the item type, one identifier
 |
 | Options (window / tarvick-cli / symbol):
 |   owns objects / --owns-objects / TVK_OWNSOBJECTS: DATATYPE
 |     is a class; Dequeue and Clear free the objects they
 |     remove, and so does the destructor; Extract hands the
 |     front object to the caller unfreed. Dequeue is then a
 |     procedure.
 |   use pointers / --use-pointers / TVK_USEPOINTERS: makes no
 |     sense here, as every item is held in place whatever its
 |     size; the unit refuses to compile with it.
 |   compare proc / --compare-proc / TVK_USECOMPAREPROC: makes
 |     no sense here, as a queue neither sorts nor searches; the
 |     unit refuses to compile with it.
 |
 | Example: write units/IntQueues.pas, a queue of Integer:
 |   tarvick-cli -D UNITNAME=IntQueues -D USESCLAUSE= \
 |     -D QUEUECLASSNAME=TIntQueue -D DATATYPE=Integer \
 |     --allow-undefined -o units templates/queue.tpl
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
  {$MESSAGE ERROR 'This queue holds items of every size in place: generate it without the use pointers option'}
{$ENDIF}
{$IFDEF TVK_USECOMPAREPROC}
  {$MESSAGE ERROR 'A queue neither sorts nor searches: generate it without the compare proc option'}
{$ENDIF}

Type
  {$IFDEF TVK_ENUMERATOR}
  <!QUEUECLASSNAME> = Class;

  { Visits the items in Items order, the front first:
    for Item in Container do ... The container must not change
    while it is visited. }
  <!QUEUECLASSNAME>Enumerator = Class
  Private
    FOwner: <!QUEUECLASSNAME>;
    FIndex: Integer;
    Function  GetCurrent: <!DATATYPE>;
  Public
    Constructor Create( AOwner: <!QUEUECLASSNAME> );
    Function  MoveNext: Boolean;
    Property Current: <!DATATYPE> Read GetCurrent;
  End;
  {$ENDIF}

  <!QUEUECLASSNAME> = Class( TObject )
  Private
    { The items are FItems[ FHead ] onwards, FCount of them,
      continued at FItems[ 0 ] where they reach the end. }
    FItems: Array Of <!DATATYPE>;
    FHead: Integer;
    FCount: Integer;
    FCapacity: Integer;
    Procedure Grow;
    Procedure Reallocate( NewCapacity: Integer );
    Procedure SetCapacity( Value: Integer );
    Function  GetItem( Index: Integer ): <!DATATYPE>;

  Public
    Destructor Destroy; override;

    Procedure Enqueue( Const Item: <!DATATYPE> );
    {$IFDEF TVK_OWNSOBJECTS}
    Procedure Dequeue;
    {$ELSE}
    Function  Dequeue: <!DATATYPE>;
    {$ENDIF}
    Function  Extract: <!DATATYPE>;
    Function  Peek: <!DATATYPE>;
    Procedure Clear;
    {$IFDEF TVK_ENUMERATOR}
    Function  GetEnumerator: <!QUEUECLASSNAME>Enumerator;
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
    Raise EListError.Create( 'Queue is empty' );
  End;

{$IFDEF TVK_ENUMERATOR}
{+------------------------------------------------------------
 | Constructor <!QUEUECLASSNAME>Enumerator.Create
 |
 | Starts before the first item of AOwner.
 +------------------------------------------------------------}
Constructor <!QUEUECLASSNAME>Enumerator.Create( AOwner: <!QUEUECLASSNAME> );
  Begin
    inherited Create;
    FOwner := AOwner;
    FIndex := -1;
  End; { <!QUEUECLASSNAME>Enumerator.Create }

{+------------------------------------------------------------
 | Function <!QUEUECLASSNAME>Enumerator.MoveNext
 |
 | Steps to the next item; False when there is none.
 +------------------------------------------------------------}
Function <!QUEUECLASSNAME>Enumerator.MoveNext: Boolean;
  Begin
    Result := FIndex < FOwner.FCount - 1;
    If Result Then
      Inc( FIndex );
  End; { <!QUEUECLASSNAME>Enumerator.MoveNext }

{+------------------------------------------------------------
 | Function <!QUEUECLASSNAME>Enumerator.GetCurrent
 |
 | The item the enumerator stands on: Items[ FIndex ].
 +------------------------------------------------------------}
Function <!QUEUECLASSNAME>Enumerator.GetCurrent: <!DATATYPE>;
  Var
    Slot: Integer;
  Begin
    With FOwner Do Begin
      If FIndex < FCapacity - FHead Then
        Slot := FHead + FIndex
      Else
        Slot := FIndex - ( FCapacity - FHead );
      Result := FItems[ Slot ];
    End; { With }
  End; { <!QUEUECLASSNAME>Enumerator.GetCurrent }

{+------------------------------------------------------------
 | Function <!QUEUECLASSNAME>.GetEnumerator
 |
 | For for ... in: the items in Items order.
 +------------------------------------------------------------}
Function <!QUEUECLASSNAME>.GetEnumerator: <!QUEUECLASSNAME>Enumerator;
  Begin
    Result := <!QUEUECLASSNAME>Enumerator.Create( Self );
  End; { <!QUEUECLASSNAME>.GetEnumerator }
{$ENDIF}

{+------------------------------------------------------------
 | Destructor <!QUEUECLASSNAME>.Destroy
 |
 | Removes every item (freeing owned objects) and the storage.
 +------------------------------------------------------------}
Destructor <!QUEUECLASSNAME>.Destroy;
  Begin
    Clear;
    inherited Destroy;
  End; { <!QUEUECLASSNAME>.Destroy }

{+------------------------------------------------------------
 | Procedure <!QUEUECLASSNAME>.Reallocate
 |
 | Moves the items, front first, to the start of a new array of
 | NewCapacity slots (at least FCount).
 +------------------------------------------------------------}
Procedure <!QUEUECLASSNAME>.Reallocate( NewCapacity: Integer );
  Var
    NewItems: Array Of <!DATATYPE>;
    i, Slot: Integer;
  Begin
    NewItems := Nil;
    SetLength( NewItems, NewCapacity );
    Slot := FHead;
    For i := 0 To FCount - 1 Do Begin
      NewItems[ i ] := FItems[ Slot ];
      Inc( Slot );
      If Slot = FCapacity Then
        Slot := 0;
    End; { For }
    FItems := NewItems;
    FHead := 0;
    FCapacity := NewCapacity;
  End; { <!QUEUECLASSNAME>.Reallocate }

{+------------------------------------------------------------
 | Procedure <!QUEUECLASSNAME>.Grow
 |
 | Doubles the capacity of a full queue (at least 8 slots), so
 | that enqueuing n items copies each of them a constant number
 | of times. The array grows in place; where the items wrap
 | around its old end, the shorter of their two runs moves into
 | the new slots.
 +------------------------------------------------------------}
Procedure <!QUEUECLASSNAME>.Grow;
  Var
    OldCapacity, NewCapacity, Added, i: Integer;
  Begin
    OldCapacity := FCapacity;
    If OldCapacity < 8 Then
      NewCapacity := 8
    Else If OldCapacity > High( Integer ) Div 2 Then
      NewCapacity := High( Integer )
    Else
      NewCapacity := OldCapacity * 2;
    SetLength( FItems, NewCapacity );
    FCapacity := NewCapacity;
    Added := NewCapacity - OldCapacity;
    If FHead = 0 Then
      Exit;
    If ( OldCapacity - FHead <= FHead ) Or ( FHead > Added ) Then Begin
      { The front run, FItems[ FHead ] to the old end, moves to the
        new end. }
      For i := OldCapacity - 1 Downto FHead Do Begin
        FItems[ i + Added ] := FItems[ i ];
        FItems[ i ] := NoItem;
      End; { For }
      FHead := FHead + Added;
    End { If }
    Else Begin
      { The back run, FItems[ 0 ] up to FHead, follows the old end. }
      For i := 0 To FHead - 1 Do Begin
        FItems[ OldCapacity + i ] := FItems[ i ];
        FItems[ i ] := NoItem;
      End; { For }
    End; { Else }
  End; { <!QUEUECLASSNAME>.Grow }

{+------------------------------------------------------------
 | Procedure <!QUEUECLASSNAME>.SetCapacity
 |
 | Sets the number of slots. A value below Count raises
 | EListError and changes nothing.
 +------------------------------------------------------------}
Procedure <!QUEUECLASSNAME>.SetCapacity( Value: Integer );
  Begin
    If Value < FCount Then
      Raise EListError.CreateFmt(
        'Queue capacity %d is below its count %d', [ Value, FCount ] );
    If Value <> FCapacity Then
      Reallocate( Value );
  End; { <!QUEUECLASSNAME>.SetCapacity }

{+------------------------------------------------------------
 | Function <!QUEUECLASSNAME>.GetItem
 |
 | Returns the item at Index, 0 being the front (the next to
 | leave) and Count - 1 the back. An index outside raises
 | EListError.
 +------------------------------------------------------------}
Function <!QUEUECLASSNAME>.GetItem( Index: Integer ): <!DATATYPE>;
  Var
    Slot: Integer;
  Begin
    If ( Index < 0 ) Or ( Index >= FCount ) Then
      Raise EListError.CreateFmt(
        'Queue index %d out of bounds (count %d)', [ Index, FCount ] );
    { FHead + Index might not fit in an Integer: compare with the
      slots left after FHead instead. }
    If Index < FCapacity - FHead Then
      Slot := FHead + Index
    Else
      Slot := Index - ( FCapacity - FHead );
    Result := FItems[ Slot ];
  End; { <!QUEUECLASSNAME>.GetItem }

{+------------------------------------------------------------
 | Procedure <!QUEUECLASSNAME>.Enqueue
 |
 | Puts a copy of Item at the back (an object reference as it
 | is).
 +------------------------------------------------------------}
Procedure <!QUEUECLASSNAME>.Enqueue( Const Item: <!DATATYPE> );
  Var
    Slot: Integer;
  Begin
    If FCount = FCapacity Then
      Grow;
    If FCount < FCapacity - FHead Then
      Slot := FHead + FCount
    Else
      Slot := FCount - ( FCapacity - FHead );
    FItems[ Slot ] := Item;
    Inc( FCount );
  End; { <!QUEUECLASSNAME>.Enqueue }

{$IFDEF TVK_OWNSOBJECTS}
{+------------------------------------------------------------
 | Procedure <!QUEUECLASSNAME>.Dequeue
 |
 | Removes the front object and frees it. An empty queue
 | raises EListError.
 +------------------------------------------------------------}
Procedure <!QUEUECLASSNAME>.Dequeue;
  Begin
    Extract.Free;
  End; { <!QUEUECLASSNAME>.Dequeue }
{$ELSE}
{+------------------------------------------------------------
 | Function <!QUEUECLASSNAME>.Dequeue
 |
 | Removes the front item and returns it. An empty queue
 | raises EListError.
 +------------------------------------------------------------}
Function <!QUEUECLASSNAME>.Dequeue: <!DATATYPE>;
  Begin
    If FCount = 0 Then
      RaiseEmpty;
    Result := FItems[ FHead ];
    FItems[ FHead ] := NoItem;
    Inc( FHead );
    If FHead = FCapacity Then
      FHead := 0;
    Dec( FCount );
  End; { <!QUEUECLASSNAME>.Dequeue }
{$ENDIF}

{+------------------------------------------------------------
 | Function <!QUEUECLASSNAME>.Extract
 |
 | Removes the front item and returns it; an owned object is
 | not freed and belongs to the caller from then on. An empty
 | queue raises EListError.
 +------------------------------------------------------------}
Function <!QUEUECLASSNAME>.Extract: <!DATATYPE>;
  Begin
    If FCount = 0 Then
      RaiseEmpty;
    Result := FItems[ FHead ];
    FItems[ FHead ] := NoItem;
    Inc( FHead );
    If FHead = FCapacity Then
      FHead := 0;
    Dec( FCount );
  End; { <!QUEUECLASSNAME>.Extract }

{+------------------------------------------------------------
 | Function <!QUEUECLASSNAME>.Peek
 |
 | Returns the front item and leaves it there. An empty queue
 | raises EListError.
 +------------------------------------------------------------}
Function <!QUEUECLASSNAME>.Peek: <!DATATYPE>;
  Begin
    If FCount = 0 Then
      RaiseEmpty;
    Result := FItems[ FHead ];
  End; { <!QUEUECLASSNAME>.Peek }

{+------------------------------------------------------------
 | Procedure <!QUEUECLASSNAME>.Clear
 |
 | Removes every item, front first (freeing owned objects), and
 | releases the storage: Capacity is 0 afterwards.
 +------------------------------------------------------------}
Procedure <!QUEUECLASSNAME>.Clear;
  Begin
    {$IFDEF TVK_OWNSOBJECTS}
    { One at a time, so that a destructor that raises leaves a
      queue that holds only the objects not yet freed. }
    While FCount > 0 Do
      Extract.Free;
    {$ENDIF}
    FItems := Nil;
    FHead := 0;
    FCount := 0;
    FCapacity := 0;
  End; { <!QUEUECLASSNAME>.Clear }

Initialization
  { Global variables start as zeros already; saying so keeps the
    compiler from warning that NoItem is never assigned. }
  Initialize( NoItem );
End.
