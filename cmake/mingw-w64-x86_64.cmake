# Cross build for 64-bit Windows with Debian's MinGW-w64 (g++-mingw-w64-x86-64-posix).
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(TARVICK_MINGW_TRIPLE x86_64-w64-mingw32)
# The -posix compilers come with std::thread; the -win32 ones do not.
set(CMAKE_C_COMPILER ${TARVICK_MINGW_TRIPLE}-gcc-posix)
set(CMAKE_CXX_COMPILER ${TARVICK_MINGW_TRIPLE}-g++-posix)
set(CMAKE_RC_COMPILER ${TARVICK_MINGW_TRIPLE}-windres)

# libgcc, libstdc++ and winpthreads linked in: the programs need only the system's DLLs.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")

# Libraries and headers come from MinGW's tree and the build's own prefix, never from the host.
set(CMAKE_FIND_ROOT_PATH /usr/${TARVICK_MINGW_TRIPLE})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Qt for Windows, built by scripts/qt-windows.sh: with a kit the window is built too. Qt's own
# cross-build config finds moc, rcc and uic in the host's Qt of the same version (/usr).
if(TARVICK_QT_WINDOWS_KIT)
  list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES TARVICK_QT_WINDOWS_KIT)
  list(PREPEND CMAKE_PREFIX_PATH ${TARVICK_QT_WINDOWS_KIT}/lib/cmake)
  list(PREPEND CMAKE_FIND_ROOT_PATH ${TARVICK_QT_WINDOWS_KIT})
  list(PREPEND CMAKE_MODULE_PATH ${TARVICK_QT_WINDOWS_KIT}/lib/cmake/Qt6/platforms)
endif()
