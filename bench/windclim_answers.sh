#!/usr/bin/env bash
# Times windclim weibull and windclim stats against windclim table on the
# same inputs: generated cards (the bulk card path) and generated ISD
# observations (obsimport's readers). Each answer keeps every panel's sample
# of exact winds and works from it; the target is at most 10 % over the table.
#
#   bench/windclim_answers.sh [CARDS] [YEARS]   (default: 10000000 cards, 10 station-years)
#
# Environment: BUILD_DIR, RUNS, CPUS as for bench/obsimport.sh; CALLGRIND=0
# leaves out the instruction counts (valgrind), which a loaded machine does
# not disturb as it does the wall times: of 500 000 of the cards, one
# station-year of ISD and the YEARS.
#
#   windclim weibull, windclim stats  vs  windclim table --format json   (target 1.10)
set -euo pipefail
cd "$(dirname "$0")/.."
cards=${1:-10000000}
years=${2:-10}

. bench/obsimport_timing.sh
cmake --build "$build" --target gen_obs windclim >/dev/null
windclim="$build/windclim/windclim"

# The table, then each answer, on one input:  against_table INPUT ARGS...
against_table() {
  local input=$1 base
  shift
  measure "windclim table" "$input" "$windclim" table --format json "$@" "$input"
  base=$last_median
  for answer in weibull stats; do
    measure "windclim $answer" "$input" "$windclim" "$answer" "$@" "$input"
    ratio "$answer / table" "$last_median" "$base" 1.10
  done
}

# The instructions of a run under callgrind:  instructions COMMAND...
instructions() {
  valgrind --tool=callgrind --callgrind-out-file=/dev/null "$@" 2>&1 >/dev/null |
    sed -n 's/.*Collected : \([0-9]*\).*/\1/p'
}

# The same in instructions:  instructions_against_table NAME INPUT ARGS...
instructions_against_table() {
  local name=$1 input=$2 base n
  shift 2
  base=$(instructions "$windclim" table --format json "$@" "$input")
  echo "  $name: windclim table $base instructions"
  for answer in weibull stats; do
    n=$(instructions "$windclim" "$answer" "$@" "$input")
    awk -v a="$answer" -v n="$n" -v b="$base" 'BEGIN {
      printf "    windclim %-8s %12d instructions, %+.1f %% (target +10 %%)\n", a, n, 100 * (n / b - 1) }'
  done
}

echo "processors: $("${confine[@]}" nproc); load: $(cut -d' ' -f1-3 /proc/loadavg)"
crd="$data/windclim-$cards.crd"
[ -f "$crd" ] || "$build/bench/gen_obs" cards "$cards" "$crd"
echo "$cards cards ($(( $(stat -c %s "$crd") / 1000000 )) MB):"
against_table "$crd" --sectors 12
isd_input "$years"
echo "$years station-years of ISD ($(( $(stat -c %s "$plain") / 1000000 )) MB):"
against_table "$plain" --sectors 12

if [ "${CALLGRIND:-1}" != 0 ] && command -v valgrind >/dev/null; then
  echo "instructions (callgrind):"
  head -c $(( 81 * 500000 )) "$crd" > "$data/windclim-answers-500000.crd"
  instructions_against_table "500000 cards" "$data/windclim-answers-500000.crd" --sectors 12
  year="$data/isd-2020.txt"
  [ -s "$year" ] || python3 examples/make_isd.py --year 2020 "$year"
  instructions_against_table "1 station-year of ISD" "$year" --sectors 12
  instructions_against_table "$years station-years of ISD" "$plain" --sectors 12
fi
