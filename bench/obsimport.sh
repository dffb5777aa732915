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
years=("$@")
[ ${#years[@]} -eq 0 ] && years=(10 100)

. bench/obsimport_timing.sh

echo "processors: $("${confine[@]}" nproc)"
for n in "${years[@]}"; do
  isd_input "$n"
  plain_and_gzip "$n" "$plain" "$gz" obsimport 2 1.5 "$program"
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
