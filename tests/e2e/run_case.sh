#!/usr/bin/env bash
# Runs one end-to-end case as a user would and compares every byte.
#
#   run_case.sh PROGRAM CASE_DIR
#
# A case directory holds:
#   args            optional; one command-line argument per line
#   stdin           optional; standard input (empty input when absent)
#   files/          optional; copied into the scratch folder the run starts in
#   setup           optional; a bash script run in the scratch folder first
#   stdout, stderr  the expected outputs (absent means empty)
#   status          the expected exit status (absent means 0)
#   expected/       optional; each file must exist after the run with exactly these bytes
#   absent          optional; one name per line that must not exist after the run
#   redirect        optional; words that change the standard streams of the run:
#                     stdin-closed   standard input is not open
#                     stdout-closed  standard output is not open
#                     stdout-full    standard output is a device that is always full
#                     stdout-pipe    standard output is a pipe (read into the compared output)
#                     stderr-closed  standard error is not open
#                   (stdout-closed and stdout-full leave nothing to compare on standard output,
#                   stderr-closed nothing on standard error)
set -u
program=$1
case_dir=$(cd "$2" && pwd)
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

[ -d "$case_dir/files" ] && cp -R "$case_dir/files/." "$scratch/"
cd "$scratch" || exit 2
if [ -f "$case_dir/setup" ]; then
  bash "$case_dir/setup" || { echo "setup failed"; exit 2; }
fi
args=()
if [ -f "$case_dir/args" ]; then
  while IFS= read -r line || [ -n "$line" ]; do args+=("$line"); done < "$case_dir/args"
fi
stdin_file=/dev/null
[ -f "$case_dir/stdin" ] && stdin_file="$case_dir/stdin"

redirect=""
[ -f "$case_dir/redirect" ] && redirect=" $(tr '\n' ' ' < "$case_dir/redirect") "
has() { [[ "$redirect" == *" $1 "* ]]; }
: > "$scratch/.stdout"
: > "$scratch/.stderr"
run() {
  if has stdin-closed; then "$program" "${args[@]}" <&-; else "$program" "${args[@]}" < "$stdin_file"; fi
}
if has stdout-closed; then
  run >&- 2> "$scratch/.stderr"
  status=$?
elif has stdout-full; then
  run > /dev/full 2> "$scratch/.stderr"
  status=$?
elif has stderr-closed; then
  run > "$scratch/.stdout" 2>&-
  status=$?
elif has stdout-pipe; then
  run 2> "$scratch/.stderr" | cat > "$scratch/.stdout"
  status=${PIPESTATUS[0]}
else
  run > "$scratch/.stdout" 2> "$scratch/.stderr"
  status=$?
fi

fail=0
compare() {  # expected-file actual-file label
  local expected=$1 actual=$2 label=$3
  if [ -f "$expected" ]; then
    if ! cmp -s "$expected" "$actual"; then
      echo "--- $label differs (expected, then actual, as escaped text):"
      od -c "$expected" | head -n 60
      echo "..."
      od -c "$actual" | head -n 60
      fail=1
    fi
  elif [ -s "$actual" ]; then
    echo "--- $label expected empty, got:"
    od -c "$actual" | head -n 40
    fail=1
  fi
}
compare "$case_dir/stdout" "$scratch/.stdout" stdout
compare "$case_dir/stderr" "$scratch/.stderr" stderr
expected_status=0
[ -f "$case_dir/status" ] && expected_status=$(tr -d ' \n' < "$case_dir/status")
if [ "$status" != "$expected_status" ]; then
  echo "--- exit status $status, expected $expected_status"
  fail=1
fi
if [ -d "$case_dir/expected" ]; then
  while IFS= read -r -d '' f; do
    rel=${f#"$case_dir/expected/"}
    if [ ! -e "$scratch/$rel" ]; then
      echo "--- file $rel was not written"
      fail=1
    else
      compare "$f" "$scratch/$rel" "file $rel"
    fi
  done < <(find "$case_dir/expected" -type f -print0)
fi
if [ -f "$case_dir/absent" ]; then
  while IFS= read -r name; do
    [ -z "$name" ] && continue
    if [ -e "$scratch/$name" ]; then echo "--- $name exists but should not"; fail=1; fi
  done < "$case_dir/absent"
fi
exit $fail
