# The sorted list and the hash map, each against its Generics.Collections peer.
tarvick_add_container_test(NAME sorted_list MANIFEST sorted_list.ini PROGRAM pascal/SortedListPeerTest.pas)
tarvick_add_container_test(NAME hash_map MANIFEST hash_map.ini PROGRAM pascal/HashMapPeerTest.pas)

# The options that a hash map cannot honour stop the unit's compilation with a message.
# Container, class macro, option, message, the other macros.
set(refusals
  "hash_map|MAPCLASSNAME|--use-pointers|The hash map holds its entries in an array whatever their size: the use-pointers option makes no sense for it.|KEYTYPE=Integer|VALUETYPE=Integer|HASH=Cardinal(A)|EQUALS=A = B"
  "hash_map|MAPCLASSNAME|--compare-proc|The hash map compares keys with the EQUALS expression: the compare-proc option makes no sense for it.|KEYTYPE=Integer|VALUETYPE=Integer|HASH=Cardinal(A)|EQUALS=A = B")
foreach(refusal IN LISTS refusals)
  string(REPLACE "|" ";" fields "${refusal}")
  list(POP_FRONT fields container class_macro option expected)
  string(REPLACE ";" "|" macros "${fields}")
  string(REGEX REPLACE "^--" "" option_name "${option}")
  foreach(mode delphi objfpc)
    set(name Containers.${container}.refuses_${option_name}.${mode})
    add_test(NAME ${name}
      COMMAND ${CMAKE_COMMAND}
        -DCLI=$<TARGET_FILE:tarvick-cli> -DFPC=${TARVICK_FPC} -DMODE=${mode}
        -DTEMPLATE=${PROJECT_SOURCE_DIR}/templates/${container}.tpl -DCLASS_MACRO=${class_macro}
        "-DOPTION=${option}" "-DEXPECTED=${expected}" "-DMACROS=${macros}"
        -DWORK_DIR=${CMAKE_CURRENT_BINARY_DIR}/${container}.refuses_${option_name}.${mode}
        -P ${CMAKE_CURRENT_SOURCE_DIR}/refused_option.cmake)
    set_tests_properties(${name} PROPERTIES ENVIRONMENT "LC_ALL=C;TZ=UTC" LABELS containers)
  endforeach()
endforeach()
