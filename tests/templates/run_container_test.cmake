# One cell of a container's matrix (tests/support/fpc_cell.cmake reads MODE, TARGET, SWITCHES and
# the i386 compiler): generates the units of MANIFEST with CLI, compiles each of them with FPC,
# warnings, notes and hints as errors, then compiles PROGRAM against them and runs it under
# heaptrc, with COUNT as its first argument when given (the number of random operations). The
# program links Free Pascal's Generics.Collections, whose own source has warnings and hints: the
# program is compiled without -Sewnh, and only messages of files other than the generics' are
# errors. With NOENUMERATOR set, each unit is also compiled with TVK_NOENUMERATOR defined.
# Everything is written below WORK_DIR.
include("${CMAKE_CURRENT_LIST_DIR}/../support/fpc_cell.cmake")

file(REMOVE_RECURSE "${WORK_DIR}")
file(MAKE_DIRECTORY "${WORK_DIR}/out")

# The manifest runs from a copy at its place in a copy of the checkout's templates/ tree.
file(RELATIVE_PATH manifest_path "${SOURCE_DIR}" "${MANIFEST}")
get_filename_component(manifest_dir "${manifest_path}" DIRECTORY)
set(tree "${WORK_DIR}/tree")
file(COPY "${MANIFEST}" DESTINATION "${tree}/${manifest_dir}")
file(COPY "${SOURCE_DIR}/templates" DESTINATION "${tree}")
set(ENV{SOURCE_DATE_EPOCH} 0)
execute_process(COMMAND "${CLI}" --manifest "${tree}/${manifest_path}"
                RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "tarvick-cli --manifest ${manifest_path} failed (${result}):\n${output}")
endif()
file(GLOB_RECURSE units LIST_DIRECTORIES false "${tree}/*.pas")
if(NOT units)
  message(FATAL_ERROR "${manifest_path} generated no unit:\n${output}")
endif()

get_filename_component(program_name "${PROGRAM}" NAME_WE)
get_filename_component(program_dir "${PROGRAM}" DIRECTORY)
set(program "${PROGRAM}")
set(support_dirs "${SUPPORT_DIR}" "${program_dir}")
list(REMOVE_DUPLICATES support_dirs)

# {$B+}: the cell compiles copies of the units, the program and the units it shares with the
# other programs, each with the switch in front.
if(SWITCHES STREQUAL "B")
  set(copies "${WORK_DIR}/b")
  set(copied_units)
  foreach(unit IN LISTS units)
    file(RELATIVE_PATH path "${tree}" "${unit}")
    tarvick_cell_copy_with_b("${unit}" "${copies}/units/${path}")
    list(APPEND copied_units "${copies}/units/${path}")
  endforeach()
  set(units ${copied_units})
  tarvick_cell_copy_dirs_with_b("${copies}" support_dirs ${support_dirs})
  string(MD5 key "${program_dir}")
  set(program "${copies}/${key}/${program_name}.pas")
endif()

set(unit_dirs)
foreach(unit IN LISTS units)
  get_filename_component(dir "${unit}" DIRECTORY)
  list(APPEND unit_dirs "-Fu${dir}")
endforeach()
foreach(dir IN LISTS support_dirs)
  list(APPEND unit_dirs "-Fu${dir}" "-Fi${dir}")
endforeach()
list(REMOVE_DUPLICATES unit_dirs)

set(flags ${CELL_FLAGS} ${unit_dirs})
foreach(unit IN LISTS units)
  get_filename_component(unit_name "${unit}" NAME)
  execute_process(COMMAND "${FPC}" ${flags} -vwnh -Sewnh "-FU${WORK_DIR}/out" "${unit}"
                  RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
  if(NOT result EQUAL 0)
    tarvick_cell_first_problem("${output}" first)
    tarvick_cell_fail("fpc failed for ${unit_name}: ${first}\n${output}")
  endif()
  if(NOENUMERATOR)
    # As Delphi 7 compiles it, without for ... in: compiled only.
    file(MAKE_DIRECTORY "${WORK_DIR}/noenumerator")
    execute_process(COMMAND "${FPC}" ${flags} -vwnh -Sewnh -dTVK_NOENUMERATOR "-FU${WORK_DIR}/noenumerator" "${unit}"
                    RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
    if(NOT result EQUAL 0)
      tarvick_cell_first_problem("${output}" first)
      tarvick_cell_fail("fpc -dTVK_NOENUMERATOR failed for ${unit_name}: ${first}\n${output}")
    endif()
  endif()
endforeach()

set(executable "${WORK_DIR}/out/${program_name}")
execute_process(COMMAND "${FPC}" ${flags} -vwnh "-FU${WORK_DIR}/out" "-FE${WORK_DIR}/out" "-o${executable}" "${program}"
                RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(NOT result EQUAL 0)
  tarvick_cell_first_problem("${output}" first)
  tarvick_cell_fail("fpc failed for ${program_name}: ${first}\n${output}")
endif()
tarvick_cell_check_messages("${output}" "${program_name}")

tarvick_cell_run_leak_free("${executable}" "${program_name}" ${COUNT})
tarvick_cell_passed()
