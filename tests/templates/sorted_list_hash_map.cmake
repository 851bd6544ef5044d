# The sorted list and the hash map, each against its Generics.Collections peer.
tarvick_add_container_test(NAME sorted_list MANIFEST sorted_list.ini PROGRAM pascal/SortedListPeerTest.pas)
tarvick_add_container_test(NAME hash_map MANIFEST hash_map.ini PROGRAM pascal/HashMapPeerTest.pas)

# The options that a hash map cannot honour stop the unit's compilation with a message.
set(hash_map_macros KEYTYPE=Integer VALUETYPE=Integer "HASH=Cardinal(A)" "EQUALS=A = B")
tarvick_add_refusal_test(CONTAINER hash_map CLASS_MACRO MAPCLASSNAME OPTION --use-pointers
  EXPECTED "The hash map holds its entries in an array whatever their size: the use-pointers option makes no sense for it."
  MACROS ${hash_map_macros})
tarvick_add_refusal_test(CONTAINER hash_map CLASS_MACRO MAPCLASSNAME OPTION --compare-proc
  EXPECTED "The hash map compares keys with the EQUALS expression: the compare-proc option makes no sense for it."
  MACROS ${hash_map_macros})
