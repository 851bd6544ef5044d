# What the cmake -P scripts that build Pascal in one cell of the Free Pascal matrix share
# (tests/support/FpcMatrix.cmake registers the cells). Read before including:
#   FPC       the fpc driver
#   MODE      delphi, delphiunicode, objfpc ({$H+}) or objfpc_shortstring (ObjFPC without {$H+})
#   TARGET_CPU x86_64 or i386 (i386-linux, the data model of Delphi's Win32 compiler)
#   SWITCHES  default, RQ (range and overflow checks) or B (complete Boolean evaluation)
#   PPC386, I386_UNITS   the i386 compiler and the folder of its RTL units; when either is
#             missing, an i386 cell skips and says why
#   PENDING   set (or TARVICK_CELL_PENDING in the environment) when the cell is known to fail
#             until a template or a test program is fixed: the reason
# and sets CELL_FLAGS, the fpc flags of the cell, and CELL, its name for messages.

cmake_policy(VERSION 3.25)

# A caller that names only the mode (as the refusal tests once did) gets the native default cell.
if(NOT DEFINED TARGET_CPU)
  set(TARGET_CPU x86_64)
endif()
if(NOT DEFINED SWITCHES)
  set(SWITCHES default)
endif()

set(CELL "${MODE}/${TARGET_CPU}/${SWITCHES}")
if(NOT DEFINED PENDING)
  set(PENDING "$ENV{TARVICK_CELL_PENDING}")
endif()

# Ends the cell as skipped (the test registers SKIP_REGULAR_EXPRESSION on this text).
function(tarvick_cell_skip)
  string(CONCAT why ${ARGN})
  message(FATAL_ERROR "Tarvick test skipped: ${why}")
endfunction()

# Ends the cell as failed; a pending cell is skipped with its reason and the failure instead,
# so that the list of pending cells (tests/support/FpcMatrix.cmake) shows in every run.
function(tarvick_cell_fail text)
  if(PENDING)
    tarvick_cell_skip("pending (${PENDING}); the cell ${CELL} fails:\n${text}")
  endif()
  message(FATAL_ERROR "${CELL}: ${text}")
endfunction()

# The first line of fpc OUTPUT that reports a problem in a source file other than Free Pascal's
# generics (an error first, else a warning, note or hint), for the headline of a failure.
function(tarvick_cell_first_problem output variable)
  string(REPLACE ";" "<semicolon>" output "${output}")
  string(REGEX MATCHALL "[^\n]*\\([0-9,]+\\) (Error|Fatal|Warning|Note|Hint):[^\n]*" lines "${output}")
  list(FILTER lines EXCLUDE REGEX "^generics\\.")
  list(FILTER lines EXCLUDE REGEX "Fatal: There were [0-9]+ errors")
  set(errors ${lines})
  list(FILTER errors INCLUDE REGEX "\\) (Error|Fatal):")
  set(first "")
  if(errors)
    list(GET errors 0 first)
  elseif(lines)
    list(GET lines 0 first)
  endif()
  string(REPLACE "<semicolon>" ";" first "${first}")
  set(${variable} "${first}" PARENT_SCOPE)
endfunction()

# Ends a cell that passed; a pending one fails, so that the list cannot go stale.
function(tarvick_cell_passed)
  if(PENDING)
    message(FATAL_ERROR "${CELL} passes now: take it off TARVICK_MATRIX_PENDING "
                        "(tests/support/FpcMatrix.cmake), which says \"${PENDING}\"")
  endif()
endfunction()

# The warnings, notes and hints in fpc OUTPUT that come from files other than Free Pascal's
# generics (whose source a program that specializes them compiles, with its own hints and
# notes); fails the cell with them, naming WHAT.
function(tarvick_cell_check_messages output what)
  # fpc's messages hold semicolons, which would split the list.
  string(REPLACE ";" "<semicolon>" output "${output}")
  string(REGEX MATCHALL "[^\n]*(Warning|Note|Hint):[^\n]*" messages "${output}")
  list(FILTER messages EXCLUDE REGEX "^generics\\.")
  list(FILTER messages EXCLUDE REGEX "^Hint: (Start|End) of reading config file")
  if(messages)
    list(GET messages 0 first)
    string(REPLACE "<semicolon>" ";" first "${first}")
    list(JOIN messages "\n" messages)
    string(REPLACE "<semicolon>" ";" messages "${messages}")
    tarvick_cell_fail("fpc warned for ${what}: ${first}\n${messages}")
  endif()
endfunction()

