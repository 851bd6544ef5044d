#!/bin/sh
# Runs the shell examples of the README's sections "The command-line twin", "Container
# templates" and "Compiling a generated unit" as written, in a scratch copy of the checkout's
# examples/, templates/ and pascal/, with the built tarvick-cli first on PATH; the units of the
# container templates must compile without warnings, and the demo program must print the sorted
# numbers.
# Usage: readme_examples.sh TARVICK-CLI SOURCE_DIR
set -eu
program=$1
source_dir=$2

work=$(mktemp -d "${TMPDIR:-/tmp}/tarvick-readme.XXXXXX")
trap 'rm -rf "$work"' EXIT
mkdir "$work/bin" "$work/checkout"
ln -s "$program" "$work/bin/tarvick-cli"
cp -R "$source_dir/examples" "$source_dir/pascal" "$source_dir/templates" "$work/checkout/"

# The fenced sh blocks of one section.
blocks() {
  awk -v section="$1" '
    /^## / { inside = ($0 == "## " section) }
    inside && /^```sh$/ { code = 1; next }
    code && /^```$/ { code = 0; next }
    code { print }
  ' "$source_dir/README.md"
}
blocks "The command-line twin" >"$work/cli.sh"
blocks "Container templates" >"$work/containers.sh"
blocks "Compiling a generated unit" >"$work/compile.sh"
for script in cli.sh containers.sh compile.sh; do
  [ -s "$work/$script" ] || { echo "no sh example found for $script in README.md"; exit 1; }
done

cd "$work/checkout"
PATH="$work/bin:$PATH" sh -ex "$work/cli.sh"
ls units >"$work/before"
PATH="$work/bin:$PATH" sh -ex "$work/containers.sh"
ls units | comm -13 "$work/before" - >"$work/container_units"
[ -s "$work/container_units" ] || { echo "the container templates' examples wrote no unit"; exit 1; }
mkdir "$work/ppu"
while read -r unit; do
  fpc -Mdelphi -vw -Sew "-FU$work/ppu" "units/$unit" >"$work/fpc.log" 2>&1 || { cat "$work/fpc.log"; exit 1; }
done <"$work/container_units"
output=$(PATH="$work/bin:$PATH" sh -ex "$work/compile.sh")
echo "$output"
[ "$(echo "$output" | tail -n 1)" = "1 2 3 " ] || { echo "the demo printed: $output"; exit 1; }
echo "README examples ran"
