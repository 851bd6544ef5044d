# The window built for Windows, run under Wine (included from tests/ui/CMakeLists.txt in a cross
# build). Besides the Qt Test suites on the offscreen platform, the window on Windows's own
# platform plugin on a private Xvfb screen (Wine draws through X): the main window's layout and
# font, the message boxes on a 1024 x 768 screen, and a Generate typed into the real program.
# The programs on a screen run in a Wine prefix of their own, one at a time, each with a Wine
# server of its own (tests/support/wine_on_xvfb.sh says why); the offscreen tests share the
# build's prefix and run beside each other.
set(wine_x11_prefix ${TARVICK_WINEPREFIX}-x11)
set(wine_x11 /usr/bin/env WINEPREFIX=${wine_x11_prefix} WINEDEBUG=-all "WINEDLLOVERRIDES=mscoree,mshtml="
             LC_ALL=C.UTF-8 ${TARVICK_WINE})
add_test(NAME ui.wine_prefix_x11
         COMMAND ${PROJECT_SOURCE_DIR}/tests/support/wine_prefix.sh ${wine_x11_prefix} ${CMAKE_BINARY_DIR}/drive-d
                 tst_mainform.exe tst_message_dialog.exe)
set_tests_properties(ui.wine_prefix_x11 PROPERTIES FIXTURES_SETUP wine_x11 RESOURCE_LOCK wine_prefix_x11)

set(wine_xvfb_env "LC_ALL=C.UTF-8" "TZ=UTC" "TARVICK_EXPECT_SCREEN=1024x768" "WINEPREFIX=${wine_x11_prefix}")
foreach(suite tst_mainform tst_message_dialog)
  add_test(NAME ui.windows_platform.${suite}
           COMMAND ${PROJECT_SOURCE_DIR}/tests/support/wine_on_xvfb.sh
                   ${PROJECT_SOURCE_DIR}/tests/support/run_qtest_wine.sh
                   ${CMAKE_CURRENT_BINARY_DIR}/${suite}-windows-platform.txt
                   ${wine_x11} $<TARGET_FILE:${suite}>)
  set_tests_properties(ui.windows_platform.${suite} PROPERTIES
    ENVIRONMENT "${wine_xvfb_env}" ENVIRONMENT_MODIFICATION "QT_QPA_PLATFORM=unset:"
    FIXTURES_REQUIRED wine_x11 RESOURCE_LOCK wine_prefix_x11)
endforeach()

# The Linux tarvick-cli that the window's unit is compared with (scripts/test-windows.sh builds it).
set(TARVICK_LINUX_CLI "" CACHE FILEPATH "tarvick-cli built for Linux, for the end-to-end comparison")
if(TARVICK_LINUX_CLI)
  add_test(NAME ui.windows_generate_end_to_end
           COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/windows/generate_e2e_wine.sh $<TARGET_FILE:tarvick>
                   $<TARGET_FILE:tarvick-cli> ${TARVICK_LINUX_CLI} ${CMAKE_CURRENT_BINARY_DIR}/generate-e2e-wine)
  set_tests_properties(ui.windows_generate_end_to_end PROPERTIES
    ENVIRONMENT "LC_ALL=C.UTF-8;TZ=UTC;WINEPREFIX=${wine_x11_prefix};WINEDEBUG=-all;WINEDLLOVERRIDES=mscoree,mshtml=;TARVICK_WINE=${TARVICK_WINE}"
    ENVIRONMENT_MODIFICATION "QT_QPA_PLATFORM=unset:"
    FIXTURES_REQUIRED wine_x11 RESOURCE_LOCK wine_prefix_x11
    PASS_REGULAR_EXPRESSION "the window under Wine wrote the unit tarvick-cli writes")
else()
  message(STATUS "ui.windows_generate_end_to_end not registered: set TARVICK_LINUX_CLI to a Linux tarvick-cli")
endif()

# The window, its table and its message boxes at 192 dots per inch against 96: the program's
# windows measured on the screen, and the window's suites at twice the pixels. Wine keeps the
# setting in its prefix: this test has one of its own.
if(TARVICK_WINE)
  tarvick_require_program(TARVICK_XWININFO xwininfo x11-utils)
  tarvick_require_program(TARVICK_XDOTOOL xdotool xdotool)
  add_test(NAME ui.windows_dpi192
           COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/windows/dpi192_wine.sh ${TARVICK_WINEPREFIX}-dpi192
                   ${CMAKE_CURRENT_BINARY_DIR}/dpi192 $<TARGET_FILE:tarvick> $<TARGET_FILE:tst_mainform>
                   $<TARGET_FILE:tst_message_dialog> $<TARGET_FILE:tst_macro_grid>)
  set_tests_properties(ui.windows_dpi192 PROPERTIES
    ENVIRONMENT "TARVICK_WINE=${TARVICK_WINE}" ENVIRONMENT_MODIFICATION "QT_QPA_PLATFORM=unset:"
    RESOURCE_LOCK wine_prefix_dpi192
    PASS_REGULAR_EXPRESSION "the window at 192 dpi is the window at 96 at twice the pixels")
endif()
