# Runs the include check on a small tree that breaks every rule once and keeps every
# permission once, and requires exactly the expected complaints.
#   cmake -DCHECK=<check_includes.cmake> -DSOURCE_DIR=<tree> -DWORK_DIR=<scratch dir> -P expect_violations.cmake
# The check runs from a copy in WORK_DIR/src/, so that its own path holds "src/" as it does in a
# clone kept under ~/src: CMake's error names that path, and only the complaints may count.
cmake_minimum_required(VERSION 3.25)
set(expected
  [[src/cli/uses_components.cpp: <QtCore/QString>: cli/ uses no Qt]]
  [[src/cli/uses_components.cpp: "components/ex_panel.hpp": cli/ must not depend on components/]]
  [[src/components/uses_engine.cpp: "engine/scanner.hpp": components/ must not depend on engine/]]
  [[src/engine/public.hpp: "engine/detail/platform.hpp": a public engine header includes engine/detail/]]
  [[src/engine/uses_qt.cpp: <QString>: engine/ uses no Qt]]
  [[src/engine/uses_ui.cpp: "ui/mainform.hpp": engine/ must not depend on ui/]]
  [[src/template/uses_ui.cpp: "ui/mainform.hpp": template/ must not depend on ui/]]
  [[src/ui/uses_detail.cpp: "cli/cli_run.hpp": ui/ must not depend on cli/]]
  [[src/ui/uses_detail.cpp: "engine/detail/byte_events.hpp": engine/detail/ is internal to the engine]])
file(REMOVE_RECURSE ${WORK_DIR})
file(COPY ${CHECK} DESTINATION ${WORK_DIR}/src/layering)
get_filename_component(check_name ${CHECK} NAME)
execute_process(COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${SOURCE_DIR} -P ${WORK_DIR}/src/layering/${check_name}
                RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(result EQUAL 0)
  message(FATAL_ERROR "The check passed a tree with wrong includes:\n${output}")
endif()
# A complaint is a whole line that starts with the offending file's path.
string(REGEX MATCHALL "(^|\n)src/[^\n]*" found "${output}")
list(TRANSFORM found STRIP)
if(NOT found STREQUAL expected)
  list(JOIN expected "\n" want)
  list(JOIN found "\n" got)
  message(FATAL_ERROR "Expected:\n${want}\nGot:\n${got}")
endif()
if(NOT output MATCHES "9 includes against the layering")
  message(FATAL_ERROR "The check did not count its complaints:\n${output}")
endif()
message(STATUS "The check found every wrong include and nothing else")
