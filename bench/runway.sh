#!/usr/bin/env bash
# Times windclim runway against windclim table on the same generated ISD
# input (the count is made once, with its sample of exact winds), and the
# heading search on the observations and on a table read back.
#
#   bench/runway.sh [YEARS...]     (default: 30 station-years)
#
# Environment: BUILD_DIR, RUNS, CPUS as for bench/obsimport.sh.
#
#   runway --runway 090 --runway 040      vs  table       (target: at most 1.10)
#   runway --best (180 headings)          vs  table       (target: at most 1 s more)
#   runway --best on the table by year, 36 sectors (the template method; reported)
set -euo pipefail
cd "$(dirname "$0")/.."
years=("$@")
[ ${#years[@]} -eq 0 ] && years=(30)

. bench/obsimport_timing.sh
cmake --build "$build" --target windclim >/dev/null
windclim="$build/windclim/windclim"

echo "processors: $("${confine[@]}" nproc)"
for n in "${years[@]}"; do
  isd_input "$n"
  echo "$n station-years ($(( $(stat -c %s "$plain") / 1000000 )) MB plain):"
  measure "table" "$plain" "$windclim" table --sectors 36 "$plain"
  base=$last_median
  measure "runway, two runways" "$plain" "$windclim" runway --sectors 36 --runway 090 \
    --runway 040 "$plain"
  ratio "runway / table" "$last_median" "$base" 1.10
  measure "runway --best" "$plain" "$windclim" runway --sectors 36 --best "$plain"
  awk -v a="$last_median" -v b="$base" 'BEGIN { printf "  runway --best - table: %.3f s (target 1 s)\n", (a - b) / 1e6 }'
  measure "runway --best, a system" "$plain" "$windclim" runway --sectors 36 --runway 090 --best "$plain"
  awk -v a="$last_median" -v b="$base" 'BEGIN { printf "  runway --runway 090 --best - table: %.3f s (target 1 s)\n", (a - b) / 1e6 }'
  json="$data/isd-$n-years-by-year.json"
  "$windclim" table --format json --sectors 36 --by year "$plain" > "$json"
  measure "table of the JSON, by year" "$json" "$windclim" table "$json"
  base=$last_median
  measure "runway --best on the JSON" "$json" "$windclim" runway --runway 090 --best "$json"
  awk -v a="$last_median" -v b="$base" 'BEGIN { printf "  template method, --best - table: %.3f s\n", (a - b) / 1e6 }'
done
