# The priority queue template: its units for four item types, side by side with a TList<T> that
# the test keeps sorted, and what it refuses.
include_guard(GLOBAL)
tarvick_add_container_test(NAME priority_queue MANIFEST ${CMAKE_CURRENT_LIST_DIR}/priority_queue.ini
                           PROGRAM ${CMAKE_CURRENT_LIST_DIR}/pascal/PriorityQueuePeerTest.pas)

# What a priority queue cannot honour stops the unit's compilation with a message: the
# use-pointers option, and an ORDER other than smallest or largest (a later -D replaces the
# first). Test name, tarvick-cli argument, message.
set(refusals
  "use-pointers|--use-pointers|This priority queue holds items of every size in place: generate it without the use pointers option"
  "unknown_order|-DORDER=middle|ORDER must be smallest or largest")
foreach(refusal IN LISTS refusals)
  string(REPLACE "|" ";" fields "${refusal}")
  list(GET fields 0 what)
  list(GET fields 1 option)
  list(GET fields 2 expected)
  foreach(mode delphi delphiunicode objfpc)
    set(name Containers.priority_queue.refuses_${what}.${mode})
    add_test(NAME ${name}
      COMMAND ${CMAKE_COMMAND}
        -DCLI=$<TARGET_FILE:tarvick-cli> -DFPC=${TARVICK_FPC} -DMODE=${mode}
        -DTEMPLATE=${PROJECT_SOURCE_DIR}/templates/priority_queue.tpl -DCLASS_MACRO=PQCLASSNAME
        "-DOPTION=${option}" "-DEXPECTED=${expected}"
        "-DMACROS=DATATYPE=Integer|COMPARE=Ord(A > B) - Ord(A < B)|ORDER=smallest"
        -DWORK_DIR=${CMAKE_CURRENT_BINARY_DIR}/priority_queue.refuses_${what}.${mode}
        -P ${CMAKE_CURRENT_LIST_DIR}/refused_option.cmake)
    set_tests_properties(${name} PROPERTIES ENVIRONMENT "LC_ALL=C;TZ=UTC" LABELS containers)
  endforeach()
endforeach()
