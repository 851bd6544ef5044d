# Usage: cmake -DLOCALE_DIR=DIR -DLOCALE=de_DE -DCHARMAP=UTF-8 -P make_locale.cmake
# Compiles the locale LOCALE.CHARMAP into DIR, for tests that run with LOCPATH=DIR: a fresh
# system has only C, C.UTF-8 and POSIX. Nothing is installed system-wide. When the locale's
# sources are missing (Debian package locales), it says so and the tests that need it skip.
set(name "${LOCALE}.${CHARMAP}")
if(EXISTS "${LOCALE_DIR}/${name}/LC_TIME")
  message(STATUS "${name} already compiled in ${LOCALE_DIR}")
  return()
endif()
find_program(LOCALEDEF localedef)
if(NOT LOCALEDEF OR NOT EXISTS "/usr/share/i18n/locales/${LOCALE}")
  message(STATUS "cannot compile ${name}: localedef or /usr/share/i18n/locales/${LOCALE} missing "
                 "(Debian package locales); the tests that need it skip")
  return()
endif()
# Compiled under a name of its own and renamed, so that an interrupted run leaves no half locale.
string(RANDOM LENGTH 8 suffix)
set(partial "${LOCALE_DIR}/partial-${suffix}")
file(MAKE_DIRECTORY "${partial}")
# localedef exits 1 on mere warnings; the compiled files decide.
execute_process(COMMAND "${LOCALEDEF}" -i "${LOCALE}" -f "${CHARMAP}" "${partial}/${name}"
                RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(NOT EXISTS "${partial}/${name}/LC_TIME")
  file(REMOVE_RECURSE "${partial}")
  message(FATAL_ERROR "localedef failed (${result}): ${output}")
endif()
file(RENAME "${partial}/${name}" "${LOCALE_DIR}/${name}")
file(REMOVE_RECURSE "${partial}")
message(STATUS "compiled ${name} into ${LOCALE_DIR}")
