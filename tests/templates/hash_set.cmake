# Included once, however many times CMakeLists.txt names it.
include_guard(GLOBAL)

# The hash set against Generics.Collections' THashSet<T>.
tarvick_add_container_test(NAME hash_set MANIFEST hash_set.ini PROGRAM pascal/HashSetPeerTest.pas)

# The options that a hash set cannot honour stop the unit's compilation with a message.
set(hash_set_macros DATATYPE=Integer "HASH=Cardinal(A)" "EQUALS=A = B")
tarvick_add_refusal_test(CONTAINER hash_set CLASS_MACRO SETCLASSNAME OPTION --owns-objects
  EXPECTED "UnionWith puts the same objects in two hash sets, and neither could free them: the owns-objects option makes no sense for a hash set (free the objects yourself)."
  MACROS ${hash_set_macros})
tarvick_add_refusal_test(CONTAINER hash_set CLASS_MACRO SETCLASSNAME OPTION --use-pointers
  EXPECTED "The hash set holds its items in an array whatever their size: the use-pointers option makes no sense for it."
  MACROS ${hash_set_macros})
tarvick_add_refusal_test(CONTAINER hash_set CLASS_MACRO SETCLASSNAME OPTION --compare-proc
  EXPECTED "The hash set compares items with the EQUALS expression: the compare-proc option makes no sense for it."
  MACROS ${hash_set_macros})
