{+------------------------------------------------------------
 | Unit <!UNITNAME>
 |
 | Version: 1.0  Created: <!DATE>
 |               Last Modified: <!DATE>
 | Author : Tarvick Version <!VERSION>
 | Project: General utilities
 | Description:
 |   
 +------------------------------------------------------------}
Unit <!UNITNAME>;
Interface

Uses Classes, AbstractTypedList <!USESCLAUSE>;

<!DEFINES>
Type
  <!DATATYPE>SortCompare = Function( Const item1, item2: <!DATATYPE> ): Integer;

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

    Property Items[Index: Integer]: <!DATATYPE> read Get write Put; default;
  End;

{$IFDEF TVK_USECOMPAREPROC} 
Function <!DATATYPE>Compare( Const item1, item2: <!DATATYPE> ): Integer;
{$ENDIF} 

Implementation

{$IFDEF TVK_USEPOINTERS} 
Type
    <!DATATYPE>_Ptr = ^<!DATATYPE>;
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
 |   cleared first. The copy is deep unless the items are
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
    If Assigned( source ) Then Begin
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
 |   Inserts the item into the list. If the item type is
 |   larger than 4 bytes, memory for the item is allocated
 |   on the heap, the item is copied into it and the pointer
 |   is stored in the list. Otherwise the item itself is
 |   stored, typecast to a pointer.
 | Error Conditions: 
 |   Running out of memory raises an exception.
 | Created: <!DATE> by Tarvick Version <!VERSION>
 +------------------------------------------------------------}
Procedure <!LISTCLASSNAME>.Insert(Index: Integer; Const Item: <!DATATYPE>);
  Begin
    If Index > Count Then
      Index := Count;
    Storage.Insert( Index, Nil );
    Put( Index, Item );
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
  {$IFDEF TVK_OWNSOBJECTS} {$DEFINE TVK_MUSTFREE} {$ENDIF}
  {$IFDEF TVK_USEPOINTERS} {$DEFINE TVK_MUSTFREE} {$ENDIF}
  {$IFDEF TVK_MUSTFREE}
  Var
    i: Integer;
  {$ENDIF}
  Begin
    {$IFDEF TVK_MUSTFREE}
    For i := LastIndex Downto 0 Do
      FreeItem( i );
    {$UNDEF TVK_MUSTFREE }
    {$ENDIF}
    inherited Clear;
  End; { <!LISTCLASSNAME>.Clear }

{+------------------------------------------------------------
 | Procedure <!LISTCLASSNAME>.FreeItem
 |
 | Parameters : index of item to free
 | Call method: static
 | Visibility : private
 | Description:
 |   Releases the memory of the item at the index, where that
 |   is needed. The slot itself is left as it is.
 | Error Conditions: 
 |   An invalid index raises EListError.
 | Created: <!DATE> by Tarvick Version <!VERSION>
 +------------------------------------------------------------}
Procedure <!LISTCLASSNAME>.FreeItem( index: Integer );
  {$IFDEF TVK_USEPOINTERS}
  Var
    pitem: <!DATATYPE>_Ptr;
  {$ENDIF}
  Begin
    {$IFDEF TVK_OWNSOBJECTS}
    Items[ index ].Free;
    {$ELSE}
      {$IFDEF TVK_USEPOINTERS}
        pItem := <!DATATYPE>_Ptr( Storage[ Index ] );
        If Assigned( pItem ) Then
          Dispose( pItem );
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
    {$IFDEF TVK_USEPOINTERS}
    Delete( Index );
    {$ELSE}
    inherited Delete( Index );
    {$ENDIF}
  End; { <!LISTCLASSNAME>.Detach }

{+------------------------------------------------------------
 | Procedure <!LISTCLASSNAME>.Put
 |
 | Property   : Items ( write )
 | Call method: static
 | Visibility : private
 | Description:
 |   Releases the memory of the item at the index, where that
 |   is needed, and stores the given item in its slot. If the
 |   item type is larger than 4 bytes, memory for the item is
 |   allocated on the heap, the item is copied into it and the
 |   pointer is stored. Otherwise the item itself is stored,
 |   typecast to a pointer.
 | Error Conditions: 
 |   An invalid index raises EListError.
 | Created: <!DATE> by Tarvick Version <!VERSION>
 +------------------------------------------------------------}
Procedure <!LISTCLASSNAME>.Put( index: Integer; Const Item: <!DATATYPE> );
  {$IFDEF TVK_USEPOINTERS}
  Var
    pTemp: <!DATATYPE>_Ptr;
  {$ENDIF}
  Begin
    FreeItem( index );
    {$IFDEF TVK_USEPOINTERS}
    New( pTemp );
    Try
      pTemp^ := Item;
      Storage.Items[ index ] := pTemp;
    Except
      Dispose( pTemp );
      raise;
    End;
    {$ELSE}
    Storage.Items[ index ] := Pointer( Item );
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
 |   the heap, a copy of the item is returned.
 | Error Conditions: 
 |   An invalid index raises EListError.
 | Created: <!DATE> by Tarvick Version <!VERSION>
 +------------------------------------------------------------}
Function  <!LISTCLASSNAME>.Get( index: Integer ): <!DATATYPE>;
  Begin
    {$IFDEF TVK_USEPOINTERS}
    Result := <!DATATYPE>_Ptr( Storage.Items[ index ] )^
    {$ELSE}
    Result := <!DATATYPE>( Storage.Items[ index ] );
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

Initialization
End { <!UNITNAME> }.
 
