#!/usr/bin/env bash
# Checks that C++ sources follow .clang-format; changes nothing. With no arguments it checks
# every tracked .cpp and .hpp file, else the files named.
# Usage: scripts/format-check.sh [FILE]...
set -euo pipefail
cd "$(dirname "$0")/.."
if ! command -v clang-format >/dev/null; then
  echo "format-check: clang-format not found (Debian package clang-format)" >&2
  exit 1
fi
if [ "$#" -gt 0 ]; then
  files=("$@")
else
  mapfile -t files < <(git ls-files '*.cpp' '*.hpp')
fi
clang-format --dry-run --Werror "${files[@]}"
echo "format-check: ${#files[@]} files follow .clang-format"
