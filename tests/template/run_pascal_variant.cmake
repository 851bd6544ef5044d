# Generates one unit from the default template and checks it in one cell of the Free Pascal
# matrix (tests/support/fpc_cell.cmake reads MODE, TARGET_CPU and SWITCHES): the unit compiles
# without a warning, note or hint (with TVK_NOENUMERATOR too when NOENUMERATOR is set), then the
# test program, compiled with it, runs and passes its checks under heaptrc with no unfreed block.
# The test programs and their item types are written in Delphi mode: in the ObjFPC cells the unit
# is compiled in the cell's mode against them compiled in Delphi mode, and the program does not
# run. Compiler output (units, objects, executable) goes to WORK_DIR, never to the source tree.
include("${CMAKE_CURRENT_LIST_DIR}/../support/fpc_cell.cmake")
file(REMOVE_RECURSE "${WORK_DIR}")
file(MAKE_DIRECTORY "${WORK_DIR}/out" "${WORK_DIR}/unit")

execute_process(
  COMMAND "${GENERATOR}" "${WORK_DIR}/unit" "${UNIT}" "${DATATYPE}" "${CLASS}" "${USES}" "${OPTIONS}"
  RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "generating ${UNIT} (${OPTIONS}) failed: ${result}")
endif()
set(unit "${WORK_DIR}/unit/${UNIT}.pas")
set(dirs "${BASE_DIR}" "${SUPPORT_DIR}")
get_filename_component(program_name "${PROGRAM}" NAME_WE)
set(program "${PROGRAM}")

# {$B+}: copies of the unit, the base unit, the test program and its units, each with the switch
# in front.
if(SWITCHES STREQUAL "B")
  tarvick_cell_copy_with_b("${unit}" "${WORK_DIR}/b/unit/${UNIT}.pas")
  set(unit "${WORK_DIR}/b/unit/${UNIT}.pas")
  tarvick_cell_copy_dirs_with_b("${WORK_DIR}/b" dirs ${dirs})
  list(GET dirs 1 support_copy)
  set(program "${support_copy}/${program_name}.pas")
endif()
get_filename_component(unit_dir "${unit}" DIRECTORY)
set(flags ${CELL_FLAGS} "-Fu${unit_dir}")
foreach(dir IN LISTS dirs)
  list(APPEND flags "-Fu${dir}" "-Fi${dir}")
endforeach()
set(defines)
if(OPTIONS MATCHES "compare")
  set(defines -dCOMPARE_PROC)
endif()

# The units that the unit's uses clause names come first, into each folder of compiled units,
# as a program's units (their own messages are checked as a program's): in Delphi mode in the
# ObjFPC cells, where the unit is compiled and the program does not run.
set(runs ON)
set(support_flags ${flags})
if(MODE MATCHES "^objfpc")
  set(runs OFF)
  list(FILTER support_flags EXCLUDE REGEX "^-M|^-Sh$")
  list(PREPEND support_flags -Mdelphi)
endif()
list(GET dirs 1 support)
string(REGEX MATCHALL "[A-Za-z_][A-Za-z0-9_]*" used "${USES}")
set(outs "${WORK_DIR}/out")
if(NOENUMERATOR)
  # As Delphi 7 compiles it, without for ... in: compiled only.
  list(APPEND outs "${WORK_DIR}/noenumerator")
endif()
foreach(out IN LISTS outs)
  file(MAKE_DIRECTORY "${out}")
  set(variant)
  if(out MATCHES "noenumerator$")
    set(variant -dTVK_NOENUMERATOR)
  endif()
  foreach(name IN LISTS used)
    execute_process(COMMAND "${FPC}" ${support_flags} ${variant} -vwnh "-FU${out}" "${support}/${name}.pas"
                    RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
    if(NOT result EQUAL 0)
      tarvick_cell_first_problem("${output}" first)
      tarvick_cell_fail("fpc failed for ${name}: ${first}\n${output}")
    endif()
    tarvick_cell_check_messages("${output}" "${name}")
  endforeach()
  execute_process(COMMAND "${FPC}" ${flags} ${variant} -vwnh -Sewnh "-FU${out}" "${unit}"
                  RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
  if(NOT result EQUAL 0)
    tarvick_cell_first_problem("${output}" first)
    tarvick_cell_fail("fpc ${variant} failed for ${UNIT} (${OPTIONS}): ${first}\n${output}")
  endif()
endforeach()
if(NOT runs)
  tarvick_cell_passed()
  return()
endif()

execute_process(
  COMMAND "${FPC}" ${flags} ${defines} -vwnh "-FU${WORK_DIR}/out" "-FE${WORK_DIR}/out"
          "-o${WORK_DIR}/out/${program_name}" "${program}"
  RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(NOT result EQUAL 0)
  tarvick_cell_first_problem("${output}" first)
  tarvick_cell_fail("fpc failed for ${program_name} with ${UNIT} (${OPTIONS}): ${first}\n${output}")
endif()
tarvick_cell_check_messages("${output}" "${program_name}")

tarvick_cell_run_leak_free("${WORK_DIR}/out/${program_name}" "${program_name} for ${UNIT} (${OPTIONS})")
tarvick_cell_passed()
