# The deque template: its units for four item types, side by side with Free Pascal's TList<T>,
# and the options it cannot honour.
include_guard(GLOBAL)
tarvick_add_container_test(NAME deque MANIFEST deque.ini PROGRAM pascal/DequePeerTest.pas)

# The options that a deque cannot honour stop the unit's compilation with a message.
tarvick_add_refusal_test(CONTAINER deque CLASS_MACRO DEQUECLASSNAME OPTION --use-pointers
  EXPECTED "This deque holds items of every size in place: generate it without the use pointers option")
tarvick_add_refusal_test(CONTAINER deque CLASS_MACRO DEQUECLASSNAME OPTION --compare-proc
  EXPECTED "A deque neither sorts nor searches: generate it without the compare proc option")
