# The sorted list and the hash map, each against its Generics.Collections peer.
tarvick_add_container_test(NAME sorted_list MANIFEST sorted_list.ini PROGRAM pascal/SortedListPeerTest.pas)
tarvick_add_container_test(NAME hash_map MANIFEST hash_map.ini PROGRAM pascal/HashMapPeerTest.pas)
