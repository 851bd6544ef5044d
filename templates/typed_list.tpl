{+------------------------------------------------------------
 | Unit <!UNITNAME>
 |
 | Version: 1.0  Created: <!DATE>
 |               Last Modified: <!DATE>
 | Author : Tarvick Version <!VERSION>
 | Project: General utilities
 | Description:
 |   A typed list made by Tarvick from its built-in template:
 |   Add, Insert, Delete, Detach, Clear, Items[i], Count,
 |   LastIndex, Capacity, Exchange, Assign, Clone, Sort,
 |   LinearSearch, BinarySearch and, where the compiler has
 |   for ... in, an enumerator that yields Items[0] first. The
 |   class derives from TAbstractTypedList (unit
 |   AbstractTypedList, pascal/AbstractTypedList.pas in
 |   Tarvick), which keeps one pointer slot per item in a
 |   TList. An invalid index raises EListError (unit Classes).
 |   Checked with Free Pascal 3.2.2 (modes Delphi, DelphiUnicode
 |   and ObjFPC; i386 and x86_64), range, overflow and complete
 |   Boolean evaluation switched on and off. The unit's own code
 |   evaluates Boolean expressions short-circuit and uses long
 |   strings whatever the project sets, so a string item is
 |   AnsiString (UnicodeString in DelphiUnicode), also in ObjFPC
 |   mode without long strings.
 |
 | Options (window / tarvick-cli / symbol):
 |   none: each item is held in its pointer slot, so its type
 |     must be no larger than a pointer (4 bytes on 32 bits, 8
 |     on 64 bits): ordinal types, Char, Single, pointers,
 |     classes and objects. A larger type (Int64, Double or
 |     Currency on 32 bits, Variant, most records) makes the
 |     unit refuse to compile: take the use pointers option.
 |     Managed types that fit (string, an interface, a dynamic
 |     array) are held with their reference counts: the list
 |     holds one reference to each item and releases it when
 |     the item is deleted, replaced or cleared, so an item
 |     outlives the caller's copy. Either storage is safe for
 |     them; a managed type larger than a pointer (Variant, a
 |     record with more fields) needs use pointers.
 |   Datasize is greater than 4 bytes / --use-pointers /
 |     TVK_USEPOINTERS: each item is held as a copy on the heap
 |     (New and Dispose), for items of any size and any type
 |     that can be assigned, managed ones too; Items[i] returns
 |     a copy.
 |   Contains and owns Objects / --owns-objects /
 |     TVK_OWNSOBJECTS: DATATYPE is a class; Delete, Clear, the
 |     destructor and a write to Items[i] free the objects they
 |     remove (writing the object that is already there frees
 |     nothing); Detach hands the object to the caller unfreed.
 |     Assign and Clone call the item class's public Clone. Not
 |     together with use pointers: the unit refuses that.
 |   Generate compare procedure / --compare-proc /
 |     TVK_USECOMPAREPROC: adds the function DATATYPECompare
 |     (IntegerCompare for Integer) built on the type's "<" and
 |     ">", to pass to Sort, LinearSearch and BinarySearch.
 |
 | Example: write units/IntLists.pas, a list of Integer:
 |   tarvick-cli -D UNITNAME=IntLists -D USESCLAUSE= \
 |     -D DATATYPE=Integer -D LISTCLASSNAME=TIntList \
 |     --allow-undefined --compare-proc -o units
 +------------------------------------------------------------}
Unit <!UNITNAME>;
Interface

Uses Classes, AbstractTypedList <!USESCLAUSE>;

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

{$IFDEF TVK_OWNSOBJECTS}
  {$IFDEF TVK_USEPOINTERS}
    {$MESSAGE ERROR 'A list that owns its objects holds them in place: generate it without the "Datasize is greater than 4 bytes" option (use pointers)'}
  {$ENDIF}
{$ENDIF}

