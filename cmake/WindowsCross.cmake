# A cross build for Windows (cmake/mingw-w64-x86_64.cmake) takes GoogleTest, CLI11 and dtl from a
# prefix of its own under the build folder, never from the host's /usr: GoogleTest compiled by
# the same toolchain, CLI11's headers and CMake package and dtl's headers copied (Debian's
# packages would put the host's /usr/include ahead of MinGW's headers). The tests run under Wine, in a Wine prefix that
# also lives in the build folder.
set(TARVICK_GOOGLETEST_SOURCE /usr/src/googletest CACHE PATH "GoogleTest's sources for the cross build")
set(TARVICK_CLI11_INCLUDE /usr/include/CLI CACHE PATH "CLI11's header folder for the cross build")
set(TARVICK_CLI11_PACKAGE /usr/share/cmake/CLI11 CACHE PATH "CLI11's CMake package folder for the cross build")
set(TARVICK_DTL_HEADERS /usr/include/dtl CACHE PATH "dtl's header folder for the cross build")

set(TARVICK_DEPS_PREFIX ${CMAKE_BINARY_DIR}/deps)

if(BUILD_TESTING AND NOT EXISTS ${TARVICK_DEPS_PREFIX}/lib/cmake/GTest/GTestConfig.cmake)
  message(STATUS "Building GoogleTest from ${TARVICK_GOOGLETEST_SOURCE} for Windows")
  set(gtest_build ${CMAKE_BINARY_DIR}/deps-build/googletest)
  execute_process(
    COMMAND ${CMAKE_COMMAND} -S ${TARVICK_GOOGLETEST_SOURCE} -B ${gtest_build} -G ${CMAKE_GENERATOR}
            -DCMAKE_TOOLCHAIN_FILE=${CMAKE_TOOLCHAIN_FILE} -DCMAKE_BUILD_TYPE=Release
            -DCMAKE_INSTALL_PREFIX=${TARVICK_DEPS_PREFIX}
    OUTPUT_QUIET RESULT_VARIABLE failed)
  if(NOT failed)
    execute_process(COMMAND ${CMAKE_COMMAND} --build ${gtest_build} --target install -j 2
                    OUTPUT_QUIET RESULT_VARIABLE failed)
  endif()
  if(failed)
    message(FATAL_ERROR "GoogleTest could not be built for Windows (see ${gtest_build})")
  endif()
endif()

file(COPY ${TARVICK_CLI11_INCLUDE} DESTINATION ${TARVICK_DEPS_PREFIX}/include)
file(COPY ${TARVICK_CLI11_PACKAGE} DESTINATION ${TARVICK_DEPS_PREFIX}/share/cmake)
file(COPY ${TARVICK_DTL_HEADERS} DESTINATION ${TARVICK_DEPS_PREFIX}/include)
list(APPEND CMAKE_FIND_ROOT_PATH ${TARVICK_DEPS_PREFIX})

# Every program of the build, the tests above all, runs under Wine. Under LC_ALL=C Wine cannot
# create files with names outside ASCII.
find_program(TARVICK_WINE NAMES wine64 wine)
if(TARVICK_WINE)
  set(TARVICK_WINEPREFIX ${CMAKE_BINARY_DIR}/wine)
  set(CMAKE_CROSSCOMPILING_EMULATOR
      /usr/bin/env WINEPREFIX=${TARVICK_WINEPREFIX} WINEDEBUG=-all "WINEDLLOVERRIDES=mscoree,mshtml="
      LC_ALL=C.UTF-8 ${TARVICK_WINE})
endif()
