#!/usr/bin/env bash
# Times the two programs on large generated inputs against the least a tool
# can do with the same bytes, and reports their peak memory.
#
#   bench/run.sh [SIZES...]      (default: 100000 1000000 10000000 records)
#
# Environment: BUILD_DIR (default build/bench, configured Release if absent),
# RUNS (default 5; the median is shown).
#
#   wfdist  on the card file, full-year window  vs  wc -l on the same file
#   sfobex  option 1, the expansion             vs  copy_bytes writing as many bytes
#
# Targets: wfdist <= 1.5 x wc -l, sfobex <= 1.5 x copy_bytes, peak RSS < 4 MiB.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${BUILD_DIR:-build/bench}
runs=${RUNS:-5}
sizes=("$@")
[ ${#sizes[@]} -eq 0 ] && sizes=(100000 1000000 10000000)

WEATHEROBS_WITH_BENCH=1 bash scripts/setup.sh
[ -f "$build/build.ninja" ] || cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_INTERPROCEDURAL_OPTIMIZATION=ON >/dev/null
cmake --build "$build" --target gen_obs copy_bytes micro_bench >/dev/null
have_wfdist=0; have_sfobex=0
cmake --build "$build" --target wfdist >/dev/null 2>&1 && [ -x "$build/wfdist/wfdist" ] && have_wfdist=1
cmake --build "$build" --target sfobex >/dev/null 2>&1 && [ -x "$build/sfobex/sfobex" ] && have_sfobex=1
[ $have_wfdist = 1 ] || echo "wfdist is not built yet: its timings are skipped"
[ $have_sfobex = 1 ] || echo "sfobex is not built yet: its timings are skipped"

data="$build/bench-data"
mkdir -p "$data"
gnu_time=/usr/bin/time
echo "cores: $(nproc)"

# Median wall time in seconds and the peak RSS in KiB of the largest run:
#   measure NAME INPUT_FILE STDIN_FILE COMMAND...
results=()
measure() {
  local name=$1 input=$2 stdin=$3; shift 3
  local times=() peak=0 i t0 t1 rss
  cat "$input" >/dev/null  # warm the page cache
  for ((i = 0; i < runs; i++)); do
    t0=$(date +%s%N)
    local status=0
    "$gnu_time" -f '%M' -o "$data/.rss" "$@" <"$stdin" >/dev/null 2>"$data/.err" || status=$?
    [ $status = 0 ] || echo "  ($name ended with status $status: $(head -c 200 "$data/.err" | tr -d '\r'))"
    t1=$(date +%s%N)
    times+=($(( (t1 - t0) / 1000 )))
    rss=$(tail -n 1 "$data/.rss")
    [ "$rss" -gt "$peak" ] && peak=$rss
  done
  local median
  median=$(printf '%s\n' "${times[@]}" | sort -n | sed -n "$(( (runs + 1) / 2 ))p")
  local bytes
  bytes=$(stat -c %s "$input")
  awk -v name="$name" -v us="$median" -v bytes="$bytes" -v peak="$peak" 'BEGIN {
    printf "  %-22s %9.3f s %9.1f MB/s %8d KiB peak\n", name, us / 1e6, bytes / us, peak }'
  last_median=$median
}

ratio() {
  awk -v name="$1" -v a="$2" -v b="$3" 'BEGIN { printf "  %s: %.2f (target 1.5)\n", name, a / b }'
}

for n in "${sizes[@]}"; do
  need=$(( n * (81 + 30 + 81) * 2 / 1024 ))  # KiB: cards, compressed, expansion output, room
  free=$(df -Pk "$data" | awk 'NR == 2 {print $4}')
  if [ "$free" -lt "$need" ]; then
    echo "$n records: skipped, $((free / 1024)) MiB free and $((need / 1024)) MiB needed"
    continue
  fi
  cards="$data/cards-$n.dat"
  compressed="$data/compressed-$n.dat"
  [ -s "$cards" ] || "$build/bench/gen_obs" cards "$n" "$cards"
  [ -s "$compressed" ] || "$build/bench/gen_obs" compressed "$n" "$compressed"
  echo "$n records ($(( $(stat -c %s "$cards") / 1000000 )) MB of cards, $(( $(stat -c %s "$compressed") / 1000000 )) MB compressed):"

  printf 'BENCH RUN OF ALL YEARS\r\n1473270011206\r\n  2.0  4.0  6.0  8.0 10.0\r\n' >"$data/request"
  measure "wc -l" "$cards" /dev/null wc -l "$cards"
  base=$last_median
  if [ $have_wfdist = 1 ]; then
    measure "wfdist" "$cards" "$data/request" "$build/wfdist/wfdist" "$cards"
    ratio "wfdist / wc -l" "$last_median" "$base"
  fi

  out_bytes=$(( n * 81 ))
  printf '1\r\n' >"$data/option"
  rm -f "$data/copy.out"
  measure "copy_bytes" "$compressed" /dev/null "$build/bench/copy_bytes" "$compressed" "$data/copy.out" "$out_bytes"
  base=$last_median
  if [ $have_sfobex = 1 ]; then
    rm -f "$data/expanded.out"
    measure "sfobex (expansion)" "$compressed" "$data/option" "$build/sfobex/sfobex" "$compressed" "$data/expanded.out"
    ratio "sfobex / copy_bytes" "$last_median" "$base"
    if [ "$(stat -c %s "$data/expanded.out")" != "$out_bytes" ]; then
      echo "  (the expansion wrote $(stat -c %s "$data/expanded.out") bytes, not $out_bytes)"
    fi
  fi
  rm -f "$data/copy.out" "$data/expanded.out"
done

echo "microbenchmarks:"
"$build/bench/micro_bench" --benchmark_min_time=0.2