Type
  <!DATATYPE>SortCompare = Function( Const item1, item2: <!DATATYPE> ): Integer;

  <!LISTCLASSNAME> = Class;

  {$IFDEF TVK_ENUMERATOR}
  { Yields the items in index order, Items[0] first. }
  <!LISTCLASSNAME>Enumerator = Class
  Private
    FOwner: <!LISTCLASSNAME>;
    FIndex: Integer;
    Function GetCurrent: <!DATATYPE>;
  Public
    Constructor Create( AOwner: <!LISTCLASSNAME> );
    Function MoveNext: Boolean;
    Property Current: <!DATATYPE> Read GetCurrent;
  End;
  {$ENDIF}

  <!LISTCLASSNAME> = Class( TAbstractTypedList )
  Private
    Procedure Put( index: Integer; Const Item: <!DATATYPE> );
    Function  Get( index: Integer ): <!DATATYPE>;
    Procedure FreeItem( index: Integer );
    Procedure QuickSort(L, R: Integer; Compare: <!DATATYPE>SortCompare );

  Public
    Function Clone: <!LISTCLASSNAME>;

    Procedure Assign( source: TPersistent ); override;
    Function  Add(Const Item: <!DATATYPE>): Integer;
    Procedure Insert(Index: Integer; Const Item: <!DATATYPE>);

    Procedure Clear; override;
    Procedure Delete(Index: Integer); override;
    Function  Detach(Index: Integer): <!DATATYPE>; 

    Function LinearSearch( Const Item: <!DATATYPE>; 
                           Compare: <!DATATYPE>SortCompare): Integer;
    Function BinarySearch( Const Item: <!DATATYPE>; 
                           Compare: <!DATATYPE>SortCompare): Integer;
    Procedure Sort(Compare: <!DATATYPE>SortCompare);
    {$IFDEF TVK_ENUMERATOR}
    Function GetEnumerator: <!LISTCLASSNAME>Enumerator;
    {$ENDIF}

    Property Items[Index: Integer]: <!DATATYPE> read Get write Put; default;
  End;

{$IFDEF TVK_USECOMPAREPROC} 
Function <!DATATYPE>Compare( Const item1, item2: <!DATATYPE> ): Integer;
{$ENDIF} 

Implementation

Type
    { Points at a heap copy (use pointers), or at the bytes of a
      pointer slot that hold the item itself. }
    <!DATATYPE>_Ptr = ^<!DATATYPE>;

