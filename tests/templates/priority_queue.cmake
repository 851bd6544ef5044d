# The priority queue template: its units for four item types, side by side with a TList<T> that
# the test keeps sorted, and what it refuses.
include_guard(GLOBAL)
tarvick_add_container_test(NAME priority_queue MANIFEST priority_queue.ini PROGRAM pascal/PriorityQueuePeerTest.pas)

# What a priority queue cannot honour stops the unit's compilation with a message: the
# use-pointers option, and an ORDER other than smallest or largest (a later -D replaces the
# first).
set(priority_queue_macros DATATYPE=Integer "COMPARE=Ord(A > B) - Ord(A < B)" ORDER=smallest)
tarvick_add_refusal_test(CONTAINER priority_queue CLASS_MACRO PQCLASSNAME OPTION --use-pointers
  EXPECTED "This priority queue holds items of every size in place: generate it without the use pointers option"
  MACROS ${priority_queue_macros})
tarvick_add_refusal_test(CONTAINER priority_queue CLASS_MACRO PQCLASSNAME OPTION -DORDER=middle NAME unknown_order
  EXPECTED "ORDER must be smallest or largest"
  MACROS ${priority_queue_macros})
