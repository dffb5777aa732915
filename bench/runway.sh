#!/usr/bin/env bash
# Times windclim runway against windclim table on the same inputs (the
# count is made once, keeping each panel's sample of exact winds), and the
# heading search on the observations and on a table read back.
#
#   bench/runway.sh [CARDS] [YEARS]   (default: 10000000 cards, 30 station-years of ISD)
#
# Environment: BUILD_DIR, RUNS, CPUS as for bench/obsimport.sh; the set-up is
# bench/windclim_answer_timing.sh's.
#
#   runway --runway 090 --runway 040  vs  table --format json        (target: at most 1.10)
#   runway --best (180 headings)      vs  table, on YEARS of ISD     (target: at most 1 s more)
#   runway --best on the table of the ISD by year, 36 sectors (the template method; reported)
set -euo pipefail
cd "$(dirname "$0")/.."
default_years=30
answers=("runway --runway 090 --runway 040")
. bench/windclim_answer_timing.sh "$@"

# The time a run takes beyond the table's:  beyond NAME
beyond() {
  awk -v name="$1" -v a="$last_median" -v b="$base" 'BEGIN {
    printf "  %s - table: %.3f s (target 1 s)\n", name, (a - b) / 1e6 }'
}

echo "$cards_heading"
against_table "$crd"

echo "$isd_heading"
against_table "$plain" --sectors 36
measure "runway --best" "$plain" "$windclim" runway --sectors 36 --best "$plain"
beyond "runway --best"
measure "runway --runway 090 --best" "$plain" "$windclim" runway --sectors 36 --runway 090 --best \
  "$plain"
beyond "runway --runway 090 --best"
json="$data/isd-$years-years-by-year.json"
"$windclim" table --format json --sectors 36 --by year "$plain" > "$json"
echo "the table of the ISD by year ($years panels, 36 sectors) read back:"
measure "windclim table" "$json" "$windclim" table "$json"
base=$last_median
measure "runway --runway 090 --best" "$json" "$windclim" runway --runway 090 --best "$json"
beyond "template method, --best"
