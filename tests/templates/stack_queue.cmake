# The stack and queue templates: their units for four item types, side by side with Free
# Pascal's TStack<T> and TQueue<T>.
tarvick_add_container_test(NAME stack MANIFEST stack.ini PROGRAM pascal/StackPeerTest.pas)
tarvick_add_container_test(NAME queue MANIFEST queue.ini PROGRAM pascal/QueuePeerTest.pas)

# The options that a stack or a queue cannot honour stop the unit's compilation with a message.
tarvick_add_refusal_test(CONTAINER stack CLASS_MACRO STACKCLASSNAME OPTION --use-pointers
  EXPECTED "This stack holds items of every size in place: generate it without the use pointers option")
tarvick_add_refusal_test(CONTAINER stack CLASS_MACRO STACKCLASSNAME OPTION --compare-proc
  EXPECTED "A stack neither sorts nor searches: generate it without the compare proc option")
tarvick_add_refusal_test(CONTAINER queue CLASS_MACRO QUEUECLASSNAME OPTION --use-pointers
  EXPECTED "This queue holds items of every size in place: generate it without the use pointers option")
tarvick_add_refusal_test(CONTAINER queue CLASS_MACRO QUEUECLASSNAME OPTION --compare-proc
  EXPECTED "A queue neither sorts nor searches: generate it without the compare proc option")

# The benchmark programs (bench/containers.sh) keep compiling and running: a tiny run, whose
# times are not checked.
add_test(NAME Containers.bench_smoke
         COMMAND ${PROJECT_SOURCE_DIR}/bench/containers.sh -n 2000 $<TARGET_FILE:tarvick-cli>)
set_tests_properties(Containers.bench_smoke PROPERTIES ENVIRONMENT "LC_ALL=C;TZ=UTC;FPC=${TARVICK_FPC}" LABELS containers)
