# The Free Pascal matrix that generated units are checked in: each test program is built and run
# once per cell, a cell being a mode, a target and the project's switches:
#   modes     delphi, delphiunicode, objfpc (-Sh, {$H+}) and objfpc_shortstring (ObjFPC without
#             {$H+}, where a `string` of the project is a ShortString)
#   targets   x86_64 (x86_64-linux) and i386 (i386-linux, the 32-bit data model of Delphi's
#             Win32 compiler; with the ppc386 that scripts/test.sh unpacks)
#   switches  default (no range or overflow checks), RQ (-Cr -Co) and B ({$B+} in front of
#             every unit: fpc has no command-line switch for it)
# Every cell has assertions (-Sa), stack checks (-Ct), heaptrc (-gh) and line information (-gl).
# tests/support/fpc_cell.cmake turns a cell into fpc's flags when the test runs.
set(TARVICK_FPC_MODES delphi delphiunicode objfpc objfpc_shortstring)
set(TARVICK_FPC_TARGETS x86_64 i386)
set(TARVICK_FPC_SWITCHES default RQ B)

# Cells that fail until a template or a test program is fixed: "regular expression of cells'
# test names | why" (no semicolon in the reason). A pending cell still runs: while it fails, it is
# reported as skipped with the reasons of every line that matches it and its failure; once it
# passes, it fails until its lines here are removed.
set(TARVICK_MATRIX_PENDING)

# The i386 compiler: TARVICK_PPC386_DIR of the cache or the environment (scripts/test.sh exports
# it), or the folder that tarvick_fpc_i386_dir of scripts/deps.sh unpacks it into. Configuring
# installs nothing; without the compiler the i386 cells skip and say why.
set(TARVICK_PPC386_DIR "" CACHE PATH "Folder holding ppc386, Free Pascal's i386 compiler (default: $TARVICK_PPC386_DIR)")
execute_process(COMMAND "${TARVICK_FPC}" -iV OUTPUT_VARIABLE TARVICK_FPC_VERSION OUTPUT_STRIP_TRAILING_WHITESPACE)
execute_process(COMMAND dpkg-query -W "-f=\${Version}" "fp-compiler-${TARVICK_FPC_VERSION}"
                OUTPUT_VARIABLE fpc_package_version ERROR_QUIET OUTPUT_STRIP_TRAILING_WHITESPACE)
set(ppc386_hints "${TARVICK_PPC386_DIR}" "$ENV{TARVICK_PPC386_DIR}")
if(fpc_package_version)
  if(DEFINED ENV{XDG_CACHE_HOME} AND NOT "$ENV{XDG_CACHE_HOME}" STREQUAL "")
    set(user_cache "$ENV{XDG_CACHE_HOME}")
  else()
    set(user_cache "$ENV{HOME}/.cache")
  endif()
  list(APPEND ppc386_hints
       "${user_cache}/tarvick/fpc-i386-${fpc_package_version}/usr/lib/i386-linux-gnu/fpc/${TARVICK_FPC_VERSION}")
endif()
list(REMOVE_ITEM ppc386_hints "")
find_program(TARVICK_PPC386 ppc386 HINTS ${ppc386_hints} NO_DEFAULT_PATH)
set(TARVICK_I386_UNITS "/usr/lib/i386-linux-gnu/fpc/${TARVICK_FPC_VERSION}/units/i386-linux")
if(NOT TARVICK_PPC386)
  message(STATUS "Free Pascal i386 compiler not found (TARVICK_PPC386_DIR): the i386 cells will skip")
  set(TARVICK_PPC386 "")
elseif(NOT IS_DIRECTORY "${TARVICK_I386_UNITS}/rtl")
  message(STATUS "Free Pascal i386 units not found in ${TARVICK_I386_UNITS}: the i386 cells will skip")
endif()

# Every cell, named mode.target.switches.
set(TARVICK_FPC_CELLS)
foreach(mode IN LISTS TARVICK_FPC_MODES)
  foreach(target IN LISTS TARVICK_FPC_TARGETS)
    foreach(switches IN LISTS TARVICK_FPC_SWITCHES)
      list(APPEND TARVICK_FPC_CELLS ${mode}.${target}.${switches})
    endforeach()
  endforeach()
endforeach()

# The -D arguments of the cmake -P script of the cell CELL (mode.target.switches). The
# default-switches cell of each mode and target also sets NOENUMERATOR: it compiles every unit
# without for ... in too, as Delphi 7 would.
function(tarvick_fpc_cell_args variable cell)
  string(REPLACE "." ";" parts "${cell}")
  list(GET parts 0 mode)
  list(GET parts 1 target)
  list(GET parts 2 switches)
  set(noenumerator OFF)
  if(switches STREQUAL "default")
    set(noenumerator ON)
  endif()
  set(${variable} -DFPC=${TARVICK_FPC} -DMODE=${mode} -DTARGET_CPU=${target} -DSWITCHES=${switches}
      -DNOENUMERATOR=${noenumerator} -DPPC386=${TARVICK_PPC386} -DI386_UNITS=${TARVICK_I386_UNITS}
      PARENT_SCOPE)
endfunction()

# Sets the properties every cell's test has: the environment, the labels LABEL and fpc (ctest -L
# fpc runs the whole matrix), skipping, and the reasons of a pending cell, which the script reads
# from its environment (TARVICK_CELL_PENDING).
function(tarvick_fpc_cell_properties test label)
  set(environment "LC_ALL=C;TZ=UTC")
  set(reasons)
  foreach(entry IN LISTS TARVICK_MATRIX_PENDING)
    string(FIND "${entry}" " | " bar)
    string(SUBSTRING "${entry}" 0 ${bar} pattern)
    math(EXPR bar "${bar} + 3")
    string(SUBSTRING "${entry}" ${bar} -1 reason)
    if(test MATCHES "^${pattern}$")
      list(APPEND reasons "${reason}")
    endif()
  endforeach()
  if(reasons)
    list(JOIN reasons ", and " reasons)
    list(APPEND environment "TARVICK_CELL_PENDING=${reasons}")
    set_property(GLOBAL APPEND PROPERTY TARVICK_PENDING_CELLS ${test})
  endif()
  set_tests_properties(${test} PROPERTIES ENVIRONMENT "${environment}" LABELS "${label};fpc"
                                          SKIP_REGULAR_EXPRESSION "Tarvick test skipped: ")
endfunction()

# Says at the end of configuring how many cells are pending, so that they are not forgotten.
function(tarvick_fpc_report_pending)
  get_property(pending GLOBAL PROPERTY TARVICK_PENDING_CELLS)
  list(LENGTH pending count)
  if(count GREATER 0)
    message(STATUS "Free Pascal matrix: ${count} cells pending, reported as skipped while they fail "
                   "(TARVICK_MATRIX_PENDING in tests/support/FpcMatrix.cmake)")
  endif()
endfunction()
cmake_language(DEFER DIRECTORY "${PROJECT_SOURCE_DIR}" CALL tarvick_fpc_report_pending)
