# The programs built for Windows, read as Windows reads them (under Wine): their version resource
# and their icon.
add_executable(version_info_tests ${CMAKE_CURRENT_LIST_DIR}/version_info_test.cpp)
target_link_libraries(version_info_tests PRIVATE version shell32 gdi32 user32 GTest::gtest_main)
target_compile_definitions(version_info_tests PRIVATE TARVICK_CLI_EXE="$<TARGET_FILE:tarvick-cli>"
                                                      TARVICK_VERSION_MAJOR=${PROJECT_VERSION_MAJOR}
                                                      TARVICK_VERSION_MINOR=${PROJECT_VERSION_MINOR})
add_dependencies(version_info_tests tarvick-cli)
if(TARGET tarvick)
  target_compile_definitions(version_info_tests PRIVATE TARVICK_GUI_EXE="$<TARGET_FILE:tarvick>")
  add_dependencies(version_info_tests tarvick)
endif()
tarvick_set_warnings(version_info_tests)
tarvick_add_gtest(version_info_tests)

# The Qt for Windows kit serves a program of one's own: configured with its toolchain file alone.
if(TARVICK_QT_WINDOWS_KIT)
  add_test(NAME packaging.kit_program
           COMMAND ${CMAKE_CURRENT_LIST_DIR}/../kit_program.sh ${TARVICK_QT_WINDOWS_KIT}
                   ${CMAKE_CURRENT_BINARY_DIR}/kit-program)
  set_tests_properties(packaging.kit_program PROPERTIES
    ENVIRONMENT "WINEPREFIX=${TARVICK_WINEPREFIX};WINEDLLOVERRIDES=mscoree,mshtml=;LC_ALL=C;TZ=UTC"
    PASS_REGULAR_EXPRESSION "under Wine kit_program.exe printed")
else()
  message(STATUS "packaging.kit_program not registered: no Qt for Windows kit (TARVICK_QT_WINDOWS_KIT)")
endif()
