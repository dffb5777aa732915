#!/usr/bin/env bash
# Runs the commands of README.md exactly as it writes them, in a fresh copy
# of the repository, as a new user would after the Quick start, and checks
# that they succeed and leave no file in the repository root.
#
#   readme_check.sh SOURCE_DIR BUILD_DIR
#
# The commands are the fenced sh blocks of README.md, taken from the file
# itself so that they cannot drift. The Quick start's own build scripts
# (scripts/example, scripts/check) are not run again: this test is run by
# them, and the fresh copy gets their build as its build/release.
set -u
source=$1 build=$2
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
fresh=$scratch/weatherobs
mkdir -p "$fresh" "$scratch/home" "$scratch/tmp"

# The tracked files of the repository (all files but the build trees, where
# there is no git).
if git -C "$source" rev-parse --git-dir > /dev/null 2>&1; then
  (cd "$source" && git ls-files -z --cached --others --exclude-standard) |
    (cd "$source" && xargs -0 cp --parents -t "$fresh" 2>/dev/null)
else
  (cd "$source" && tar --exclude='./build' --exclude='./build-*' -cf - .) | (cd "$fresh" && tar -xf -)
fi
mkdir -p "$fresh/build"
ln -s "$build" "$fresh/build/release"

# The commands: every fenced sh block, in order, but the build scripts.
script=$scratch/readme-commands.sh
awk '/^```sh$/ { inside = 1; next } /^```/ { inside = 0; next } inside' "$source/README.md" |
  grep -v '^scripts/' > "$script"
if [ ! -s "$script" ]; then echo "FAIL: README.md has no sh block"; exit 1; fi
echo "the commands of README.md:"
sed 's/^/    /' "$script"

listing() { (cd "$fresh" && find . -path ./build -prune -o -type f -print0 | sort -z | xargs -0 sha256sum); }
before=$(listing)

# A new user: a home of their own, the usual PATH, no terminal.
(cd "$fresh" && env -i HOME="$scratch/home" TMPDIR="$scratch/tmp" PATH=/usr/local/bin:/usr/bin:/bin \
   LANG=C.UTF-8 bash -euo pipefail -x "$script" < /dev/null > "$scratch/stdout" 2> "$scratch/stderr")
status=$?

fail=0
problem() { echo "FAIL: $*"; fail=1; }
if [ "$status" != 0 ]; then
  problem "the commands ended with status $status"
  tail -n 30 "$scratch/stderr"
fi
after=$(listing)
[ "$before" = "$after" ] ||
  problem "the commands changed the repository: $(diff <(echo "$before") <(echo "$after") | grep '^[<>]' | head -n 5)"

# What the README says of the results.
out=$(find "$scratch/tmp" -mindepth 1 -maxdepth 1 -type d | head -n 1)
if [ -n "$out" ]; then
  [ "$(grep -c '' "$out/station.crd" 2>/dev/null)" = 96 ] || problem "station.crd does not hold 96 cards"
  grep -q 'TOTAL NUMBER OF OBSERVATIONS =    96' "$scratch/stdout" || problem "the report of station.crd does not count 96 observations"
  for file in report.txt rose.svg months.svg rose.csv rose.png; do
    [ -s "$out/$file" ] || problem "no $file"
  done
  [ "$(head -c 4 "$out/rose.png" | tail -c 3)" = PNG ] || problem "rose.png is not a PNG picture"
else
  problem "the commands made no temporary folder"
fi
[ -x "$scratch/home/.local/bin/windrose" ] || problem "the install under ~/.local has no windrose"
if [ "$fail" = 0 ]; then echo "readme: passed"; else echo "readme: failed"; fi
exit "$fail"
