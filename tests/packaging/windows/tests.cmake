# The programs built for Windows, read as Windows reads them (under Wine): their version resource.
add_executable(version_info_tests ${CMAKE_CURRENT_LIST_DIR}/version_info_test.cpp)
target_link_libraries(version_info_tests PRIVATE version GTest::gtest_main)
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
