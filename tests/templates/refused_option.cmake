# Generates a unit from TEMPLATE (class macro CLASS_MACRO) with tarvick-cli, without and then
# with OPTION (a tarvick-cli flag such as --use-pointers), and compiles both in one cell of the
# Free Pascal matrix (tests/support/fpc_cell.cmake reads MODE, TARGET and SWITCHES): the first
# must compile without a warning, note or hint, the second must stop with the compile-time error
# EXPECTED ({$MESSAGE ERROR}), so that an option the container cannot honour is refused rather
# than silently ignored.
include("${CMAKE_CURRENT_LIST_DIR}/../support/fpc_cell.cmake")
file(REMOVE_RECURSE "${WORK_DIR}")
file(MAKE_DIRECTORY "${WORK_DIR}")

# MACROS, when given, holds the macros besides UNITNAME, USESCLAUSE and the class macro, as
# NAME=VALUE pairs separated by "|"; without it DATATYPE is Integer.
set(macro_args -D DATATYPE=Integer)
if(DEFINED MACROS)
  set(macro_args)
  string(REPLACE "|" ";" macro_list "${MACROS}")
  foreach(macro IN LISTS macro_list)
    list(APPEND macro_args -D "${macro}")
  endforeach()
endif()
function(generate_and_compile folder option result_var output_var)
  file(MAKE_DIRECTORY "${WORK_DIR}/${folder}")
  execute_process(
    COMMAND "${CLI}" -D UNITNAME=Refused -D USESCLAUSE= -D ${CLASS_MACRO}=TRefused ${macro_args}
            --allow-undefined ${option} -o "${WORK_DIR}/${folder}" "${TEMPLATE}"
    RESULT_VARIABLE result
    OUTPUT_VARIABLE output
    ERROR_VARIABLE output)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "tarvick-cli ${option} failed: ${output}")
  endif()
  execute_process(
    COMMAND "${FPC}" ${CELL_FLAGS} -vwnh -Sewnh "-FU${WORK_DIR}/${folder}" "${WORK_DIR}/${folder}/Refused.pas"
    RESULT_VARIABLE result
    OUTPUT_VARIABLE output
    ERROR_VARIABLE output)
  set(${result_var} ${result} PARENT_SCOPE)
  set(${output_var} "${output}" PARENT_SCOPE)
endfunction()

generate_and_compile(plain "" result output)
if(NOT result EQUAL 0)
  tarvick_cell_fail("the unit without ${OPTION} does not compile:\n${output}")
endif()

generate_and_compile(refused "${OPTION}" result output)
if(result EQUAL 0)
  tarvick_cell_fail("the unit with ${OPTION} compiles; it should refuse the option")
endif()
string(FIND "${output}" "Error: User defined: ${EXPECTED}" found)
if(found EQUAL -1)
  tarvick_cell_fail("the unit with ${OPTION} fails without the message \"${EXPECTED}\":\n${output}")
endif()
tarvick_cell_passed()
