#!/usr/bin/env bash
# Times obsimport on generated GHCNh period-of-record files (v1.1.0 layout,
# 329 columns) against the least a tool can do with the same bytes, and
# reports its peak memory at each size.
#
#   bench/obsimport_ghcnh.sh [YEARS...]     (default: 30 station-years)
#
# Environment: as for bench/obsimport.sh (BUILD_DIR, RUNS, CPUS); a plain
# file is decoded by several threads in blocks, a gzip file by one.
#
#   obsimport on the gzip file     vs  zcat of the same file to /dev/null
#   obsimport on the plain file    vs  wc -l on the same file
#
# Targets: <= 1.5 x zcat, <= 3 x wc -l, peak RSS the same at every size.
set -euo pipefail
cd "$(dirname "$0")/.."
years=("$@")
[ ${#years[@]} -eq 0 ] && years=(30)

. bench/obsimport_timing.sh

echo "processors: $("${confine[@]}" nproc)"
for n in "${years[@]}"; do
  plain="$data/ghcnh-$n-years.psv"
  gz="$plain.gz"
  if [ ! -s "$gz" ]; then
    python3 examples/make_ghcnh.py --layout 1.1.0 --years "$((2025 - n))-2024" "$plain"
    gzip -c -6 "$plain" > "$gz"
  fi
  plain_and_gzip "$n" "$plain" "$gz" obsimport 3 1.5 "$program"
done
