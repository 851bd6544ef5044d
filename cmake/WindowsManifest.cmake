# Windows programs carry an application manifest (cmake/windows/tarvick.manifest) that declares
# them long-path aware: with long paths enabled on the system, paths of more than 260
# characters then work without a "\\?\" prefix. They also carry a version resource
# (tarvick_windows_version_info) and the program icon (tarvick_windows_icon).
if(WIN32 AND NOT MSVC)
  enable_language(RC)
endif()

function(tarvick_windows_manifest target)
  if(NOT WIN32)
    return()
  endif()
  if(MSVC)
    target_sources(${target} PRIVATE ${PROJECT_SOURCE_DIR}/cmake/windows/tarvick.manifest)
  else()
    target_sources(${target} PRIVATE ${PROJECT_SOURCE_DIR}/cmake/windows/manifest.rc)
    set_source_files_properties(${PROJECT_SOURCE_DIR}/cmake/windows/manifest.rc PROPERTIES
                                OBJECT_DEPENDS ${PROJECT_SOURCE_DIR}/cmake/windows/tarvick.manifest)
  endif()
endfunction()

# The publisher and the copyright that the version resource names: the copyright line of LICENSE.
set(TARVICK_COMPANY_NAME "Tarvick developers")
file(STRINGS ${PROJECT_SOURCE_DIR}/LICENSE TARVICK_COPYRIGHT REGEX "^Copyright " LIMIT_COUNT 1)
if(NOT TARVICK_COPYRIGHT)
  message(FATAL_ERROR "LICENSE has no line that starts with \"Copyright \"")
endif()

# Gives a Windows program a VERSIONINFO resource made from the project's version: file and
# product version, DESCRIPTION, product and company name, copyright, original and internal name.
function(tarvick_windows_version_info target description)
  if(NOT WIN32)
    return()
  endif()
  # FILEVERSION takes four numbers; the version's missing parts are 0.
  set(numbers ${PROJECT_VERSION_MAJOR})
  foreach(part MINOR PATCH TWEAK)
    if("${PROJECT_VERSION_${part}}" STREQUAL "")
      list(APPEND numbers 0)
    else()
      list(APPEND numbers ${PROJECT_VERSION_${part}})
    endif()
  endforeach()
  list(JOIN numbers "," TARVICK_RC_VERSION_COMMAS)
  list(JOIN numbers "." TARVICK_RC_VERSION_DOTS)
  get_target_property(output_name ${target} OUTPUT_NAME)
  if(NOT output_name)
    set(output_name ${target})
  endif()
  set(TARVICK_RC_INTERNAL_NAME ${output_name})
  set(TARVICK_RC_FILE_NAME ${output_name}${CMAKE_EXECUTABLE_SUFFIX})
  set(TARVICK_RC_DESCRIPTION "${description}")
  set(TARVICK_RC_COMPANY "${TARVICK_COMPANY_NAME}")
  set(TARVICK_RC_COPYRIGHT "${TARVICK_COPYRIGHT}")
  foreach(text IN ITEMS "${description}" "${TARVICK_COMPANY_NAME}" "${TARVICK_COPYRIGHT}")
    if(text MATCHES "[\"\\]")
      message(FATAL_ERROR "version resource text holds a quote or a backslash: ${text}")
    endif()
  endforeach()
  set(rc ${CMAKE_CURRENT_BINARY_DIR}/${target}_version.rc)
  configure_file(${PROJECT_SOURCE_DIR}/cmake/windows/version.rc.in ${rc} @ONLY)
  target_sources(${target} PRIVATE ${rc})
endfunction()

# Gives a Windows program the Tarvick icon as its first icon resource, which Explorer, the Start
# menu and the "Open with" list show for the program file.
function(tarvick_windows_icon target)
  if(NOT WIN32)
    return()
  endif()
  set(rc ${CMAKE_CURRENT_BINARY_DIR}/${target}_icon.rc)
  file(GENERATE OUTPUT ${rc} CONTENT "1 ICON \"${PROJECT_SOURCE_DIR}/packaging/icons/tarvick.ico\"\n")
  target_sources(${target} PRIVATE ${rc})
  set_source_files_properties(${rc} PROPERTIES OBJECT_DEPENDS ${PROJECT_SOURCE_DIR}/packaging/icons/tarvick.ico)
endfunction()
