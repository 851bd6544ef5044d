# Configures the sources with the release preset, as the README's install step does, with
# GoogleTest and Google Benchmark hidden, and checks that nothing only the tests or the
# benchmarks use was looked for: building and installing need only Qt and CLI11.
#   cmake -DSOURCE_DIR=<checkout> -DWORK_DIR=<scratch dir> -P check_release_configure.cmake
cmake_minimum_required(VERSION 3.25)
file(REMOVE_RECURSE ${WORK_DIR})
execute_process(COMMAND ${CMAKE_COMMAND} --preset release -B ${WORK_DIR} -DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON
                        -DCMAKE_DISABLE_FIND_PACKAGE_benchmark=ON
                WORKING_DIRECTORY ${SOURCE_DIR} RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "The release configure failed without GoogleTest:\n${output}")
endif()
# GoogleTest's and Google Benchmark's packages, and the programs tests/ requires.
file(STRINGS ${WORK_DIR}/CMakeCache.txt looked_up
     REGEX "^(GTest_DIR|benchmark_DIR|TARVICK_(FPC|GROFF|XVFB|XDOTOOL|IMPORT|DPKG_DEB|LINTIAN|APPSTREAMCLI|DESKTOP_FILE_VALIDATE)):")
if(looked_up)
  list(JOIN looked_up "\n" shown)
  message(FATAL_ERROR "The release configure looked for what only the tests use:\n${shown}")
endif()
file(REMOVE_RECURSE ${WORK_DIR})
message(STATUS "The release configure needs neither the tests' nor the benchmarks' tools")
