#!/usr/bin/env bash
# Times obsimport on a large generated ISD input against the least a tool
# can do with the same bytes, and reports its peak memory at two sizes.
#
#   bench/obsimport.sh [YEARS...]     (default: 10 100 station-years)
#
# Environment: BUILD_DIR (default build/bench, configured Release if absent),
# RUNS (default 5; the median is shown), CPUS (a processor list such as 0,1:
# every command, obsimport and its yardstick alike, is confined to those
# processors, as on a smaller machine), SHORT_MB (default 200; 0 leaves the
# last case out).
#
#   obsimport on the gzip file     vs  zcat of the same file to /dev/null
#   obsimport on the plain file    vs  wc -l on the same file
#   obsimport on one report and SHORT_MB MB of two-byte lines that cannot
#   be read, with several threads and with one (WEATHEROBS_GENERAL_PATH=1)
#
# Targets: <= 1.5 x zcat, <= 2 x wc -l, peak RSS the same at every size and
# whatever the length of the lines.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${BUILD_DIR:-build/bench}
runs=${RUNS:-5}
years=("$@")
[ ${#years[@]} -eq 0 ] && years=(10 100)

WEATHEROBS_WITH_BENCH=1 bash scripts/setup.sh
[ -f "$build/build.ninja" ] || cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_INTERPROCEDURAL_OPTIMIZATION=ON >/dev/null
cmake --build "$build" --target obsimport >/dev/null
program="$build/obsimport/obsimport"
data="$build/bench-data"
mkdir -p "$data"
gnu_time=/usr/bin/time
confine=()
[ -n "${CPUS:-}" ] && confine=(taskset -c "$CPUS")

# Median wall time in microseconds (last_median) and peak RSS in KiB
# (last_peak) of RUNS runs:  measure NAME INPUT COMMAND...
measure() {
  local name=$1 input=$2; shift 2
  local times=() peak=0 i t0 t1 rss status
  cat "$input" >/dev/null  # warm the page cache
  for ((i = 0; i < runs; i++)); do
    t0=$(date +%s%N)
    status=0
    "${confine[@]}" "$gnu_time" -f '%M' -o "$data/.rss" "$@" >/dev/null 2>"$data/.err" || status=$?
    t1=$(date +%s%N)
    [ $status = 0 ] || echo "  ($name ended with status $status: $(head -c 200 "$data/.err"))"
    times+=($(( (t1 - t0) / 1000 )))
    rss=$(tail -n 1 "$data/.rss")
    [ "$rss" -gt "$peak" ] && peak=$rss
  done
  last_median=$(printf '%s\n' "${times[@]}" | sort -n | sed -n "$(( (runs + 1) / 2 ))p")
  last_peak=$peak
  awk -v name="$name" -v us="$last_median" -v bytes="$(stat -c %s "$input")" -v peak="$peak" 'BEGIN {
    printf "  %-26s %8.3f s %8.1f MB/s %8d KiB peak\n", name, us / 1e6, bytes / us, peak }'
}

ratio() {
  awk -v name="$1" -v a="$2" -v b="$3" -v target="$4" 'BEGIN { printf "  %s: %.2f (target %s)\n", name, a / b, target }'
}

echo "processors: $("${confine[@]}" nproc)"
for n in "${years[@]}"; do
  plain="$data/isd-$n-years.txt"
  gz="$plain.gz"
  if [ ! -s "$gz" ]; then
    python3 examples/make_isd.py --years "$((2021 - n))-2020" "$plain"
    gzip -c -6 "$plain" > "$gz"
  fi
  echo "$n station-years ($(( $(stat -c %s "$plain") / 1000000 )) MB plain, $(( $(stat -c %s "$gz") / 1000000 )) MB gzip):"
  measure "zcat" "$gz" zcat "$gz"
  base=$last_median
  measure "obsimport (gzip)" "$gz" "$program" "$gz"
  ratio "obsimport gzip / zcat" "$last_median" "$base" 1.5
  measure "wc -l" "$plain" wc -l "$plain"
  base=$last_median
  measure "obsimport (plain)" "$plain" "$program" "$plain"
  ratio "obsimport plain / wc -l" "$last_median" "$base" 2
done

short_mb=${SHORT_MB:-200}
if [ "$short_mb" -gt 0 ]; then
  short="$data/isd-short-lines-$short_mb-mb.txt"
  if [ ! -s "$short" ]; then
    python3 examples/make_isd.py --days 1 "$data/.one-day"
    { head -n 1 "$data/.one-day"; head -c "$((short_mb * 1000000))" < <(yes x); } > "$short"
    rm -f "$data/.one-day"
  fi
  echo "one report and $short_mb MB of lines \"x\":"
  measure "obsimport (threads)" "$short" "$program" "$short"
  measure "obsimport (one thread)" "$short" env WEATHEROBS_GENERAL_PATH=1 "$program" "$short"
fi
