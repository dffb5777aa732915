#!/usr/bin/env bash
# Times windclim table on a large generated ISD input against the least a
# tool can do with the same bytes (the obsimport benchmark's timing).
#
#   bench/windclim_obs.sh [YEARS...]     (default: 10 station-years)
#
# Environment: BUILD_DIR, RUNS, CPUS as for bench/obsimport.sh.
#
#   windclim table on the plain file  vs  wc -l on the same file   (target 2)
#   windclim table on the gzip file   vs  zcat of the same file     (target 1.3)
set -euo pipefail
cd "$(dirname "$0")/.."
years=("$@")
[ ${#years[@]} -eq 0 ] && years=(10)

. bench/obsimport_timing.sh
cmake --build "$build" --target windclim >/dev/null
windclim="$build/windclim/windclim"

echo "processors: $("${confine[@]}" nproc)"
for n in "${years[@]}"; do
  isd_input "$n"
  plain_and_gzip "$n" "$plain" "$gz" "windclim table" 2 1.3 "$windclim" table
done
