# Sourced by the build-tool example tests: copies examples/make and the base unit into a
# scratch folder (removed on exit) and changes into the copy, with the built tarvick-cli first
# on PATH, as installed: a build folder whose path holds blanks would not survive make's recipe
# as a TARVICK_CLI value. Needs `program`, `source_dir` and `scratch_name` set.
work=$(mktemp -d "${TMPDIR:-/tmp}/$scratch_name.XXXXXX")
trap 'rm -rf "$work"' EXIT
mkdir "$work/bin" "$work/examples"
ln -s "$program" "$work/bin/tarvick-cli"
PATH="$work/bin:$PATH"
cp -R "$source_dir/examples/make" "$work/examples/"
cp -R "$source_dir/pascal" "$work/"
cd "$work/examples/make"
# The units' DATE stays the same whenever the test runs.
SOURCE_DATE_EPOCH=1700000000
export SOURCE_DATE_EPOCH

fail() {
  echo "FAIL: $*"
  exit 1
}
