#!/usr/bin/env bash
# Runs the recipe of docs/scale.md, as written there, on a small generated
# archive (20 station-year files of 2 stations over two decades) and checks
# that the merged table is the table of one run over every file.
#
#   scale_check.sh SCALE_MD CARD_ARCHIVE_PY WINDCLIM
#
# The counting, merging and checking lines are the fenced sh blocks of the
# document, so the document is what is tested. Exit 77 (skipped) without
# GNU parallel.
set -u
doc=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
archive_py=$(cd "$(dirname "$2")" && pwd)/$(basename "$2")
if ! command -v parallel >/dev/null || ! parallel --version 2>/dev/null | grep -q 'GNU parallel'; then
  echo "skipped: GNU parallel is not installed (bash scripts/setup.sh installs it)"
  exit 77
fi
. "$(dirname "$0")/doc_recipe.sh"
offer windclim "$3"
doc_blocks "$doc"
count=$(grep -l '^# count:' "$work"/block*.sh | head -n 1)
merge=$(grep -l '^# merge:' "$work"/block*.sh | head -n 1)
check=$(grep -l '^# check:' "$work"/block*.sh | head -n 1)
[ -n "$count" ] && [ -n "$merge" ] && [ -n "$check" ] || {
  echo "FAIL: the document lacks the count, merge or check block"; exit 1; }

cd "$work" || exit 1
python3 "$archive_py" archive 2 10 1995 || { echo "FAIL: the archive was not made"; exit 1; }
# parallel keeps its notices quiet without a citation file.
mkdir -p home/.parallel && touch home/.parallel/will-cite
export HOME="$work/home"

bash -e "$count" || problem "the count block failed"
[ "$(ls tables/*.json 2>/dev/null | wc -l)" -eq 20 ] || problem "not a table per file"
ls tables/*.part >/dev/null 2>&1 && problem "a half-written table was left"
bash -e "$merge" || problem "the merge block failed"
[ "$(ls periods/*.json 2>/dev/null | wc -l)" -eq 4 ] || problem "not a table per station and decade"
[ "$(bash -e "$check")" = same ] || problem "the merged table is not the table of one run"
# And the checking line tells a table that differs.
windclim merge --format json periods/23050-*.json > archive.json
bash -e "$check" >/dev/null 2>&1 && problem "the check accepted a table of one station only"

[ "$fail" -eq 0 ] && echo "the recipe of docs/scale.md gives the table of one run"
exit "$fail"