# Runs the program PROGRAM (with the arguments that follow) in WORK_DIR under heaptrc and fails
# the cell, naming WHAT, when it exits with other than 0 or leaves a block unfreed.
function(tarvick_cell_run_leak_free program what)
  # heaptrc writes its report into the file that HEAPTRC names.
  set(heap_log "${WORK_DIR}/heaptrc.txt")
  file(REMOVE "${heap_log}")
  set(ENV{HEAPTRC} "log=${heap_log}")
  execute_process(COMMAND "${program}" ${ARGN} WORKING_DIRECTORY "${WORK_DIR}"
                  RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
  message("${output}")
  if(NOT result EQUAL 0)
    tarvick_cell_fail("${what} failed with exit code ${result}:\n${output}")
  endif()
  if(NOT EXISTS "${heap_log}")
    tarvick_cell_fail("${what} wrote no heaptrc report")
  endif()
  file(READ "${heap_log}" heap)
  if(NOT heap MATCHES "(^|\n)0 unfreed memory blocks")
    tarvick_cell_fail("${what} leaked memory:\n${heap}")
  endif()
endfunction()

# Copies the Pascal source SOURCE to DESTINATION with {$B+} in front of its first line (line
# numbers stay as they are): fpc has no command-line switch for complete Boolean evaluation, and
# this is how a Delphi project's option reaches every unit.
function(tarvick_cell_copy_with_b source destination)
  get_filename_component(folder "${destination}" DIRECTORY)
  file(MAKE_DIRECTORY "${folder}")
  set(prefix "${folder}/.b_prefix")
  file(WRITE "${prefix}" "{$B+}")
  execute_process(COMMAND "${CMAKE_COMMAND}" -E cat "${prefix}" "${source}" OUTPUT_FILE "${destination}"
                  RESULT_VARIABLE result)
  file(REMOVE "${prefix}")
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "could not copy ${source} to ${destination}")
  endif()
endfunction()

# Copies the folders DIRS below ROOT for a {$B+} cell, each to a folder of its own: every .pas
# file with {$B+} in front, every .inc file as it is. Sets VARIABLE to the copies, in order.
function(tarvick_cell_copy_dirs_with_b root variable)
  set(copies)
  foreach(dir IN LISTS ARGN)
    string(MD5 key "${dir}")
    file(GLOB sources "${dir}/*.pas")
    foreach(source IN LISTS sources)
      get_filename_component(name "${source}" NAME)
      tarvick_cell_copy_with_b("${source}" "${root}/${key}/${name}")
    endforeach()
    file(GLOB includes "${dir}/*.inc")
    if(includes)
      file(COPY ${includes} DESTINATION "${root}/${key}")
    endif()
    list(APPEND copies "${root}/${key}")
  endforeach()
  set(${variable} ${copies} PARENT_SCOPE)
endfunction()

if(MODE STREQUAL "delphi")
  set(CELL_FLAGS -Mdelphi)
elseif(MODE STREQUAL "delphiunicode")
  set(CELL_FLAGS -Mdelphiunicode)
elseif(MODE STREQUAL "objfpc")
  set(CELL_FLAGS -Mobjfpc -Sh)
elseif(MODE STREQUAL "objfpc_shortstring")
  set(CELL_FLAGS -Mobjfpc)
else()
  message(FATAL_ERROR "unknown mode ${MODE}")
endif()

if(TARGET_CPU STREQUAL "i386")
  if(NOT PPC386 OR NOT EXISTS "${PPC386}")
    tarvick_cell_skip("no i386 compiler (ppc386): scripts/test.sh unpacks it (tarvick_fpc_i386_dir of "
                      "scripts/deps.sh) and exports TARVICK_PPC386_DIR, or configure with "
                      "-DTARVICK_PPC386_DIR=<folder of ppc386>")
  endif()
  if(NOT I386_UNITS OR NOT IS_DIRECTORY "${I386_UNITS}/rtl")
    tarvick_cell_skip("no i386 RTL units in '${I386_UNITS}': install fp-units-rtl-3.2.2:i386 "
                      "(tarvick_fpc_i386_dir of scripts/deps.sh does)")
  endif()
  # fpc -Pi386 runs the ppc386 that it finds first on PATH.
  get_filename_component(ppc386_dir "${PPC386}" DIRECTORY)
  set(ENV{PATH} "${ppc386_dir}:$ENV{PATH}")
  list(APPEND CELL_FLAGS -Pi386 "-Fu${I386_UNITS}/*")
elseif(TARGET_CPU STREQUAL "x86_64")
  list(APPEND CELL_FLAGS -Px86_64)
else()
  message(FATAL_ERROR "unknown target ${TARGET_CPU}")
endif()

# Assertions, stack checks, heaptrc and line information in every cell.
list(APPEND CELL_FLAGS -Sa -Ct -gh -gl)
if(SWITCHES STREQUAL "RQ")
  list(APPEND CELL_FLAGS -Cr -Co)
elseif(NOT SWITCHES STREQUAL "default" AND NOT SWITCHES STREQUAL "B")
  message(FATAL_ERROR "unknown switches ${SWITCHES}")
endif()
