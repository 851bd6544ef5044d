# Checks that git hands out the byte-exact files unchanged: every tracked template, and every
# tracked file that git would take for text although it holds a CR byte (CR LF, lone CR or
# mixed line ends), is marked binary in .gitattributes, so that no core.autocrlf or eol setting
# rewrites its line ends. Every pattern of .gitattributes must name at least one tracked file.
#   cmake -DSOURCE_DIR=<checkout> -P check_attributes.cmake
# Prints "SKIP: ..." and succeeds where the sources are not a git checkout (an unpacked archive).
cmake_minimum_required(VERSION 3.25)
find_program(GIT git)
if(NOT GIT)
  message(STATUS "SKIP: git is not installed")
  return()
endif()
execute_process(COMMAND ${GIT} -C ${SOURCE_DIR} rev-parse --show-prefix RESULT_VARIABLE result
                OUTPUT_VARIABLE prefix ERROR_QUIET OUTPUT_STRIP_TRAILING_WHITESPACE)
if(NOT result EQUAL 0 OR NOT prefix STREQUAL "")
  message(STATUS "SKIP: ${SOURCE_DIR} is not the top of a git checkout")
  return()
endif()

function(git_lines out)
  execute_process(COMMAND ${GIT} -C ${SOURCE_DIR} ${ARGN} RESULT_VARIABLE result OUTPUT_VARIABLE text
                  ERROR_VARIABLE error)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "git ${ARGN} failed: ${error}")
  endif()
  string(REGEX REPLACE "\n$" "" text "${text}")
  string(REPLACE "\n" ";" text "${text}")
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

set(problems "")
file(STRINGS ${SOURCE_DIR}/.gitattributes lines REGEX "^[^#]")
foreach(line IN LISTS lines)
  string(REGEX MATCH "^[^ \t]+" pattern "${line}")
  git_lines(matched ls-files -- ":(glob)${pattern}")
  if(NOT matched)
    list(APPEND problems ".gitattributes: ${pattern} matches no tracked file")
  endif()
endforeach()

# Files with a CR byte that git takes for text (git grep -I skips what is binary by content, a
# NUL byte, or by attribute), and the templates, whatever their bytes.
string(ASCII 13 cr)
execute_process(COMMAND ${GIT} -C ${SOURCE_DIR} grep -l -I -e "${cr}" RESULT_VARIABLE result OUTPUT_VARIABLE text)
if(result GREATER 1)
  message(FATAL_ERROR "git grep failed")
endif()
string(REGEX REPLACE "\n$" "" text "${text}")
string(REPLACE "\n" ";" with_cr "${text}")
foreach(file IN LISTS with_cr)
  list(APPEND problems "${file}: holds CR bytes but is not marked binary in .gitattributes")
endforeach()
git_lines(templates ls-files -- "*.tpl")
foreach(file IN LISTS templates)
  git_lines(attribute check-attr binary -- ${file})
  if(NOT attribute MATCHES ": binary: set$")
    list(APPEND problems "${file}: a template, byte-exact, but not marked binary in .gitattributes")
  endif()
endforeach()

if(problems)
  foreach(problem IN LISTS problems)
    message(NOTICE "${problem}")
  endforeach()
  message(FATAL_ERROR "The attributes do not protect the byte-exact files")
endif()
message(STATUS "Every byte-exact file is marked binary")
