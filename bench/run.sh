#!/usr/bin/env bash
# Times the two programs on large generated inputs against the least a tool
# can do with the same bytes, side by side in one run, and reports their peak
# memory and, where valgrind is installed, their instructions per record.
#
#   bench/run.sh [SIZES...]      (default: 100000 1000000 10000000 records)
#
# Environment: BUILD_DIR (default build/bench, configured Release if absent),
# RUNS (default 5; the median is shown), CALLGRIND_RECORDS (default 1000000;
# 0 skips the instruction counts).
#
#   wfdist  on the card file, full-year window    vs  wc -l on the same file      (target 1.2)
#   wfdist  on cards that all fall back             vs  the general path, same file (target 1.1)
#   sfobex  option 1, the expansion                 vs  copy_bytes, same bytes out   (target 1.0)
#                                                   and block_copy, 256 KiB blocks
#   sfobex  option 0 on every tenth hour missing    vs  block_copy writing the report (target 1.5)
#
# Every writer starts from a removed output file. Peak RSS target: < 4 MiB.
# The general path is the one WEATHEROBS_GENERAL_PATH=1 forces.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${BUILD_DIR:-build/bench}
runs=${RUNS:-5}
callgrind_records=${CALLGRIND_RECORDS:-1000000}
sizes=("$@")
[ ${#sizes[@]} -eq 0 ] && sizes=(100000 1000000 10000000)

WEATHEROBS_WITH_BENCH=1 bash scripts/setup.sh
[ -f "$build/build.ninja" ] || cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_INTERPROCEDURAL_OPTIMIZATION=ON >/dev/null
cmake --build "$build" --target gen_obs copy_bytes block_copy micro_bench wfdist sfobex >/dev/null
wfdist="$build/wfdist/wfdist"
sfobex="$build/sfobex/sfobex"

data="$build/bench-data"
mkdir -p "$data"
echo "cores: $(nproc); load: $(cut -d' ' -f1-3 /proc/loadavg)"

source bench/timing.sh

# Instructions per record of one run under callgrind, the general path
# forced when GENERAL is 1:
#   instructions NAME RECORDS STDIN COMMAND...
instructions() {
  local name=$1 records=$2 stdin=$3; shift 3
  for f in "$@"; do case $f in *.out) rm -f "$f" ;; esac; done
  WEATHEROBS_GENERAL_PATH=${GENERAL:-} valgrind --tool=callgrind --callgrind-out-file=/dev/null \
    "$@" <"$stdin" >/dev/null 2>"$data/.cg" || true
  awk -v name="$name" -v n="$records" '/Collected :/ { gsub(",", "", $NF);
    printf "  %-30s %9.0f instructions per record\n", name, $NF / n }' "$data/.cg"
}

printf 'BENCH RUN OF ALL YEARS\r\n1473270011206\r\n  2.0  4.0  6.0  8.0 10.0\r\n' >"$data/request"
printf '1\r\n' >"$data/option1"
printf '0\r\n' >"$data/option0"

inputs() {  # makes the inputs of a size
  local n=$1
  [ -s "$data/cards-$n.dat" ] || "$build/bench/gen_obs" cards "$n" "$data/cards-$n.dat"
  [ -s "$data/compressed-$n.dat" ] || "$build/bench/gen_obs" compressed "$n" "$data/compressed-$n.dat"
  [ -s "$data/gaps-$n.dat" ] || "$build/bench/gen_obs" gaps "$n" "$data/gaps-$n.dat"
  [ -s "$data/blank-tens-$n.dat" ] || "$build/bench/gen_obs" blank-tens "$n" "$data/blank-tens-$n.dat"
}

for n in "${sizes[@]}"; do
  need=$(( n * (81 * 2 + 30 * 2 + 81 * 2 + 60) / 1024 ))  # KiB: inputs, outputs, report
  free=$(df -Pk "$data" | awk 'NR == 2 {print $4}')
  if [ "$free" -lt "$need" ]; then
    echo "$n records: skipped, $((free / 1024)) MiB free and $((need / 1024)) MiB needed"
    continue
  fi
  inputs "$n"
  cards="$data/cards-$n.dat" compressed="$data/compressed-$n.dat"
  gaps="$data/gaps-$n.dat" blank="$data/blank-tens-$n.dat"
  echo "$n records ($(( $(stat -c %s "$cards") / 1000000 )) MB of cards, $(( $(stat -c %s "$compressed") / 1000000 )) MB compressed):"

  measure "wc -l" "$cards" wc -l "$cards"
  base=$last_median
  measure_stdin="$data/request" measure "wfdist" "$cards" "$wfdist" "$cards"
  ratio "wfdist / wc -l" "$last_median" "$base" 1.2

  measure_stdin="$data/request" measure "wfdist, all fall back" "$blank" "$wfdist" "$blank"
  fast=$last_median
  measure_stdin="$data/request" measure "  the same, general path" "$blank" \
    env WEATHEROBS_GENERAL_PATH=1 "$wfdist" "$blank"
  ratio "all fall back / general path" "$fast" "$last_median" 1.1

  out_bytes=$(( n * 81 ))
  measure "copy_bytes" "$compressed" \
    "$build/bench/copy_bytes" "$compressed" "$data/copy.out" "$out_bytes"
  copy=$last_median
  measure "block_copy" "$compressed" \
    "$build/bench/block_copy" "$compressed" "$data/copy.out" "$out_bytes"
  block=$last_median
  measure_stdin="$data/option1" measure "sfobex (expansion)" "$compressed" \
    "$sfobex" "$compressed" "$data/expanded.out"
  ratio "sfobex / copy_bytes" "$last_median" "$copy" 1.0
  ratio "sfobex / block_copy" "$last_median" "$block" -
  if [ "$(stat -c %s "$data/expanded.out")" != "$out_bytes" ]; then
    echo "  (the expansion wrote $(stat -c %s "$data/expanded.out") bytes, not $out_bytes)"
  fi

  measure_stdin="$data/option0" measure_stdout="$data/report.txt" measure "sfobex (edit)" "$gaps" "$sfobex" "$gaps"
  edit=$last_median
  report_bytes=$(stat -c %s "$data/report.txt")
  cp "$data/report.txt" "$data/report.src"
  measure "block_copy of the report" "$gaps" \
    "$build/bench/block_copy" "$gaps" "$data/copy.out" "$report_bytes" "$data/report.src"
  ratio "sfobex edit / block_copy of the report" "$edit" "$last_median" 1.5
  rm -f "$data/copy.out" "$data/expanded.out" "$data/report.txt" "$data/report.src"
done

if [ "$callgrind_records" -gt 0 ] && command -v valgrind >/dev/null; then
  n=$callgrind_records
  inputs "$n"
  echo "instructions per record, $n records (callgrind):"
  for path in fast general; do
    GENERAL=; [ $path = general ] && GENERAL=1
    instructions "wfdist, $path" "$n" "$data/request" "$wfdist" "$data/cards-$n.dat"
    instructions "wfdist all fall back, $path" "$n" "$data/request" "$wfdist" \
      "$data/blank-tens-$n.dat"
    instructions "sfobex expansion, $path" "$n" "$data/option1" "$sfobex" \
      "$data/compressed-$n.dat" "$data/expanded.out"
    instructions "sfobex edit, $path" "$n" "$data/option0" "$sfobex" "$data/gaps-$n.dat"
  done
  GENERAL=
  instructions "wc -l" "$n" /dev/null wc -l "$data/cards-$n.dat"
  rm -f "$data/expanded.out"
fi

echo "microbenchmarks:"
"$build/bench/micro_bench" --benchmark_min_time=0.2