{$IFNDEF TVK_USEPOINTERS}
Var
  { All zeros (nil references): written over an item's bytes to
    release a managed item's reference there and then. }
  NoItem: <!DATATYPE>;

{ SizeOf a variable, as "string" is no identifier to the $IF of Free Pascal. }
{$IF SizeOf( NoItem ) > SizeOf( Pointer )}
  {$MESSAGE ERROR 'The item type is larger than a pointer, so it cannot be held in a pointer slot: generate the unit with the "Datasize is greater than 4 bytes" option (use pointers), which holds each item as a copy on the heap'}
{$IFEND}
{$ENDIF}

{$IFDEF TVK_USECOMPAREPROC} 
{+------------------------------------------------------------
 | Function <!DATATYPE>Compare
 |
 | Parameters :
 |   item1, item2: the two <!DATATYPE> items to compare
 | Returns    : 
 |   0 if the items are equal, a value below 0 if item1 is
 |   smaller than item2, a value above 0 if item1 is larger
 |   than item2.
 | Error Conditions: none
 | Created: <!DATE> by Tarvick Version <!VERSION>
 +------------------------------------------------------------}
Function <!DATATYPE>Compare( Const item1, item2: <!DATATYPE> ): Integer;
  Begin 
    {  MODIFY THIS IMPLEMENTATION AS APPROPRIATE!  }
    If item1 < item2 Then 
      Result := -1
    Else If item1 > item2 Then 
      Result := 1
    Else
      Result := 0;
  End; { <!DATATYPE>Compare }
{$ENDIF} 

{+-----------------------------
 | Methods of <!LISTCLASSNAME> 
 +----------------------------}

{+------------------------------------------------------------
 | Function <!LISTCLASSNAME>.Clone: <!LISTCLASSNAME>;
 |
 | Returns : a deep copy of this list instance.
 | Call method: static
 | Visibility : public
 | Description:
 |   Returns a new instance of this list class and copies the
 |   data of this list into it. The caller owns the new list.
 | Error Conditions: none
 | Created: <!DATE> by Tarvick Version <!VERSION>
 +------------------------------------------------------------}
Function <!LISTCLASSNAME>.Clone: <!LISTCLASSNAME>;
  Begin
    Result := <!LISTCLASSNAME>.Create;
    Result.Assign( Self );
  End; { <!LISTCLASSNAME>.Clone }

{+------------------------------------------------------------
 | Procedure <!LISTCLASSNAME>.Assign
 |
 | Parameters :
 |   source: list instance to copy
 | Call method: virtual, overriden
 | Visibility : public
 | Description:
 |   Copies the data of source into this instance, which is
 |   cleared first. Assigning nil or the list itself leaves
 |   the list unchanged. The copy is deep unless the items are
 |   pointers other than objects. If the list contains and
 |   owns objects (TVK_OWNSOBJECTS defined), the item class
 |   must have a public Clone method, or this unit will not
 |   compile. If the list does not own its objects, the copy
 |   is shallow: both lists refer to the same objects.
 | Error Conditions: 
 |   A source that is not an instance of this list class is
 |   passed to the inherited Assign, which raises an
 |   exception for a source it cannot take.
 | Created: <!DATE> by Tarvick Version <!VERSION>
 +------------------------------------------------------------}
Procedure <!LISTCLASSNAME>.Assign( source: TPersistent ); 
  Var
    i: Integer;
    aList : <!LISTCLASSNAME>;
  Begin
    If Assigned( source ) And ( source <> Self ) Then Begin
      If source Is <!LISTCLASSNAME> Then Begin 
        aList := <!LISTCLASSNAME>( source );
        Clear;
        Capacity := aList.Count;
        For i := 0 To aList.LastIndex Do Begin
          {$IFDEF TVK_OWNSOBJECTS}
          Insert( Count, aList.Items[ i ].Clone );
          {$ELSE}
          Insert( Count, aList.Items[ i ] );
          {$ENDIF}
        End; { For }
      End { If }
      Else
        inherited Assign( source );
    End; { If }
  End; { <!LISTCLASSNAME>.Assign }

{+------------------------------------------------------------
 | Function <!LISTCLASSNAME>.Add
 |
 | Parameters :
 |   Item: the item to add. A pointer item is stored as it
 |   is; the memory it points to is not copied.
 | Returns    : the index of the item
 | Call method: static
 | Visibility : public
 | Description:
 |   Appends the item to the end of the list and returns its
 |   index.
 | Error Conditions: 
 |   Running out of memory raises an exception.
 | Created: <!DATE> by Tarvick Version <!VERSION>
 +------------------------------------------------------------}
Function <!LISTCLASSNAME>.Add(Const Item: <!DATATYPE>): Integer;
  Begin
    Result := Count;
    Insert( Result, Item );
  End; { <!LISTCLASSNAME>.Add }

{+------------------------------------------------------------
 | Procedure <!LISTCLASSNAME>.Insert
 |
 | Parameters :
 |   Index: index before which the item is inserted. An
 |          Index >= Count appends the item.
 |   Item : the item to insert
 | Call method: static
 | Visibility : public
 | Description:
 |   Inserts the item into the list. With the use pointers
 |   option, memory for the item is allocated on the heap, the
 |   item is copied into it and the pointer is stored in the
 |   list. Otherwise the item itself is stored in the bytes of
 |   its pointer slot.
 | Error Conditions: 
 |   Running out of memory raises an exception and leaves the
 |   list as it was. A negative Index raises EListError.
 | Created: <!DATE> by Tarvick Version <!VERSION>
 +------------------------------------------------------------}
Procedure <!LISTCLASSNAME>.Insert(Index: Integer; Const Item: <!DATATYPE>);
  Begin
    If Index > Count Then
      Index := Count;
    Storage.Insert( Index, Nil );
    Try
      Put( Index, Item );
    Except
      Storage.Delete( Index );
      raise;
    End;
  End; { <!LISTCLASSNAME>.Insert }

{+------------------------------------------------------------
 | Procedure <!LISTCLASSNAME>.Clear
 |
 | Parameters : none
 | Call method: virtual, overriden
 | Visibility : public
 | Description:
 |   Clears the list. The memory of the items is released
 |   where that is needed, starting with the item at the
 |   last index.
 | Error Conditions: none
 | Created: <!DATE> by Tarvick Version <!VERSION>
 +------------------------------------------------------------}
Procedure <!LISTCLASSNAME>.Clear; 
  Var
    i: Integer;
  Begin
    For i := LastIndex Downto 0 Do
      FreeItem( i );
    inherited Clear;
  End; { <!LISTCLASSNAME>.Clear }

{+------------------------------------------------------------
 | Procedure <!LISTCLASSNAME>.FreeItem
 |
 | Parameters : index of item to free
 | Call method: static
 | Visibility : private
 | Description:
 |   Releases the item at the index: frees an owned object,
 |   disposes of a heap copy, or releases the reference of a
 |   managed item held in the slot. The slot itself is left as
 |   it is.
 | Error Conditions: 
 |   An invalid index raises EListError.
 | Created: <!DATE> by Tarvick Version <!VERSION>
 +------------------------------------------------------------}
Procedure <!LISTCLASSNAME>.FreeItem( index: Integer );
  Var
    Slot: Pointer;
  Begin
    Slot := Storage.Items[ index ];
    {$IFDEF TVK_USEPOINTERS}
    If Assigned( Slot ) Then
      Dispose( <!DATATYPE>_Ptr( Slot ) );
    {$ELSE}
      {$IFDEF TVK_OWNSOBJECTS}
      <!DATATYPE>_Ptr( @Slot )^.Free;
      {$ELSE}
      <!DATATYPE>_Ptr( @Slot )^ := NoItem;
      {$ENDIF}
    {$ENDIF}
  End; { <!LISTCLASSNAME>.FreeItem }

{+------------------------------------------------------------
 | Procedure <!LISTCLASSNAME>.Delete
 |
 | Parameters :
 |   Index: index of item to delete.
 | Call method: virtual, overridden
 | Visibility : public
 | Description:
 |   Deletes the item at the index from the list. The memory
 |   of the item is released where that is needed.
 | Error Conditions: 
 |   An invalid index raises EListError.
 | Created: <!DATE> by Tarvick Version <!VERSION>
 +------------------------------------------------------------}
Procedure <!LISTCLASSNAME>.Delete(Index: Integer); 
  Begin
    FreeItem( Index );
    inherited Delete( Index );
  End; { <!LISTCLASSNAME>.Delete }

{+------------------------------------------------------------
 | Function  <!LISTCLASSNAME>.Detach
 |
 | Parameters : index of item to remove from the list
 | Returns    : the removed item
 | Call method: static
 | Visibility : public
 | Description:
 |   Returns the item at the index and then deletes its entry
 |   from the list. Objects are not released: the list hands
 |   the ownership of the item over to the caller.
 | Error Conditions: 
 |   An invalid index raises EListError.
 | Created: <!DATE> by Tarvick Version <!VERSION>
 +------------------------------------------------------------}
Function  <!LISTCLASSNAME>.Detach(Index: Integer): <!DATATYPE>; 
  Begin
    Result := Items[ Index ];
    {$IFDEF TVK_OWNSOBJECTS}
    inherited Delete( Index );
    {$ELSE}
    Delete( Index );
    {$ENDIF}
  End; { <!LISTCLASSNAME>.Detach }

{+------------------------------------------------------------
 | Procedure <!LISTCLASSNAME>.Put
 |
 | Property   : Items ( write )
 | Call method: static
 | Visibility : private
 | Description:
 |   Stores the given item in the slot at the index, then
 |   releases the item that was there. With the use pointers
 |   option, memory for the item is allocated on the heap, the
 |   item is copied into it and the pointer is stored.
 |   Otherwise the item itself is stored in the bytes of the
 |   slot. An owned object written over itself stays, unfreed.
 | Error Conditions: 
 |   An invalid index raises EListError and changes nothing.
 | Created: <!DATE> by Tarvick Version <!VERSION>
 +------------------------------------------------------------}
Procedure <!LISTCLASSNAME>.Put( index: Integer; Const Item: <!DATATYPE> );
  Var
    Old: Pointer;
  {$IFDEF TVK_USEPOINTERS}
    pTemp: <!DATATYPE>_Ptr;
  {$ELSE}
    Slot: Pointer;
  {$ENDIF}
  Begin
    Old := Storage.Items[ index ];
    {$IFDEF TVK_USEPOINTERS}
    New( pTemp );
    Try
      pTemp^ := Item;
    Except
      Dispose( pTemp );
      raise;
    End;
    Storage.Items[ index ] := pTemp;
    If Assigned( Old ) Then
      Dispose( <!DATATYPE>_Ptr( Old ) );
    {$ELSE}
    Slot := Nil;
    <!DATATYPE>_Ptr( @Slot )^ := Item;
      {$IFDEF TVK_OWNSOBJECTS}
    If Slot = Old Then
      Exit;
      {$ENDIF}
    Storage.Items[ index ] := Slot;
      {$IFDEF TVK_OWNSOBJECTS}
    <!DATATYPE>_Ptr( @Old )^.Free;
      {$ELSE}
    <!DATATYPE>_Ptr( @Old )^ := NoItem;
      {$ENDIF}
    {$ENDIF}
  End; { <!LISTCLASSNAME>.Put }

{+------------------------------------------------------------
 | Function  <!LISTCLASSNAME>.Get
 |
 | Property   : Items ( read )
 | Call method: static
 | Visibility : private
 | Description:
 |   Returns the item at the index. If the items are held on
 |   the heap, a copy of the item is returned; a managed item
 |   held in the slot is returned with a reference of its own.
 | Error Conditions: 
 |   An invalid index raises EListError.
 | Created: <!DATE> by Tarvick Version <!VERSION>
 +------------------------------------------------------------}
Function  <!LISTCLASSNAME>.Get( index: Integer ): <!DATATYPE>;
  {$IFNDEF TVK_USEPOINTERS}
  Var
    Slot: Pointer;
  {$ENDIF}
  Begin
    {$IFDEF TVK_USEPOINTERS}
    Result := <!DATATYPE>_Ptr( Storage.Items[ index ] )^
    {$ELSE}
    Slot := Storage.Items[ index ];
    Result := <!DATATYPE>_Ptr( @Slot )^;
    {$ENDIF}
  End; { <!LISTCLASSNAME>.Get }

{+------------------------------------------------------------
 | Function <!LISTCLASSNAME>.LinearSearch
 |
 | Parameters :
 |   Item: item to search for
 |   Compare: compare method to use
 | Returns    : the index of the item, or -1, if the item is not
 |              found.
 | Call method: static
 | Visibility : public
 | Description:
 |   Searches the list from the front and stops at the first
 |   item that matches.
 | Error Conditions: none
 | Created: <!DATE> by Tarvick Version <!VERSION>
 +------------------------------------------------------------}
Function <!LISTCLASSNAME>.LinearSearch( Const Item: <!DATATYPE>; 
                       Compare: <!DATATYPE>SortCompare): Integer;
  Var
    i: Integer;
  Begin
    Assert( Assigned( Compare ) );
    Result := -1;
    For i := 0 To LastIndex Do Begin
      If Compare( Item, Items[ i ] ) = 0 Then Begin
        Result := i;
        Break;
      End; { If }
    End; { For }
  End; { <!LISTCLASSNAME>.LinearSearch }

{+------------------------------------------------------------
 | Function <!LISTCLASSNAME>.BinarySearch
 |
 | Parameters :
 |   Item: item to search for
 |   Compare: compare method to use
 | Returns    : the index of the item, or -1, if the item is not
 |              found.
 | Call method: static
 | Visibility : public
 | Description:
 |   Binary search that stops at the first match it meets.
 |   The list must be sorted, and the same compare function
 |   must be used for sorting and for searching. If the list
 |   holds duplicates, one of them is found, not necessarily
 |   the first. The implementation is not optimised for
 |   speed.
 | Error Conditions: none
 | Created: <!DATE> by Tarvick Version <!VERSION>
 +------------------------------------------------------------}
Function <!LISTCLASSNAME>.BinarySearch( Const Item: <!DATATYPE>; 
                       Compare: <!DATATYPE>SortCompare): Integer;
  Var
    first, last, pivot, res: Integer;
  Begin
    Assert( Assigned( Compare ) );
    Result := -1;
    If Count = 0 Then
      Exit;
    first := 0;
    last := LastIndex;
    Repeat
      pivot := ( first + last ) div 2;
      res := Compare( Item, Items[ pivot ] );
      If res = 0 Then Begin
        Result := pivot;
        Break;
      End { If }
      Else If res > 0 Then
        first := pivot + 1
      Else
        last := pivot - 1;
    Until last < first;
  End; { <!LISTCLASSNAME>.BinarySearch }

Procedure <!LISTCLASSNAME>.QuickSort(L, R: Integer; Compare: <!DATATYPE>SortCompare );
  Var
    I, J: Integer;
    P: <!DATATYPE>;
  Begin
    Repeat
      I := L;
      J := R;
      P := Items[ ( L + R ) shr 1 ];
      Repeat
        While Compare( Items[ I ], P ) < 0 Do
          Inc( I );
        While Compare( Items[ J ], P ) > 0 Do
          Dec( J );
        If I <= J Then Begin
          Exchange( I, J );
          Inc( I );
          Dec( J );
        End;
      Until I > J;
      If L < J Then
        QuickSort( L, J, Compare );
      L := I;
    Until I >= R;
  End; { <!LISTCLASSNAME>.QuickSort }

{+------------------------------------------------------------
 | Procedure <!LISTCLASSNAME>.Sort
 |
 | Parameters : function to use to compare items
 | Call method: static
 | Visibility : public
 | Description:
 |   Performs a quicksort on the list, adapted from the sort
 |   method of the class library's TList. The sort is not
 |   stable: items that compare equal may change places.
 | Error Conditions: none
 | Created: <!DATE> by Tarvick Version <!VERSION>
 +------------------------------------------------------------}
Procedure <!LISTCLASSNAME>.Sort(Compare: <!DATATYPE>SortCompare);
  Begin
    Assert( Assigned( Compare ) );
    If Count > 1 Then
      QuickSort( 0, LastIndex, Compare );
  End; { <!LISTCLASSNAME>.Sort }

{$IFDEF TVK_ENUMERATOR}
{+------------------------------------------------------------
 | Function <!LISTCLASSNAME>.GetEnumerator
 |
 | Returns    : a new enumerator over this list
 | Call method: static
 | Visibility : public
 | Description:
 |   For for ... in, which frees the enumerator: it yields
 |   Items[0] to Items[LastIndex] in that order.
 | Error Conditions: none
 | Created: <!DATE> by Tarvick Version <!VERSION>
 +------------------------------------------------------------}
Function <!LISTCLASSNAME>.GetEnumerator: <!LISTCLASSNAME>Enumerator;
  Begin
    Result := <!LISTCLASSNAME>Enumerator.Create( Self );
  End; { <!LISTCLASSNAME>.GetEnumerator }

Constructor <!LISTCLASSNAME>Enumerator.Create( AOwner: <!LISTCLASSNAME> );
  Begin
    inherited Create;
    FOwner := AOwner;
    FIndex := -1;
  End; { <!LISTCLASSNAME>Enumerator.Create }

Function <!LISTCLASSNAME>Enumerator.MoveNext: Boolean;
  Begin
    Result := FIndex < FOwner.LastIndex;
    If Result Then
      Inc( FIndex );
  End; { <!LISTCLASSNAME>Enumerator.MoveNext }

Function <!LISTCLASSNAME>Enumerator.GetCurrent: <!DATATYPE>;
  Begin
    Result := FOwner.Items[ FIndex ];
  End; { <!LISTCLASSNAME>Enumerator.GetCurrent }
{$ENDIF}

Initialization
  {$IFNDEF TVK_USEPOINTERS}
  { Global variables start as zeros already; saying so keeps the
    compiler from warning that NoItem is never assigned. }
  Initialize( NoItem );
  {$ENDIF}
End { <!UNITNAME> }.
 
