{+------------------------------------------------------------
 | Unit <!UNITNAME>
 |
 | Version: 1.0  Created: <!DATE>
 | Author : Tarvick Version <!VERSION>
 | Description:
 |   A typed double-ended queue made by Tarvick from the
 |   template deque.tpl: PushFront, PushBack, PopFront,
 |   PopBack, ExtractFront, ExtractBack, PeekFront, PeekBack,
 |   Items[i] to read and write any item (0 is the front),
 |   Insert and Delete at an index, Count, Capacity and Clear.
 |   The items lie in a ring buffer, a dynamic array whose
 |   used part may wrap around its end and whose capacity is a
 |   power of two that doubles when it is full, so that both
 |   ends take and give items in constant time and Items[i]
 |   costs one mask. Insert and Delete move the items on the
 |   shorter side of the index, at most half of them. Each
 |   item is held directly, whatever its size, and managed
 |   types (strings, interfaces, records with such fields)
 |   keep their reference counts right.
 |   Popping or peeking an empty deque raises EListError (unit
 |   Classes) with the message "Deque is empty", an index
 |   outside the items "Deque index 5 out of bounds (count 3)".
 |   for ... in visits the items in Items order, the front
 |   first (Free Pascal and Delphi 2005 on; TVK_NOENUMERATOR
 |   leaves it out).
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
 |   DEQUECLASSNAME the deque class's name (TIntDeque)
 |   DATATYPE       the item type, one identifier
 |
 | Options (window / tarvick-cli / symbol):
 |   owns objects / --owns-objects / TVK_OWNSOBJECTS: DATATYPE
 |     is a class; PopFront, PopBack, Delete and Clear free the
 |     objects they remove, and so does the destructor; writing
 |     Items[i] frees the object it replaces (unless it is the
 |     same one); ExtractFront and ExtractBack hand the object
 |     to the caller unfreed. PopFront and PopBack are then
 |     procedures.
 |   use pointers / --use-pointers / TVK_USEPOINTERS: makes no
 |     sense here, as every item is held in place whatever its
 |     size; the unit refuses to compile with it.
 |   compare proc / --compare-proc / TVK_USECOMPAREPROC: makes
 |     no sense here, as a deque neither sorts nor searches; the
 |     unit refuses to compile with it.
 |
 | Example: write units/IntDeques.pas, a deque of Integer:
 |   tarvick-cli -D UNITNAME=IntDeques -D USESCLAUSE= \
 |     -D DEQUECLASSNAME=TIntDeque -D DATATYPE=Integer \
 |     --allow-undefined -o units templates/deque.tpl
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
  {$MESSAGE ERROR 'This deque holds items of every size in place: generate it without the use pointers option'}
{$ENDIF}
{$IFDEF TVK_USECOMPAREPROC}
  {$MESSAGE ERROR 'A deque neither sorts nor searches: generate it without the compare proc option'}
{$ENDIF}

Type
  {$IFDEF TVK_ENUMERATOR}
  <!DEQUECLASSNAME> = Class;

  { Visits the items in Items order, the front first:
    for Item in Container do ... The container must not change
    while it is visited. }
  <!DEQUECLASSNAME>Enumerator = Class
  Private
    FOwner: <!DEQUECLASSNAME>;
    FIndex: Integer;
    Function  GetCurrent: <!DATATYPE>;
  Public
    Constructor Create( AOwner: <!DEQUECLASSNAME> );
    Function  MoveNext: Boolean;
    Property Current: <!DATATYPE> Read GetCurrent;
  End;
  {$ENDIF}

  <!DEQUECLASSNAME> = Class( TObject )
  Private
    { The items are FItems[ FHead ] onwards, FCount of them,
      continued at FItems[ 0 ] where they reach the end: item i
      lies in slot ( FHead + i ) And FMask. The capacity is 0 or
      a power of two, and FMask is the capacity less one. Every
      slot that holds no item is all zeros. }
    FItems: Array Of <!DATATYPE>;
    FHead: Integer;
    FCount: Integer;
    FMask: Integer;
    Procedure Grow;
    Procedure Shift( Source, Target, Number: Integer );
    Procedure RaiseIndex( Index: Integer );
    Function  GetCapacity: Integer;
    Procedure SetCapacity( Value: Integer );
    Function  GetItem( Index: Integer ): <!DATATYPE>;
    Procedure SetItem( Index: Integer; Const Item: <!DATATYPE> );

  Public
    Destructor Destroy; override;

    Procedure PushFront( Const Item: <!DATATYPE> );
    Procedure PushBack( Const Item: <!DATATYPE> );
    {$IFDEF TVK_OWNSOBJECTS}
    Procedure PopFront;
    Procedure PopBack;
    {$ELSE}
    Function  PopFront: <!DATATYPE>;
    Function  PopBack: <!DATATYPE>;
    {$ENDIF}
    Function  ExtractFront: <!DATATYPE>;
    Function  ExtractBack: <!DATATYPE>;
    Function  PeekFront: <!DATATYPE>;
    Function  PeekBack: <!DATATYPE>;
    Procedure Insert( Index: Integer; Const Item: <!DATATYPE> );
    Procedure Delete( Index: Integer );
    Procedure Clear;
    {$IFDEF TVK_ENUMERATOR}
    Function  GetEnumerator: <!DEQUECLASSNAME>Enumerator;
    {$ENDIF}

    Property Count: Integer read FCount;
    Property Capacity: Integer read GetCapacity write SetCapacity;
    Property Items[ Index: Integer ]: <!DATATYPE> read GetItem write SetItem; default;
  End;

Implementation

Const
  { The largest capacity: the largest power of two that an
    Integer holds. }
  MaxCapacity = 1 Shl 30;

Var
  { All zeros (nil references): written over a slot that is emptied,
    so that a managed item's references are released there and then. }
  NoItem: <!DATATYPE>;

Procedure RaiseEmpty;
  Begin
    Raise EListError.Create( 'Deque is empty' );
  End;

{$IFDEF TVK_ENUMERATOR}
{+------------------------------------------------------------
 | Constructor <!DEQUECLASSNAME>Enumerator.Create
 |
 | Starts before the first item of AOwner.
 +------------------------------------------------------------}
Constructor <!DEQUECLASSNAME>Enumerator.Create( AOwner: <!DEQUECLASSNAME> );
  Begin
    inherited Create;
    FOwner := AOwner;
    FIndex := -1;
  End; { <!DEQUECLASSNAME>Enumerator.Create }

{+------------------------------------------------------------
 | Function <!DEQUECLASSNAME>Enumerator.MoveNext
 |
 | Steps to the next item; False when there is none.
 +------------------------------------------------------------}
Function <!DEQUECLASSNAME>Enumerator.MoveNext: Boolean;
  Begin
    Result := FIndex < FOwner.FCount - 1;
    If Result Then
      Inc( FIndex );
  End; { <!DEQUECLASSNAME>Enumerator.MoveNext }

{+------------------------------------------------------------
 | Function <!DEQUECLASSNAME>Enumerator.GetCurrent
 |
 | The item the enumerator stands on: Items[ FIndex ].
 +------------------------------------------------------------}
Function <!DEQUECLASSNAME>Enumerator.GetCurrent: <!DATATYPE>;
  Begin
    With FOwner Do
      Result := FItems[ ( FHead + Self.FIndex ) And FMask ];
  End; { <!DEQUECLASSNAME>Enumerator.GetCurrent }

{+------------------------------------------------------------
 | Function <!DEQUECLASSNAME>.GetEnumerator
 |
 | For for ... in: the items in Items order.
 +------------------------------------------------------------}
Function <!DEQUECLASSNAME>.GetEnumerator: <!DEQUECLASSNAME>Enumerator;
  Begin
    Result := <!DEQUECLASSNAME>Enumerator.Create( Self );
  End; { <!DEQUECLASSNAME>.GetEnumerator }
{$ENDIF}

{+------------------------------------------------------------
 | Destructor <!DEQUECLASSNAME>.Destroy
 |
 | Removes every item (freeing owned objects) and the storage.
 +------------------------------------------------------------}
Destructor <!DEQUECLASSNAME>.Destroy;
  Begin
    Clear;
    inherited Destroy;
  End; { <!DEQUECLASSNAME>.Destroy }

{+------------------------------------------------------------
 | Procedure <!DEQUECLASSNAME>.RaiseIndex
 |
 | Raises EListError for an index outside the items.
 +------------------------------------------------------------}
Procedure <!DEQUECLASSNAME>.RaiseIndex( Index: Integer );
  Begin
    Raise EListError.CreateFmt(
      'Deque index %d out of bounds (count %d)', [ Index, FCount ] );
  End; { <!DEQUECLASSNAME>.RaiseIndex }

{+------------------------------------------------------------
 | Function <!DEQUECLASSNAME>.GetCapacity
 |
 | The number of slots: 0 or a power of two.
 +------------------------------------------------------------}
Function <!DEQUECLASSNAME>.GetCapacity: Integer;
  Begin
    Result := Length( FItems );
  End; { <!DEQUECLASSNAME>.GetCapacity }

{+------------------------------------------------------------
 | Procedure <!DEQUECLASSNAME>.SetCapacity
 |
 | Makes room for Value items: the capacity becomes the
 | smallest power of two not below Value (0 for 0), and the
 | items move to the start of a new array. A value below
 | Count, or above 2^30, raises EListError and changes nothing.
 +------------------------------------------------------------}
Procedure <!DEQUECLASSNAME>.SetCapacity( Value: Integer );
  Var
    NewItems: Array Of <!DATATYPE>;
    NewCapacity, i: Integer;
  Begin
    If Value < FCount Then
      Raise EListError.CreateFmt(
        'Deque capacity %d is below its count %d', [ Value, FCount ] );
    If Value > MaxCapacity Then
      Raise EListError.CreateFmt(
        'Deque capacity %d is above the largest, %d', [ Value, MaxCapacity ] );
    NewCapacity := 0;
    If Value > 0 Then Begin
      NewCapacity := 1;
      While NewCapacity < Value Do
        NewCapacity := NewCapacity * 2;
    End; { If }
    If NewCapacity = Length( FItems ) Then
      Exit;
    NewItems := Nil;
    SetLength( NewItems, NewCapacity );
    For i := 0 To FCount - 1 Do
      NewItems[ i ] := FItems[ ( FHead + i ) And FMask ];
    FItems := NewItems;
    FHead := 0;
    FMask := NewCapacity - 1;
  End; { <!DEQUECLASSNAME>.SetCapacity }

{+------------------------------------------------------------
 | Procedure <!DEQUECLASSNAME>.Grow
 |
 | Doubles the capacity of a full deque (at least 8 slots), so
 | that adding n items copies each of them a constant number
 | of times. The array grows in place; where the items wrap
 | around its old end, the shorter of their two runs moves, as
 | bytes, into the new slots, and the slots it leaves are
 | cleared without finalizing what moved out of them.
 +------------------------------------------------------------}
Procedure <!DEQUECLASSNAME>.Grow;
  Var
    OldCapacity, Tail: Integer;
  Begin
    OldCapacity := Length( FItems );
    If OldCapacity = 0 Then Begin
      SetLength( FItems, 8 );
      FHead := 0;
      FMask := 7;
      Exit;
    End; { If }
    If OldCapacity >= MaxCapacity Then
      Raise EListError.CreateFmt(
        'Deque capacity %d cannot grow', [ OldCapacity ] );
    SetLength( FItems, 2 * OldCapacity );
    FMask := 2 * OldCapacity - 1;
    { The items wrap around the old end unless FHead is 0: the
      run FItems[ FHead .. OldCapacity - 1 ] is followed by the
      run FItems[ 0 .. Tail - 1 ]. }
    Tail := FHead;
    If Tail = 0 Then
      Exit;
    If OldCapacity - FHead < Tail Then Begin
      { The front run moves to the new end. }
      Move( FItems[ FHead ], FItems[ FHead + OldCapacity ],
            ( OldCapacity - FHead ) * SizeOf( FItems[ 0 ] ) );
      FillChar( FItems[ FHead ], ( OldCapacity - FHead ) * SizeOf( FItems[ 0 ] ), 0 );
      FHead := FHead + OldCapacity;
    End { If }
    Else Begin
      { The back run follows the old end. }
      Move( FItems[ 0 ], FItems[ OldCapacity ], Tail * SizeOf( FItems[ 0 ] ) );
      FillChar( FItems[ 0 ], Tail * SizeOf( FItems[ 0 ] ), 0 );
    End; { Else }
  End; { <!DEQUECLASSNAME>.Grow }

{+------------------------------------------------------------
 | Procedure <!DEQUECLASSNAME>.Shift
 |
 | Moves the items at positions Source .. Source + Number - 1
 | (counted from the front, -1 being the slot before it) to
 | Target .. Target + Number - 1, as bytes: Target is Source
 | plus or minus one, and the slot left behind holds a copy of
 | bytes that the caller clears or writes over. The run moves
 | in at most three pieces, each of which wraps around neither
 | end of the array.
 +------------------------------------------------------------}
Procedure <!DEQUECLASSNAME>.Shift( Source, Target, Number: Integer );
  Var
    FromSlot, ToSlot, Piece: Integer;
  Begin
    If Target > Source Then Begin
      { Up: from the last item down, so that no item is written
        over before it has moved. }
      While Number > 0 Do Begin
        FromSlot := ( FHead + Source + Number - 1 ) And FMask;
        ToSlot := ( FHead + Target + Number - 1 ) And FMask;
        Piece := Number;
        If Piece > FromSlot + 1 Then
          Piece := FromSlot + 1;
        If Piece > ToSlot + 1 Then
          Piece := ToSlot + 1;
        Move( FItems[ FromSlot - Piece + 1 ], FItems[ ToSlot - Piece + 1 ],
              Piece * SizeOf( FItems[ 0 ] ) );
        Dec( Number, Piece );
      End; { While }
    End { If }
    Else Begin
      While Number > 0 Do Begin
        FromSlot := ( FHead + Source ) And FMask;
        ToSlot := ( FHead + Target ) And FMask;
        Piece := Number;
        If Piece > Length( FItems ) - FromSlot Then
          Piece := Length( FItems ) - FromSlot;
        If Piece > Length( FItems ) - ToSlot Then
          Piece := Length( FItems ) - ToSlot;
        Move( FItems[ FromSlot ], FItems[ ToSlot ], Piece * SizeOf( FItems[ 0 ] ) );
        Inc( Source, Piece );
        Inc( Target, Piece );
        Dec( Number, Piece );
      End; { While }
    End; { Else }
  End; { <!DEQUECLASSNAME>.Shift }

{+------------------------------------------------------------
 | Function <!DEQUECLASSNAME>.GetItem
 |
 | Returns the item at Index, 0 being the front and Count - 1
 | the back. An index outside raises EListError.
 +------------------------------------------------------------}
Function <!DEQUECLASSNAME>.GetItem( Index: Integer ): <!DATATYPE>;
  Begin
    { One comparison for both ends: a negative index is a large
      Cardinal. The slot is computed in Cardinal arithmetic (the
      sum is below 2^31), which needs no sign extension, and the
      error comes last, so that the common path keeps nothing
      for a call: Items[i] then costs what a list's does. }
    If Cardinal( Index ) < Cardinal( FCount ) Then Begin
      Result := FItems[ Cardinal( FHead + Index ) And Cardinal( FMask ) ];
      Exit;
    End; { If }
    RaiseIndex( Index );
    Result := NoItem;
  End; { <!DEQUECLASSNAME>.GetItem }

{+------------------------------------------------------------
 | Procedure <!DEQUECLASSNAME>.SetItem
 |
 | Replaces the item at Index with a copy of Item; an owned
 | object that is replaced by another one is freed. An index
 | outside raises EListError.
 +------------------------------------------------------------}
Procedure <!DEQUECLASSNAME>.SetItem( Index: Integer; Const Item: <!DATATYPE> );
  {$IFDEF TVK_OWNSOBJECTS}
  Var
    Old: <!DATATYPE>;
  {$ENDIF}
  Begin
    If Cardinal( Index ) >= Cardinal( FCount ) Then
      RaiseIndex( Index );
    {$IFDEF TVK_OWNSOBJECTS}
    Old := FItems[ ( FHead + Index ) And FMask ];
    FItems[ ( FHead + Index ) And FMask ] := Item;
    If Old <> Item Then
      Old.Free;
    {$ELSE}
    FItems[ ( FHead + Index ) And FMask ] := Item;
    {$ENDIF}
  End; { <!DEQUECLASSNAME>.SetItem }

{+------------------------------------------------------------
 | Procedure <!DEQUECLASSNAME>.PushFront
 |
 | Puts a copy of Item before the front (an object reference
 | as it is): it becomes Items[ 0 ].
 +------------------------------------------------------------}
Procedure <!DEQUECLASSNAME>.PushFront( Const Item: <!DATATYPE> );
  Begin
    If FCount = Length( FItems ) Then
      Grow;
    FHead := ( FHead - 1 ) And FMask;
    FItems[ FHead ] := Item;
    Inc( FCount );
  End; { <!DEQUECLASSNAME>.PushFront }

{+------------------------------------------------------------
 | Procedure <!DEQUECLASSNAME>.PushBack
 |
 | Puts a copy of Item after the back (an object reference as
 | it is): it becomes Items[ Count - 1 ].
 +------------------------------------------------------------}
Procedure <!DEQUECLASSNAME>.PushBack( Const Item: <!DATATYPE> );
  Begin
    If FCount = Length( FItems ) Then
      Grow;
    FItems[ ( FHead + FCount ) And FMask ] := Item;
    Inc( FCount );
  End; { <!DEQUECLASSNAME>.PushBack }

{+------------------------------------------------------------
 | Function <!DEQUECLASSNAME>.ExtractFront
 |
 | Removes the front item and returns it; an owned object is
 | not freed and belongs to the caller from then on. An empty
 | deque raises EListError.
 +------------------------------------------------------------}
Function <!DEQUECLASSNAME>.ExtractFront: <!DATATYPE>;
  Begin
    If FCount = 0 Then
      RaiseEmpty;
    Result := FItems[ FHead ];
    FItems[ FHead ] := NoItem;
    FHead := ( FHead + 1 ) And FMask;
    Dec( FCount );
  End; { <!DEQUECLASSNAME>.ExtractFront }

{+------------------------------------------------------------
 | Function <!DEQUECLASSNAME>.ExtractBack
 |
 | Removes the back item and returns it; an owned object is
 | not freed and belongs to the caller from then on. An empty
 | deque raises EListError.
 +------------------------------------------------------------}
Function <!DEQUECLASSNAME>.ExtractBack: <!DATATYPE>;
  Var
    Slot: Integer;
  Begin
    If FCount = 0 Then
      RaiseEmpty;
    Dec( FCount );
    Slot := ( FHead + FCount ) And FMask;
    Result := FItems[ Slot ];
    FItems[ Slot ] := NoItem;
  End; { <!DEQUECLASSNAME>.ExtractBack }

{$IFDEF TVK_OWNSOBJECTS}
{+------------------------------------------------------------
 | Procedure <!DEQUECLASSNAME>.PopFront
 |
 | Removes the front object and frees it. An empty deque
 | raises EListError.
 +------------------------------------------------------------}
Procedure <!DEQUECLASSNAME>.PopFront;
  Begin
    ExtractFront.Free;
  End; { <!DEQUECLASSNAME>.PopFront }

{+------------------------------------------------------------
 | Procedure <!DEQUECLASSNAME>.PopBack
 |
 | Removes the back object and frees it. An empty deque raises
 | EListError.
 +------------------------------------------------------------}
Procedure <!DEQUECLASSNAME>.PopBack;
  Begin
    ExtractBack.Free;
  End; { <!DEQUECLASSNAME>.PopBack }
{$ELSE}
{+------------------------------------------------------------
 | Function <!DEQUECLASSNAME>.PopFront
 |
 | Removes the front item and returns it. An empty deque
 | raises EListError.
 +------------------------------------------------------------}
Function <!DEQUECLASSNAME>.PopFront: <!DATATYPE>;
  Begin
    If FCount = 0 Then
      RaiseEmpty;
    Result := FItems[ FHead ];
    FItems[ FHead ] := NoItem;
    FHead := ( FHead + 1 ) And FMask;
    Dec( FCount );
  End; { <!DEQUECLASSNAME>.PopFront }

{+------------------------------------------------------------
 | Function <!DEQUECLASSNAME>.PopBack
 |
 | Removes the back item and returns it. An empty deque raises
 | EListError.
 +------------------------------------------------------------}
Function <!DEQUECLASSNAME>.PopBack: <!DATATYPE>;
  Var
    Slot: Integer;
  Begin
    If FCount = 0 Then
      RaiseEmpty;
    Dec( FCount );
    Slot := ( FHead + FCount ) And FMask;
    Result := FItems[ Slot ];
    FItems[ Slot ] := NoItem;
  End; { <!DEQUECLASSNAME>.PopBack }
{$ENDIF}

{+------------------------------------------------------------
 | Function <!DEQUECLASSNAME>.PeekFront
 |
 | Returns the front item and leaves it there. An empty deque
 | raises EListError.
 +------------------------------------------------------------}
Function <!DEQUECLASSNAME>.PeekFront: <!DATATYPE>;
  Begin
    If FCount = 0 Then
      RaiseEmpty;
    Result := FItems[ FHead ];
  End; { <!DEQUECLASSNAME>.PeekFront }

{+------------------------------------------------------------
 | Function <!DEQUECLASSNAME>.PeekBack
 |
 | Returns the back item and leaves it there. An empty deque
 | raises EListError.
 +------------------------------------------------------------}
Function <!DEQUECLASSNAME>.PeekBack: <!DATATYPE>;
  Begin
    If FCount = 0 Then
      RaiseEmpty;
    Result := FItems[ ( FHead + FCount - 1 ) And FMask ];
  End; { <!DEQUECLASSNAME>.PeekBack }

{+------------------------------------------------------------
 | Procedure <!DEQUECLASSNAME>.Insert
 |
 | Puts a copy of Item at Index (0 .. Count; Count adds it at
 | the back): the items from Index on then follow it. The
 | items before Index move one slot to the front when they are
 | fewer than those from Index on, which otherwise move one
 | slot to the back. An index outside 0 .. Count raises
 | EListError and changes nothing.
 +------------------------------------------------------------}
Procedure <!DEQUECLASSNAME>.Insert( Index: Integer; Const Item: <!DATATYPE> );
  Var
    Slot: Integer;
  Begin
    If Cardinal( Index ) > Cardinal( FCount ) Then
      RaiseIndex( Index );
    If FCount = Length( FItems ) Then
      Grow;
    If Index < FCount - Index Then Begin
      { The items before Index move to the front: positions 0 ..
        Index - 1 go to -1 .. Index - 2, and the front is one
        slot earlier. }
      Shift( 0, -1, Index );
      FHead := ( FHead - 1 ) And FMask;
    End { If }
    Else
      Shift( Index, Index + 1, FCount - Index );
    Slot := ( FHead + Index ) And FMask;
    { The slot holds the bytes of an item that moved on, or
      nothing: cleared without finalizing them. }
    FillChar( FItems[ Slot ], SizeOf( FItems[ 0 ] ), 0 );
    FItems[ Slot ] := Item;
    Inc( FCount );
  End; { <!DEQUECLASSNAME>.Insert }

{+------------------------------------------------------------
 | Procedure <!DEQUECLASSNAME>.Delete
 |
 | Removes the item at Index (freeing an owned object once it
 | is out of the deque): the items after it close the gap, or
 | those before it when they are fewer. An index outside
 | raises EListError and changes nothing.
 +------------------------------------------------------------}
Procedure <!DEQUECLASSNAME>.Delete( Index: Integer );
  {$IFDEF TVK_OWNSOBJECTS}
  Var
    Old: <!DATATYPE>;
  {$ENDIF}
  Begin
    If Cardinal( Index ) >= Cardinal( FCount ) Then
      RaiseIndex( Index );
    {$IFDEF TVK_OWNSOBJECTS}
    Old := FItems[ ( FHead + Index ) And FMask ];
    {$ENDIF}
    { Released first; the slot is then all zeros, and the bytes
      that move over it leave nothing unreleased. }
    FItems[ ( FHead + Index ) And FMask ] := NoItem;
    If Index < FCount - 1 - Index Then Begin
      Shift( 0, 1, Index );
      FillChar( FItems[ FHead ], SizeOf( FItems[ 0 ] ), 0 );
      FHead := ( FHead + 1 ) And FMask;
    End { If }
    Else Begin
      Shift( Index + 1, Index, FCount - 1 - Index );
      FillChar( FItems[ ( FHead + FCount - 1 ) And FMask ], SizeOf( FItems[ 0 ] ), 0 );
    End; { Else }
    Dec( FCount );
    {$IFDEF TVK_OWNSOBJECTS}
    Old.Free;
    {$ENDIF}
  End; { <!DEQUECLASSNAME>.Delete }

{+------------------------------------------------------------
 | Procedure <!DEQUECLASSNAME>.Clear
 |
 | Removes every item, the back first (freeing owned objects),
 | and releases the storage: Capacity is 0 afterwards.
 +------------------------------------------------------------}
Procedure <!DEQUECLASSNAME>.Clear;
  Begin
    {$IFDEF TVK_OWNSOBJECTS}
    { One at a time, so that a destructor that raises leaves a
      deque that holds only the objects not yet freed. }
    While FCount > 0 Do
      ExtractBack.Free;
    {$ENDIF}
    FItems := Nil;
    FHead := 0;
    FCount := 0;
    FMask := 0;
  End; { <!DEQUECLASSNAME>.Clear }

Initialization
  { Global variables start as zeros already; saying so keeps the
    compiler from warning that NoItem is never assigned. }
  Initialize( NoItem );
End.
