# Windows programs carry an application manifest (cmake/windows/tarvick.manifest) that declares
# them long-path aware: with long paths enabled on the system, paths of more than 260
# characters then work without a "\\?\" prefix.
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
