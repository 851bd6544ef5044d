# The sorted map against Free Pascal's TAVLTreeMap<K, V>, and the option it cannot honour.
tarvick_add_container_test(NAME sorted_map MANIFEST sorted_map.ini PROGRAM pascal/SortedMapPeerTest.pas)

# --use-pointers stops the unit's compilation with a message.
tarvick_add_refusal_test(CONTAINER sorted_map CLASS_MACRO MAPCLASSNAME OPTION --use-pointers
  EXPECTED "The sorted map holds its entries in leaves of about 4 KB whatever their size: the use-pointers option makes no sense for it."
  MACROS KEYTYPE=Integer VALUETYPE=Integer "COMPARE=Ord(A > B) - Ord(A < B)")
