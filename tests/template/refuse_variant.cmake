# Generates one unit from the default template and compiles it alone in one cell of the Free
# Pascal matrix (tests/support/fpc_cell.cmake): the compile must fail with a message that holds
# EXPECTED (the unit's own $MESSAGE ERROR). A compile that succeeds, or fails for another reason,
# fails the test.
include(${CMAKE_CURRENT_LIST_DIR}/../support/fpc_cell.cmake)
file(REMOVE_RECURSE "${WORK_DIR}")
file(MAKE_DIRECTORY "${WORK_DIR}")

execute_process(
  COMMAND "${GENERATOR}" "${WORK_DIR}" "${UNIT}" "${DATATYPE}" "${CLASS}" "${USES}" "${OPTIONS}"
  RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "generating ${UNIT} (${OPTIONS}) failed: ${result}")
endif()

execute_process(
  COMMAND "${FPC}" ${CELL_FLAGS} "-Fu${BASE_DIR}" "-Fu${SUPPORT_DIR}" "-FU${WORK_DIR}" "${WORK_DIR}/${UNIT}.pas"
  RESULT_VARIABLE result
  OUTPUT_VARIABLE output
  ERROR_VARIABLE output)
if(result EQUAL 0)
  message(FATAL_ERROR "${UNIT} of ${DATATYPE} (${OPTIONS}) compiled in ${CELL}; it must refuse:\n${output}")
endif()
string(FIND "${output}" "Error: User defined: ${EXPECTED}" at)
if(at EQUAL -1)
  message(FATAL_ERROR "${UNIT} of ${DATATYPE} (${OPTIONS}) failed without the message \"${EXPECTED}\":\n${output}")
endif()
