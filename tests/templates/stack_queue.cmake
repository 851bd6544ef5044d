# The stack and queue templates: their units for four item types, side by side with Free
# Pascal's TStack<T> and TQueue<T> in both modes.
tarvick_add_container_test(NAME stack MANIFEST ${CMAKE_CURRENT_SOURCE_DIR}/stack.ini
                           PROGRAM ${CMAKE_CURRENT_SOURCE_DIR}/pascal/StackPeerTest.pas)
tarvick_add_container_test(NAME queue MANIFEST ${CMAKE_CURRENT_SOURCE_DIR}/queue.ini
                           PROGRAM ${CMAKE_CURRENT_SOURCE_DIR}/pascal/QueuePeerTest.pas)

# The options that a stack or a queue cannot honour stop the unit's compilation with a message.
# Container, class macro, option, message.
set(refusals
  "stack|STACKCLASSNAME|--use-pointers|This stack holds items of every size in place: generate it without the use pointers option"
  "stack|STACKCLASSNAME|--compare-proc|A stack neither sorts nor searches: generate it without the compare proc option"
  "queue|QUEUECLASSNAME|--use-pointers|This queue holds items of every size in place: generate it without the use pointers option"
  "queue|QUEUECLASSNAME|--compare-proc|A queue neither sorts nor searches: generate it without the compare proc option")
foreach(refusal IN LISTS refusals)
  string(REPLACE "|" ";" fields "${refusal}")
  list(GET fields 0 container)
  list(GET fields 1 class_macro)
  list(GET fields 2 option)
  list(GET fields 3 expected)
  string(REGEX REPLACE "^--" "" option_name "${option}")
  foreach(mode delphi objfpc)
    set(name Containers.${container}.refuses_${option_name}.${mode})
    add_test(NAME ${name}
      COMMAND ${CMAKE_COMMAND}
        -DCLI=$<TARGET_FILE:tarvick-cli> -DFPC=${TARVICK_FPC} -DMODE=${mode}
        -DTEMPLATE=${PROJECT_SOURCE_DIR}/templates/${container}.tpl -DCLASS_MACRO=${class_macro}
        -DOPTION=${option} "-DEXPECTED=${expected}"
        -DWORK_DIR=${CMAKE_CURRENT_BINARY_DIR}/${container}.refuses_${option_name}.${mode}
        -P ${CMAKE_CURRENT_SOURCE_DIR}/refused_option.cmake)
    set_tests_properties(${name} PROPERTIES ENVIRONMENT "LC_ALL=C;TZ=UTC" LABELS containers)
  endforeach()
endforeach()

# The benchmark programs (bench/containers.sh) keep compiling and running: a tiny run, whose
# times are not checked.
add_test(NAME Containers.bench_smoke
         COMMAND ${PROJECT_SOURCE_DIR}/bench/containers.sh -n 2000 $<TARGET_FILE:tarvick-cli>)
set_tests_properties(Containers.bench_smoke PROPERTIES ENVIRONMENT "LC_ALL=C;TZ=UTC;FPC=${TARVICK_FPC}" LABELS containers)
