{+------------------------------------------------------------
 | Unit <!UNITNAME>
 +------------------------------------------------------------}
Unit <!UNITNAME>;
Interface

Uses Classes, AbstractTypedList <!USESCLAUSE>;

<!DEFINES>
Type
  <!DATATYPE>SortCompare = Function( Const item1, item2: <!DATATYPE> ): Integer;
  <!LISTCLASSNAME> = Class( TAbstractTypedList )
  End;
Implementation
Initialization
End { <!UNITNAME> }.
 
