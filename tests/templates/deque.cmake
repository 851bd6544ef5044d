# The deque template: its units for four item types, side by side with Free Pascal's TList<T>,
# and the options it cannot honour.
include_guard(GLOBAL)
tarvick_add_container_test(NAME deque MANIFEST ${CMAKE_CURRENT_LIST_DIR}/deque.ini
                           PROGRAM ${CMAKE_CURRENT_LIST_DIR}/pascal/DequePeerTest.pas)

# The options that a deque cannot honour stop the unit's compilation with a message.
# Option, message.
set(refusals
  "--use-pointers|This deque holds items of every size in place: generate it without the use pointers option"
  "--compare-proc|A deque neither sorts nor searches: generate it without the compare proc option")
foreach(refusal IN LISTS refusals)
  string(REPLACE "|" ";" fields "${refusal}")
  list(GET fields 0 option)
  list(GET fields 1 expected)
  string(REGEX REPLACE "^--" "" option_name "${option}")
  foreach(mode delphi delphiunicode objfpc)
    set(name Containers.deque.refuses_${option_name}.${mode})
    add_test(NAME ${name}
      COMMAND ${CMAKE_COMMAND}
        -DCLI=$<TARGET_FILE:tarvick-cli> -DFPC=${TARVICK_FPC} -DMODE=${mode}
        -DTEMPLATE=${PROJECT_SOURCE_DIR}/templates/deque.tpl -DCLASS_MACRO=DEQUECLASSNAME
        -DOPTION=${option} "-DEXPECTED=${expected}"
        -DWORK_DIR=${CMAKE_CURRENT_BINARY_DIR}/deque.refuses_${option_name}.${mode}
        -P ${CMAKE_CURRENT_LIST_DIR}/refused_option.cmake)
    set_tests_properties(${name} PROPERTIES ENVIRONMENT "LC_ALL=C;TZ=UTC" LABELS containers)
  endforeach()
endforeach()
