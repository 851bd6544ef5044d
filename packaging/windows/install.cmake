# What a Windows installation holds, in one folder: the programs, the manual beside them (where
# Help finds it), the base unit, the container templates, the examples and the licence. CPack makes an installer (NSIS,
# a 64-bit one for the current user, from NSIS.template.in here) and a portable zip of it.
install(FILES ${PROJECT_SOURCE_DIR}/docs/tarvick.html DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${PROJECT_SOURCE_DIR}/pascal/AbstractTypedList.pas DESTINATION pascal)
install(DIRECTORY ${PROJECT_SOURCE_DIR}/templates/ DESTINATION templates FILES_MATCHING PATTERN "*.tpl")
install(DIRECTORY ${PROJECT_SOURCE_DIR}/examples/ DESTINATION examples)
install(FILES ${PROJECT_SOURCE_DIR}/LICENSE DESTINATION . RENAME LICENSE.txt)
install(FILES ${PROJECT_SOURCE_DIR}/README.md DESTINATION .)

set(CPACK_GENERATOR NSIS ZIP)
set(CPACK_PACKAGE_NAME Tarvick)
set(CPACK_PACKAGE_VENDOR "Tarvick developers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Typed list unit generator for Object Pascal")
set(CPACK_PACKAGE_INSTALL_DIRECTORY Tarvick)
set(CPACK_PACKAGE_INSTALL_REGISTRY_KEY Tarvick)
set(CPACK_PACKAGE_FILE_NAME tarvick-${PROJECT_VERSION}-windows-x64)
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_NSIS_PACKAGE_NAME Tarvick)
set(CPACK_NSIS_DISPLAY_NAME "Tarvick ${PROJECT_VERSION}")
set(CPACK_TARVICK_NSIS_ICON ${PROJECT_SOURCE_DIR}/packaging/icons/tarvick.ico)
# The zip unpacks into a folder of its own.
set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY ON)
set(CPACK_STRIP_FILES ON)
# CPack looks for NSIS.template.in in the module path first.
list(PREPEND CMAKE_MODULE_PATH ${CMAKE_CURRENT_SOURCE_DIR}/windows)
include(CPack)
