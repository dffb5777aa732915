#!/usr/bin/env bash
# Counts a generated archive of station-year files the way docs/scale.md
# does, on this machine, against zcat of the same files through the same
# parallel line, and checks the merged table against one run.
#
#   bench/windclim_scale.sh [STATIONS] [YEARS]   (default 10 x 100: 1000 files)
#
# Environment: BUILD_DIR (default build/bench, configured Release if absent),
# RUNS (default 3; the median is shown), JOBS (parallel's -j, default the cores).
#
#   the counting line of docs/scale.md  vs  zcat of each file   (target 1.3)
#   the merges per station and decade and of the archive       (reported)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${BUILD_DIR:-build/bench}
runs=${RUNS:-3}
stations=${1:-10}
years=${2:-100}
jobs=${JOBS:-$(nproc)}

WEATHEROBS_WITH_BENCH=1 bash scripts/setup.sh
[ -f "$build/build.ninja" ] || cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_INTERPROCEDURAL_OPTIMIZATION=ON >/dev/null
cmake --build "$build" --target windclim >/dev/null
bin=$(cd "$build/windclim" && pwd)
export PATH="$bin:$PATH"
data="$build/bench-data/scale-$stations-$years"
mkdir -p "$data"
data=$(cd "$data" && pwd)
source bench/timing.sh
cd "$data"
[ -f archive.done ] || { rm -rf archive; python3 "$OLDPWD/bench/card_archive.py" archive "$stations" "$years" 1900; touch archive.done; }
files=$(ls archive/*.crd.gz | wc -l)
echo "cores: $(nproc); jobs: $jobs; load: $(cut -d' ' -f1-3 /proc/loadavg); files: $files ($(du -sh archive | cut -f1) gzip)"
cat archive/*.crd.gz > /dev/null

count="printf '%s\n' archive/*.crd.gz | parallel -j $jobs --halt now,fail=1 'windclim table --format json {} > tables/{/.}.json.part && mv tables/{/.}.json.part tables/{/.}.json'"
zcat_line="printf '%s\n' archive/*.crd.gz | parallel -j $jobs --halt now,fail=1 'zcat {} > /dev/null'"
measure "zcat of the files" - bash -c "$zcat_line"
zcat_us=$last_median
measure_before='rm -rf tables && mkdir tables' measure "the count of the files" - bash -c "$count"
count_us=$last_median
t0=$(date +%s%N)
mkdir -p periods
printf '%s\n' tables/*.json | sed 's|^tables/\([0-9]*-[0-9][0-9][0-9]\).*|\1|' | uniq |
  parallel -j "$jobs" --halt now,fail=1 'windclim merge --format json tables/{}?.* > periods/{}.json'
windclim merge --format json periods/*.json > archive.json
t1=$(date +%s%N)
merge_ms=$(( (t1 - t0) / 1000000 ))
windclim table --format json archive/*.crd.gz > one-run.json
same=no
cmp -s one-run.json archive.json && same=yes
ratio "the count of $files files / zcat of them" "$count_us" "$zcat_us" 1.3
printf 'merges per station and decade and of the archive: %d ms; the same table as one run: %s\n' \
  "$merge_ms" "$same"
[ "$same" = yes ]
