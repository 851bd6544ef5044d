{+------------------------------------------------------------
 | Unit <!UNITNAME>
 |
 | Version: 1.0  Created: <!DATE>
 | Author : Tarvick Version <!VERSION>
 | Description:
 |   Declares <!PQCLASSNAME>, a priority queue of <!DATATYPE>
 |   made by Tarvick from the template priority_queue.tpl:
 |   Push, Pop, Extract, Peek, AddItems, Count, Capacity, Clear
 |   and a read-only Items. Pop and Peek give the smallest or
 |   the largest item first (ORDER), by COMPARE; of equal
 |   items, any one may come first. The items lie in a heap of four
 |   children an item (shallower than a binary one, and faster
 |   to push and to build) in a dynamic array that doubles its
 |   capacity when it is full: Push and Pop take time that
 |   grows as log n, Peek constant time, and AddItems adds an
 |   open array of m items in time that grows as n + m.
 |   Items[i] (0 .. Count - 1) and for ... in visit the items
 |   in heap order: Items[0] is the next to leave, and no
 |   Items[i] leaves before Items[(i - 1) div 4]; they follow in
 |   no sorted order otherwise. Each item is
 |   held directly, whatever its size, and managed types
 |   (strings, interfaces, records with such fields) keep their
 |   reference counts right.
 |   Popping or peeking an empty queue raises EListError (unit
 |   Classes) with the message "Priority queue is empty".
 |   for ... in needs Free Pascal or Delphi 2005 on;
 |   TVK_NOENUMERATOR leaves it out.
 |   The unit sets $B- and $H+ for its own code: a string
 |   item is a long string also in ObjFPC mode without $H+.
 |   Checked with Free Pascal 3.2.2 (modes Delphi, DelphiUnicode
 |   and ObjFPC; i386 and x86_64), range, overflow and complete
 |   Boolean evaluation switched on and off.
 |   Compare : <!COMPARE>
 |   Order   : <!ORDER> first
 |
 | Macros:
 |   UNITNAME    the unit's name and file name
 |   PQCLASSNAME the priority queue class's name (TIntHeap)
 |   DATATYPE    the item type, one identifier
 |   COMPARE     an Integer expression that compares item A
 |               with item B: below 0 when A is smaller, 0 when
 |               they are equal, above 0 when A is larger. It is
 |               written into the heap's loops, so it costs no
 |               call unless it makes one:
 |                 Ord(A > B) - Ord(A < B)  ordinals, floats,
 |                                    strings by their units
 |                 CompareStr(A, B)   AnsiStrings, by bytes
 |                 CompareText(A, B)  strings, ASCII letters
 |                                    of either case equal
 |                 MyCompare(A, B)    a function of yours
 |               Blank with the compare procedure option.
 |               When it raises an exception, the queue keeps
 |               each of its items once, but perhaps no longer
 |               in heap order, and an item that Pop was taking
 |               out is lost.
 |   ORDER       which item leaves first: smallest (a min-heap)
 |               or largest (a max-heap). Any other value stops
 |               the unit's compilation with an error.
 |   USESCLAUSE  empty, or more units each preceded by a comma
 |               (", Shapes"); Classes and SysUtils are always
 |               used
 |
 | Options (window / tarvick-cli / symbol):
 |   owns objects / --owns-objects / TVK_OWNSOBJECTS: DATATYPE
 |     is a class; Pop and Clear free the objects they remove,
 |     and so does the destructor; Extract hands the first
 |     object to the caller unfreed. Pop is then a procedure.
 |   use pointers / --use-pointers / TVK_USEPOINTERS: makes no
 |     sense here, as every item is held in place whatever its
 |     size; the unit refuses to compile with it.
 |   compare proc / --compare-proc / TVK_USECOMPAREPROC: the
 |     queue compares with a function of the type that its
 |     class name followed by Compare names, given to Create
 |     and held by the Compare property, instead of COMPARE.
 |
 | Example: write units/IntHeaps.pas, a queue of Integer that
 | gives the smallest first:
 |   tarvick-cli -D UNITNAME=IntHeaps -D USESCLAUSE= \
 |     -D PQCLASSNAME=TIntHeap -D DATATYPE=Integer \
 |     -D "COMPARE=Ord(A > B) - Ord(A < B)" -D ORDER=smallest \
 |     --allow-undefined -o units templates/priority_queue.tpl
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
  {$MESSAGE ERROR 'This priority queue holds items of every size in place: generate it without the use pointers option'}
{$ENDIF}
{ ORDER: smallest or largest. }
{$DEFINE TVK_ORDER_<!ORDER>}
{$IFDEF TVK_ORDER_smallest}
  {$DEFINE TVK_SMALLEST_FIRST}
{$ELSE}
  {$IFNDEF TVK_ORDER_largest}
    {$MESSAGE ERROR 'ORDER must be smallest or largest'}
  {$ENDIF}
{$ENDIF}

Type
  {$IFDEF TVK_USECOMPAREPROC}
  { Compares A with B: below 0 when A is smaller, 0 when they
    are equal, above 0 when A is larger. }
  <!PQCLASSNAME>Compare = Function( Const A, B: <!DATATYPE> ): Integer;
  {$ENDIF}

  {$IFDEF TVK_ENUMERATOR}
  <!PQCLASSNAME> = Class;

  { Visits the items in Items order, which is heap order (the
    first to leave first, the others in no sorted order):
    for Item in Container do ... The container must not change
    while it is visited. }
  <!PQCLASSNAME>Enumerator = Class
  Private
    FOwner: <!PQCLASSNAME>;
    FIndex: Integer;
    Function  GetCurrent: <!DATATYPE>;
  Public
    Constructor Create( AOwner: <!PQCLASSNAME> );
    Function  MoveNext: Boolean;
    Property Current: <!DATATYPE> Read GetCurrent;
  End;
  {$ENDIF}

  <!PQCLASSNAME> = Class( TObject )
  Private
    { A heap of four children an item: those of FItems[ i ] are
      FItems[ 4i + 1 ] to FItems[ 4i + 4 ], and no child leaves
      before its parent. Slots from FCount on are all zeros. }
    FItems: Array Of <!DATATYPE>;
    FCount: Integer;
    {$IFDEF TVK_USECOMPAREPROC}
    FCompare: <!PQCLASSNAME>Compare;
    Procedure SetCompare( Value: <!PQCLASSNAME>Compare );
    {$ENDIF}
    Procedure Grow( Needed: Integer );
    Procedure SiftUp( Index: Integer );
    Procedure SiftDown( Index: Integer );
    Function  TakeFirst: <!DATATYPE>;
    Function  GetCapacity: Integer;
    Procedure SetCapacity( Value: Integer );
    Function  GetItem( Index: Integer ): <!DATATYPE>;

  Public
    {$IFDEF TVK_USECOMPAREPROC}
    Constructor Create( ACompare: <!PQCLASSNAME>Compare );
    {$ENDIF}
    Destructor Destroy; override;

    Procedure Push( Const Item: <!DATATYPE> );
    Procedure AddItems( Const Items: Array Of <!DATATYPE> );
    {$IFDEF TVK_OWNSOBJECTS}
    Procedure Pop;
    {$ELSE}
    Function  Pop: <!DATATYPE>;
    {$ENDIF}
    Function  Extract: <!DATATYPE>;
    Function  Peek: <!DATATYPE>;
    Procedure Clear;
    {$IFDEF TVK_ENUMERATOR}
    Function  GetEnumerator: <!PQCLASSNAME>Enumerator;
    {$ENDIF}

    Property Count: Integer read FCount;
    Property Capacity: Integer read GetCapacity write SetCapacity;
    {$IFDEF TVK_USECOMPAREPROC}
    Property Compare: <!PQCLASSNAME>Compare read FCompare write SetCompare;
    {$ENDIF}
    Property Items[ Index: Integer ]: <!DATATYPE> read GetItem; default;
  End;

Implementation

Type
  { An item seen under the names that COMPARE uses, A and B,
    and as its bytes, which move without counting references. }
  <!PQCLASSNAME>Probe = Record
    A: <!DATATYPE>;
  End;
  <!PQCLASSNAME>ProbePtr = ^<!PQCLASSNAME>Probe;
  <!PQCLASSNAME>Slot = Record
    B: <!DATATYPE>;
  End;
  <!PQCLASSNAME>SlotPtr = ^<!PQCLASSNAME>Slot;
  <!PQCLASSNAME>Raw = Record
    Bytes: Array[ 0 .. SizeOf( <!DATATYPE> ) - 1 ] Of Byte;
  End;
  <!PQCLASSNAME>RawPtr = ^<!PQCLASSNAME>Raw;

Var
  { All zeros (nil references): written over a slot that is emptied,
    so that a managed item's references are released there and then. }
  NoItem: <!DATATYPE>;

Procedure RaiseEmpty;
  Begin
    Raise EListError.Create( 'Priority queue is empty' );
  End;

{$IFDEF TVK_ENUMERATOR}
{+------------------------------------------------------------
 | Constructor <!PQCLASSNAME>Enumerator.Create
 |
 | Starts before the first item of AOwner.
 +------------------------------------------------------------}
Constructor <!PQCLASSNAME>Enumerator.Create( AOwner: <!PQCLASSNAME> );
  Begin
    inherited Create;
    FOwner := AOwner;
    FIndex := -1;
  End; { <!PQCLASSNAME>Enumerator.Create }

{+------------------------------------------------------------
 | Function <!PQCLASSNAME>Enumerator.MoveNext
 |
 | Steps to the next item; False when there is none.
 +------------------------------------------------------------}
Function <!PQCLASSNAME>Enumerator.MoveNext: Boolean;
  Begin
    Result := FIndex < FOwner.FCount - 1;
    If Result Then
      Inc( FIndex );
  End; { <!PQCLASSNAME>Enumerator.MoveNext }

{+------------------------------------------------------------
 | Function <!PQCLASSNAME>Enumerator.GetCurrent
 |
 | The item the enumerator stands on: Items[ FIndex ].
 +------------------------------------------------------------}
Function <!PQCLASSNAME>Enumerator.GetCurrent: <!DATATYPE>;
  Begin
    Result := FOwner.FItems[ FIndex ];
  End; { <!PQCLASSNAME>Enumerator.GetCurrent }

{+------------------------------------------------------------
 | Function <!PQCLASSNAME>.GetEnumerator
 |
 | For for ... in: the items in Items order (heap order).
 +------------------------------------------------------------}
Function <!PQCLASSNAME>.GetEnumerator: <!PQCLASSNAME>Enumerator;
  Begin
    Result := <!PQCLASSNAME>Enumerator.Create( Self );
  End; { <!PQCLASSNAME>.GetEnumerator }
{$ENDIF}

{$IFDEF TVK_USECOMPAREPROC}
{+------------------------------------------------------------
 | Constructor <!PQCLASSNAME>.Create
 |
 | Creates an empty queue that orders its items by ACompare;
 | a nil ACompare raises EListError.
 +------------------------------------------------------------}
Constructor <!PQCLASSNAME>.Create( ACompare: <!PQCLASSNAME>Compare );
  Begin
    inherited Create;
    SetCompare( ACompare );
  End; { <!PQCLASSNAME>.Create }

{+------------------------------------------------------------
 | Procedure <!PQCLASSNAME>.SetCompare
 |
 | Property   : Compare ( write )
 | Error Conditions:
 |   A nil function, or a queue that holds items (whose order
 |   would no longer hold), raises EListError.
 +------------------------------------------------------------}
Procedure <!PQCLASSNAME>.SetCompare( Value: <!PQCLASSNAME>Compare );
  Begin
    If Not Assigned( Value ) Then
      Raise EListError.Create( '<!PQCLASSNAME> needs a compare function' );
    If FCount > 0 Then
      Raise EListError.Create( 'The compare function of a <!PQCLASSNAME> that holds items cannot change' );
    FCompare := Value;
  End; { <!PQCLASSNAME>.SetCompare }
{$ENDIF}

{+------------------------------------------------------------
 | Destructor <!PQCLASSNAME>.Destroy
 |
 | Removes every item (freeing owned objects) and the storage.
 +------------------------------------------------------------}
Destructor <!PQCLASSNAME>.Destroy;
  Begin
    Clear;
    inherited Destroy;
  End; { <!PQCLASSNAME>.Destroy }

{+------------------------------------------------------------
 | Procedure <!PQCLASSNAME>.Grow
 |
 | Makes room for Needed items: doubles the capacity (at least
 | 8 slots) until they fit, so that pushing n items copies each
 | of them a constant number of times.
 +------------------------------------------------------------}
Procedure <!PQCLASSNAME>.Grow( Needed: Integer );
  Var
    NewCapacity: Integer;
  Begin
    NewCapacity := Length( FItems );
    If NewCapacity < 8 Then
      NewCapacity := 8;
    While NewCapacity < Needed Do
      If NewCapacity > High( Integer ) Div 2 Then
        NewCapacity := High( Integer )
      Else
        NewCapacity := NewCapacity * 2;
    SetLength( FItems, NewCapacity );
  End; { <!PQCLASSNAME>.Grow }

{+------------------------------------------------------------
 | Function <!PQCLASSNAME>.GetCapacity
 |
 | The number of slots.
 +------------------------------------------------------------}
Function <!PQCLASSNAME>.GetCapacity: Integer;
  Begin
    Result := Length( FItems );
  End; { <!PQCLASSNAME>.GetCapacity }

{+------------------------------------------------------------
 | Procedure <!PQCLASSNAME>.SetCapacity
 |
 | Sets the number of slots. A value below Count raises
 | EListError and changes nothing.
 +------------------------------------------------------------}
Procedure <!PQCLASSNAME>.SetCapacity( Value: Integer );
  Begin
    If Value < FCount Then
      Raise EListError.CreateFmt(
        'Priority queue capacity %d is below its count %d', [ Value, FCount ] );
    SetLength( FItems, Value );
  End; { <!PQCLASSNAME>.SetCapacity }

{+------------------------------------------------------------
 | Function <!PQCLASSNAME>.GetItem
 |
 | Returns the item at Index in heap order: 0 is the next to
 | leave. An index outside raises EListError.
 +------------------------------------------------------------}
Function <!PQCLASSNAME>.GetItem( Index: Integer ): <!DATATYPE>;
  Begin
    If ( Index < 0 ) Or ( Index >= FCount ) Then
      Raise EListError.CreateFmt(
        'Priority queue index %d out of bounds (count %d)', [ Index, FCount ] );
    Result := FItems[ Index ];
  End; { <!PQCLASSNAME>.GetItem }

{+------------------------------------------------------------
 | Procedure <!PQCLASSNAME>.SiftUp
 |
 | The item at Index moves towards the root, past every parent
 | that it leaves before. It is held as bytes meanwhile, and
 | the parents move down as bytes: no reference is counted.
 | When the comparison raises, the item is written into the
 | slot it has reached, so that the queue still holds every
 | item once (perhaps out of heap order there).
 +------------------------------------------------------------}
Procedure <!PQCLASSNAME>.SiftUp( Index: Integer );
  Var
    Held: <!PQCLASSNAME>Raw;
    Parent, C: Integer;
  Begin
    Held := <!PQCLASSNAME>RawPtr( @FItems[ Index ] )^;
    Try
      While Index > 0 Do Begin
        Parent := ( Index - 1 ) Shr 2;
        With <!PQCLASSNAME>ProbePtr( @Held )^, <!PQCLASSNAME>SlotPtr( @FItems[ Parent ] )^ Do
          {$IFDEF TVK_USECOMPAREPROC}
          C := FCompare( A, B );
          {$ELSE}
          C := <!COMPARE>;
          {$ENDIF}
        {$IFDEF TVK_SMALLEST_FIRST}
        If C >= 0 Then
        {$ELSE}
        If C <= 0 Then
        {$ENDIF}
          Break;
        <!PQCLASSNAME>RawPtr( @FItems[ Index ] )^ := <!PQCLASSNAME>RawPtr( @FItems[ Parent ] )^;
        Index := Parent;
      End; { While }
    Finally
      <!PQCLASSNAME>RawPtr( @FItems[ Index ] )^ := Held;
    End; { Try }
  End; { <!PQCLASSNAME>.SiftUp }

{+------------------------------------------------------------
 | Procedure <!PQCLASSNAME>.SiftDown
 |
 | The item at Index moves towards the leaves, below every
 | child that leaves before it (the earlier of two), as bytes
 | and, when the comparison raises, as safely as in SiftUp.
 +------------------------------------------------------------}
Procedure <!PQCLASSNAME>.SiftDown( Index: Integer );
  Var
    Held: <!PQCLASSNAME>Raw;
    First, Best, Children, k, Last, C: Integer;
  Begin
    Held := <!PQCLASSNAME>RawPtr( @FItems[ Index ] )^;
    { The last item with a child (-1 for none), so that 4i + 1
      is never computed past High( Integer ). }
    If FCount < 2 Then
      Last := -1
    Else
      Last := ( FCount - 2 ) Div 4;
    Try
      While Index <= Last Do Begin
        { The earliest of the up to four children. }
        First := 4 * Index + 1;
        Children := FCount - First;
        If Children > 4 Then
          Children := 4;
        Best := First;
        For k := First + 1 To First + Children - 1 Do Begin
          With <!PQCLASSNAME>ProbePtr( @FItems[ k ] )^, <!PQCLASSNAME>SlotPtr( @FItems[ Best ] )^ Do
            {$IFDEF TVK_USECOMPAREPROC}
            C := FCompare( A, B );
            {$ELSE}
            C := <!COMPARE>;
            {$ENDIF}
          {$IFDEF TVK_SMALLEST_FIRST}
          If C < 0 Then
          {$ELSE}
          If C > 0 Then
          {$ENDIF}
            Best := k;
        End; { For }
        With <!PQCLASSNAME>ProbePtr( @Held )^, <!PQCLASSNAME>SlotPtr( @FItems[ Best ] )^ Do
          {$IFDEF TVK_USECOMPAREPROC}
          C := FCompare( A, B );
          {$ELSE}
          C := <!COMPARE>;
          {$ENDIF}
        {$IFDEF TVK_SMALLEST_FIRST}
        If C <= 0 Then
        {$ELSE}
        If C >= 0 Then
        {$ENDIF}
          Break;
        <!PQCLASSNAME>RawPtr( @FItems[ Index ] )^ := <!PQCLASSNAME>RawPtr( @FItems[ Best ] )^;
        Index := Best;
      End; { While }
    Finally
      <!PQCLASSNAME>RawPtr( @FItems[ Index ] )^ := Held;
    End; { Try }
  End; { <!PQCLASSNAME>.SiftDown }

{+------------------------------------------------------------
 | Procedure <!PQCLASSNAME>.Push
 |
 | Adds a copy of Item (an object reference as it is).
 +------------------------------------------------------------}
Procedure <!PQCLASSNAME>.Push( Const Item: <!DATATYPE> );
  Begin
    If FCount = Length( FItems ) Then
      Grow( FCount + 1 );
    FItems[ FCount ] := Item;
    Inc( FCount );
    SiftUp( FCount - 1 );
  End; { <!PQCLASSNAME>.Push }

{+------------------------------------------------------------
 | Procedure <!PQCLASSNAME>.AddItems
 |
 | Adds copies of Items. When they are not few next to the
 | items held, the heap is built again from all of them from
 | the bottom up, in time that grows as their number; a few are
 | pushed one by one.
 +------------------------------------------------------------}
Procedure <!PQCLASSNAME>.AddItems( Const Items: Array Of <!DATATYPE> );
  Var
    Total, i: Integer;
  Begin
    Total := Length( Items );
    If Total = 0 Then
      Exit;
    If FCount + Total > Length( FItems ) Then
      Grow( FCount + Total );
    For i := 0 To Total - 1 Do
      FItems[ FCount + i ] := Items[ i ];
    If Total < FCount Div 8 Then Begin
      For i := 0 To Total - 1 Do Begin
        Inc( FCount );
        SiftUp( FCount - 1 );
      End; { For }
    End { If }
    Else Begin
      Inc( FCount, Total );
      { From the last item with a child back to the root. }
      If FCount > 1 Then
        For i := ( FCount - 2 ) Div 4 Downto 0 Do
          SiftDown( i );
    End; { Else }
  End; { <!PQCLASSNAME>.AddItems }

{+------------------------------------------------------------
 | Function <!PQCLASSNAME>.TakeFirst
 |
 | Removes the first item and returns it; the last item takes
 | its place and sifts down. The queue must not be empty.
 +------------------------------------------------------------}
Function <!PQCLASSNAME>.TakeFirst: <!DATATYPE>;
  Begin
    Result := FItems[ 0 ];
    FItems[ 0 ] := NoItem;
    Dec( FCount );
    If FCount > 0 Then Begin
      { The last item's bytes move to the root, whose slot is
        all zeros, and its own slot is cleared without
        finalizing them. }
      <!PQCLASSNAME>RawPtr( @FItems[ 0 ] )^ := <!PQCLASSNAME>RawPtr( @FItems[ FCount ] )^;
      FillChar( FItems[ FCount ], SizeOf( FItems[ 0 ] ), 0 );
      SiftDown( 0 );
    End; { If }
  End; { <!PQCLASSNAME>.TakeFirst }

{$IFDEF TVK_OWNSOBJECTS}
{+------------------------------------------------------------
 | Procedure <!PQCLASSNAME>.Pop
 |
 | Removes the first object and frees it. An empty queue
 | raises EListError.
 +------------------------------------------------------------}
Procedure <!PQCLASSNAME>.Pop;
  Begin
    If FCount = 0 Then
      RaiseEmpty;
    TakeFirst.Free;
  End; { <!PQCLASSNAME>.Pop }
{$ELSE}
{+------------------------------------------------------------
 | Function <!PQCLASSNAME>.Pop
 |
 | Removes the first item (the <!ORDER>) and returns it. An
 | empty queue raises EListError.
 +------------------------------------------------------------}
Function <!PQCLASSNAME>.Pop: <!DATATYPE>;
  Begin
    If FCount = 0 Then
      RaiseEmpty;
    Result := TakeFirst;
  End; { <!PQCLASSNAME>.Pop }
{$ENDIF}

{+------------------------------------------------------------
 | Function <!PQCLASSNAME>.Extract
 |
 | Removes the first item and returns it; an owned object is
 | not freed and belongs to the caller from then on. An empty
 | queue raises EListError.
 +------------------------------------------------------------}
Function <!PQCLASSNAME>.Extract: <!DATATYPE>;
  Begin
    If FCount = 0 Then
      RaiseEmpty;
    Result := TakeFirst;
  End; { <!PQCLASSNAME>.Extract }

{+------------------------------------------------------------
 | Function <!PQCLASSNAME>.Peek
 |
 | Returns the first item and leaves it there. An empty queue
 | raises EListError.
 +------------------------------------------------------------}
Function <!PQCLASSNAME>.Peek: <!DATATYPE>;
  Begin
    If FCount = 0 Then
      RaiseEmpty;
    Result := FItems[ 0 ];
  End; { <!PQCLASSNAME>.Peek }

{+------------------------------------------------------------
 | Procedure <!PQCLASSNAME>.Clear
 |
 | Removes every item (freeing owned objects, the last slot
 | first) and releases the storage: Capacity is 0 afterwards.
 +------------------------------------------------------------}
Procedure <!PQCLASSNAME>.Clear;
  {$IFDEF TVK_OWNSOBJECTS}
  Var
    Item: <!DATATYPE>;
  {$ENDIF}
  Begin
    {$IFDEF TVK_OWNSOBJECTS}
    { One at a time, so that a destructor that raises leaves a
      queue that holds only the objects not yet freed (the
      heap order stays: only the last slot empties). }
    While FCount > 0 Do Begin
      Dec( FCount );
      Item := FItems[ FCount ];
      FItems[ FCount ] := Nil;
      Item.Free;
    End; { While }
    {$ENDIF}
    FItems := Nil;
    FCount := 0;
  End; { <!PQCLASSNAME>.Clear }

Initialization
  { Global variables start as zeros already; saying so keeps the
    compiler from warning that NoItem is never assigned. }
  Initialize( NoItem );
End.
