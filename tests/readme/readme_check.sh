#!/usr/bin/env bash
# Runs the commands of README.md exactly as it writes them, in a fresh copy
# of the repository, as a new user would after the Quick start, and checks
# that they succeed and leave no file in the repository root.
#
#   readme_check.sh SOURCE_DIR BUILD_DIR
#
# The commands are the fenced sh blocks of README.md, taken from the file
# itself so that they cannot drift. Each block runs in a new shell of its
# own, as a reader who copies one block into a new terminal would run it:
# a block that needs a variable or the PATH of an earlier block fails. The
# Quick start's own build scripts (scripts/example, scripts/check) are not
# run again: this test is run by them, and the fresh copy gets their build
# as its build/release.
set -u
source=$1 build=$2
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
fresh=$scratch/weatherobs
mkdir -p "$fresh" "$scratch/home" "$scratch/tmp" "$scratch/blocks"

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

# The commands: every fenced sh block, one file each, but the build scripts.
awk -v dir="$scratch/blocks" '
  /^```sh$/ { inside = 1; n++; file = sprintf("%s/%02d.sh", dir, n); printf "" > file; next }
  /^```/ { inside = 0; next }
  inside && !/^scripts\// { print >> file }' "$source/README.md"
blocks=()
for block in "$scratch"/blocks/*.sh; do
  [ -s "$block" ] && blocks+=("$block")
done
if [ ${#blocks[@]} = 0 ]; then echo "FAIL: README.md has no sh block"; exit 1; fi

listing() { (cd "$fresh" && find . -path ./build -prune -o -type f -print0 | sort -z | xargs -0 sha256sum); }
before=$(listing)

fail=0
problem() { echo "FAIL: $*"; fail=1; }
# A new user in a new shell: a home of their own, the usual PATH, no
# terminal, nothing left from the block before.
for block in "${blocks[@]}"; do
  name=$(basename "$block" .sh)
  echo "block $name of README.md:"
  sed 's/^/    /' "$block"
  (cd "$fresh" && env -i HOME="$scratch/home" TMPDIR="$scratch/tmp" PATH=/usr/local/bin:/usr/bin:/bin \
     LANG=C.UTF-8 bash -euo pipefail -x "$block" < /dev/null > "$scratch/$name.out" 2> "$scratch/$name.err")
  status=$?
  cat "$scratch/$name.out" >> "$scratch/stdout"
  if [ "$status" != 0 ]; then
    problem "block $name ($(head -n 1 "$block")) ended with status $status in a new shell"
    tail -n 30 "$scratch/$name.err"
  fi
done
after=$(listing)
[ "$before" = "$after" ] ||
  problem "the commands changed the repository: $(diff <(echo "$before") <(echo "$after") | grep '^[<>]' | head -n 5)"

# What the README says of the results, wherever a block put them: its own
# temporary folder, or a folder under build/.
made() { find "$scratch/tmp" "$fresh/build" -path "$fresh/build/release" -prune -o -name "$1" -type f -print | head -n 1; }
crd=$(made station.crd)
[ "$(grep -c '' "$crd" 2>/dev/null)" = 96 ] || problem "station.crd does not hold 96 cards"
grep -q 'TOTAL NUMBER OF OBSERVATIONS =    96' "$scratch/stdout" || problem "the report of station.crd does not count 96 observations"
for file in report.txt rose.svg months.svg rose.csv rose.png; do
  [ -s "$(made "$file")" ] || problem "no $file"
done
[ "$(head -c 4 "$(made rose.png)" 2>/dev/null | tail -c 3)" = PNG ] || problem "rose.png is not a PNG picture"
# The chain of the Quick start, from a generated ISD station-year to a
# report: one card for each compressed record.
imported=$(find "$fresh/build" -path "$fresh/build/release" -prune -o -name '*.cmp' -type f -print | head -n 1)
if [ -n "$imported" ]; then
  cards=${imported%.cmp}.crd
  [ -s "$imported" ] && [ "$(grep -c '' "$imported")" = "$(grep -c '' "$cards" 2>/dev/null)" ] ||
    problem "the chain's cards $cards are not one for each record of $imported"
else
  problem "the chain of the Quick start wrote no compressed file under build/"
fi
[ -x "$scratch/home/.local/bin/windrose" ] || problem "the install under ~/.local has no windrose"
if [ "$fail" = 0 ]; then echo "readme: passed"; else echo "readme: failed"; fi
exit "$fail"
