#!/bin/sh
# Runs a Qt Test program built for Windows under Wine and prints its results. Under Wine a
# Qt Test program's output is lost when its standard output is not a console, so the program
# writes its results to a file, which is printed afterwards.
#   run_qtest_wine.sh RESULTS_FILE EMULATOR... PROGRAM [ARGUMENTS...]
# The platform is given as an argument: the static Qt for Windows does not take it from
# QT_QPA_PLATFORM under Wine.
results=$1
shift
rm -f "$results"
if [ -n "${QT_QPA_PLATFORM:-}" ]; then
  set -- "$@" -platform "$QT_QPA_PLATFORM"
fi
"$@" -o "$results,txt"
status=$?
if [ -f "$results" ]; then
  cat "$results"
else
  echo "run_qtest_wine.sh: the test program wrote no results to $results (exit status $status)"
  [ "$status" -ne 0 ] || status=1
fi
exit "$status"
