#!/usr/bin/env bash
# Times windclim weibull and windclim stats against windclim table on the
# same inputs: generated cards (the bulk card path) and generated ISD
# observations (obsimport's readers). Each answer keeps every panel's sample
# of exact winds and works from it; the target is at most 10 % over the table.
#
#   bench/windclim_answers.sh [CARDS] [YEARS]   (default: 10000000 cards, 10 station-years)
#
# Environment: BUILD_DIR, RUNS, CPUS as for bench/obsimport.sh (the set-up
# is bench/windclim_answer_timing.sh's); CALLGRIND=0 leaves out the
# instruction counts (valgrind), which a loaded machine does not disturb as
# it does the wall times: of 500 000 of the cards, one station-year of ISD
# and the YEARS.
#
#   windclim weibull, windclim stats  vs  windclim table --format json   (target 1.10)
set -euo pipefail
cd "$(dirname "$0")/.."
default_years=10
answers=(weibull stats)
. bench/windclim_answer_timing.sh "$@"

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

echo "$cards_heading"
against_table "$crd" --sectors 12
echo "$isd_heading"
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
