#!/usr/bin/env bash
# Times windclim weibull and windclim stats against windclim table on the
# same inputs: generated cards (the bulk card path) and generated ISD
# observations (obsimport's readers). Each answer keeps every panel's sample
# of exact winds and works from it; the target is at most 10 % over the table.
#
#   bench/windclim_answers.sh [CARDS] [YEARS]   (default: 10000000 cards, 10 station-years)
#
# Environment: BUILD_DIR, RUNS, CPUS as for bench/obsimport.sh.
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

echo "processors: $("${confine[@]}" nproc); load: $(cut -d' ' -f1-3 /proc/loadavg)"
crd="$data/windclim-$cards.crd"
[ -f "$crd" ] || "$build/bench/gen_obs" cards "$cards" "$crd"
echo "$cards cards ($(( $(stat -c %s "$crd") / 1000000 )) MB):"
against_table "$crd" --sectors 12
isd_input "$years"
echo "$years station-years of ISD ($(( $(stat -c %s "$plain") / 1000000 )) MB):"
against_table "$plain" --sectors 12
