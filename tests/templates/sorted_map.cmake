# The sorted map against Free Pascal's TAVLTreeMap<K, V>, and the option it cannot honour.
tarvick_add_container_test(NAME sorted_map MANIFEST sorted_map.ini PROGRAM pascal/SortedMapPeerTest.pas)

# --use-pointers stops the unit's compilation with a message. Option, message, the other macros.
set(refusals
  "--use-pointers|The sorted map holds its entries in leaves of about 4 KB whatever their size: the use-pointers option makes no sense for it.|KEYTYPE=Integer|VALUETYPE=Integer|COMPARE=Ord(A > B) - Ord(A < B)")
foreach(refusal IN LISTS refusals)
  string(REPLACE "|" ";" fields "${refusal}")
  list(POP_FRONT fields option expected)
  string(REPLACE ";" "|" macros "${fields}")
  string(REGEX REPLACE "^--" "" option_name "${option}")
  foreach(mode delphi objfpc)
    set(name Containers.sorted_map.refuses_${option_name}.${mode})
    add_test(NAME ${name}
      COMMAND ${CMAKE_COMMAND}
        -DCLI=$<TARGET_FILE:tarvick-cli> -DFPC=${TARVICK_FPC} -DMODE=${mode}
        -DTEMPLATE=${PROJECT_SOURCE_DIR}/templates/sorted_map.tpl -DCLASS_MACRO=MAPCLASSNAME
        "-DOPTION=${option}" "-DEXPECTED=${expected}" "-DMACROS=${macros}"
        -DWORK_DIR=${CMAKE_CURRENT_BINARY_DIR}/sorted_map.refuses_${option_name}.${mode}
        -P ${CMAKE_CURRENT_SOURCE_DIR}/refused_option.cmake)
    set_tests_properties(${name} PROPERTIES ENVIRONMENT "LC_ALL=C;TZ=UTC" LABELS containers)
  endforeach()
endforeach()
