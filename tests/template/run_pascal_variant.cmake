# Generates one unit from the default template, compiles a test program with it under
# fpc -Mdelphi -Sa (assertions on) and runs the program. Every step's failure fails the test.
# Compiler output (units, objects, executable) goes to WORK_DIR, never to the source tree.
file(REMOVE_RECURSE "${WORK_DIR}")
file(MAKE_DIRECTORY "${WORK_DIR}")

execute_process(
  COMMAND "${GENERATOR}" "${WORK_DIR}" "${UNIT}" "${DATATYPE}" "${CLASS}" "${USES}" "${OPTIONS}"
  RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "generating ${UNIT} (${OPTIONS}) failed: ${result}")
endif()

set(defines)
if(OPTIONS MATCHES "compare")
  set(defines -dCOMPARE_PROC)
endif()
get_filename_component(program_name "${PROGRAM}" NAME_WE)
execute_process(
  COMMAND "${FPC}" -Mdelphi -Sa ${defines} "-Fu${WORK_DIR}" "-Fu${BASE_DIR}" "-Fu${SUPPORT_DIR}"
          "-FU${WORK_DIR}" "-FE${WORK_DIR}" "-o${WORK_DIR}/${program_name}" "${PROGRAM}"
  RESULT_VARIABLE result
  OUTPUT_VARIABLE output
  ERROR_VARIABLE output)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "fpc failed for ${UNIT} (${OPTIONS}):\n${output}")
endif()

execute_process(COMMAND "${WORK_DIR}/${program_name}" RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "${program_name} failed for ${UNIT} (${OPTIONS}): exit code ${result}")
endif()
