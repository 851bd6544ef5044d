# Generates the units of MANIFEST with CLI, compiles each of them with FPC in mode MODE, range,
# overflow and stack checks on, warnings as errors, then compiles PROGRAM against them and runs it
# under heaptrc. The program links Free Pascal's Generics.Collections, whose own source prints
# warnings: the program is compiled without -Sew, and only warnings of files other than the
# generics' are errors. Everything is written below WORK_DIR.
file(REMOVE_RECURSE "${WORK_DIR}")
file(MAKE_DIRECTORY "${WORK_DIR}/out")

# The manifest runs from a copy at its place in a copy of the checkout's templates/ tree.
file(RELATIVE_PATH manifest_path "${SOURCE_DIR}" "${MANIFEST}")
get_filename_component(manifest_dir "${manifest_path}" DIRECTORY)
set(tree "${WORK_DIR}/tree")
file(COPY "${MANIFEST}" DESTINATION "${tree}/${manifest_dir}")
file(COPY "${SOURCE_DIR}/templates" DESTINATION "${tree}")
get_filename_component(manifest_name "${MANIFEST}" NAME)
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
set(unit_dirs)
foreach(unit IN LISTS units)
  get_filename_component(dir "${unit}" DIRECTORY)
  list(APPEND unit_dirs "-Fu${dir}")
endforeach()
list(REMOVE_DUPLICATES unit_dirs)

set(flags -M${MODE} -Sa -Cr -Co -Ct -gh -gl -vw "-Fu${SUPPORT_DIR}" ${unit_dirs} "-FU${WORK_DIR}/out")
foreach(unit IN LISTS units)
  execute_process(COMMAND "${FPC}" ${flags} -Sew "${unit}"
                  RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "fpc -M${MODE} failed for ${unit}:\n${output}")
  endif()
endforeach()

get_filename_component(program_name "${PROGRAM}" NAME_WE)
get_filename_component(program_dir "${PROGRAM}" DIRECTORY)
set(executable "${WORK_DIR}/out/${program_name}")
execute_process(COMMAND "${FPC}" ${flags} "-Fu${program_dir}" "-FE${WORK_DIR}/out" "-o${executable}" "${PROGRAM}"
                RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "fpc -M${MODE} failed for ${PROGRAM}:\n${output}")
endif()
string(REGEX MATCHALL "[^\n]*Warning:[^\n]*" warnings "${output}")
list(FILTER warnings EXCLUDE REGEX "^generics\\.")
if(warnings)
  list(JOIN warnings "\n" warnings)
  message(FATAL_ERROR "fpc -M${MODE} warned for ${PROGRAM}:\n${warnings}")
endif()

# heaptrc writes its report into the file that HEAPTRC names.
set(heap_log "${WORK_DIR}/heaptrc.txt")
set(ENV{HEAPTRC} "log=${heap_log}")
execute_process(COMMAND "${executable}" WORKING_DIRECTORY "${WORK_DIR}"
                RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
message("${output}")
if(NOT result EQUAL 0)
  message(FATAL_ERROR "${program_name} (${MODE}) failed with exit code ${result}")
endif()
if(NOT EXISTS "${heap_log}")
  message(FATAL_ERROR "${program_name} (${MODE}) wrote no heaptrc report")
endif()
file(READ "${heap_log}" heap)
if(NOT heap MATCHES "(^|\n)0 unfreed memory blocks")
  message(FATAL_ERROR "${program_name} (${MODE}) leaked memory:\n${heap}")
endif()
