# Included once, however many times CMakeLists.txt names it.
include_guard(GLOBAL)

# The hash set against Generics.Collections' THashSet<T>.
tarvick_add_container_test(NAME hash_set MANIFEST hash_set.ini PROGRAM pascal/HashSetPeerTest.pas)

# The options that a hash set cannot honour stop the unit's compilation with a message.
# Option, message.
set(hash_set_refusals
  "--owns-objects|UnionWith puts the same objects in two hash sets, and neither could free them: the owns-objects option makes no sense for a hash set (free the objects yourself)."
  "--use-pointers|The hash set holds its items in an array whatever their size: the use-pointers option makes no sense for it."
  "--compare-proc|The hash set compares items with the EQUALS expression: the compare-proc option makes no sense for it.")
foreach(refusal IN LISTS hash_set_refusals)
  string(REPLACE "|" ";" fields "${refusal}")
  list(GET fields 0 option)
  list(GET fields 1 expected)
  string(REGEX REPLACE "^--" "" option_name "${option}")
  foreach(mode delphi delphiunicode objfpc)
    set(name Containers.hash_set.refuses_${option_name}.${mode})
    add_test(NAME ${name}
      COMMAND ${CMAKE_COMMAND}
        -DCLI=$<TARGET_FILE:tarvick-cli> -DFPC=${TARVICK_FPC} -DMODE=${mode}
        -DTEMPLATE=${PROJECT_SOURCE_DIR}/templates/hash_set.tpl -DCLASS_MACRO=SETCLASSNAME
        "-DOPTION=${option}" "-DEXPECTED=${expected}" "-DMACROS=DATATYPE=Integer|HASH=Cardinal(A)|EQUALS=A = B"
        -DWORK_DIR=${CMAKE_CURRENT_BINARY_DIR}/hash_set.refuses_${option_name}.${mode}
        -P ${CMAKE_CURRENT_SOURCE_DIR}/refused_option.cmake)
    set_tests_properties(${name} PROPERTIES ENVIRONMENT "LC_ALL=C;TZ=UTC" LABELS containers)
  endforeach()
endforeach()
