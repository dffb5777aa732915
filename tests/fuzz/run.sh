#!/usr/bin/env bash
# Builds the fuzz targets and runs each of them for a while; any finding
# (crash, leak, sanitizer report, timeout, memory above the limit) fails.
#
#   tests/fuzz/run.sh SECONDS
#
# Each target runs SECONDS with inputs of up to 4 KiB, then a while more
# (LONG_SECONDS, a third of SECONDS by default) with inputs of up to 4 MiB
# to reach long lines. The seeds of tests/fuzz/corpus/<target>/ are copied to
# a working corpus under build/fuzz/, which keeps growing from run to run;
# the inputs of findings are kept in build/fuzz/findings/.
set -euo pipefail
cd "$(dirname "$0")/../.."
seconds=${1:?usage: tests/fuzz/run.sh SECONDS}
long_seconds=${LONG_SECONDS:-$(( seconds / 3 > 5 ? seconds / 3 : 5 ))}

WEATHEROBS_WITH_CLANG=1 bash scripts/setup.sh
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz

build=build/fuzz
mkdir -p "$build/findings"
# The memory limit is for what a target holds, not for AddressSanitizer's
# quarantine of freed blocks, which by default may grow to 256 MiB by itself.
export ASAN_OPTIONS=${ASAN_OPTIONS:-quarantine_size_mb=64}
failed=()
for exe in "$build"/tests/fuzz/*_fuzz; do
  [ -x "$exe" ] || continue
  name=$(basename "$exe")
  work="$build/corpus/$name"
  mkdir -p "$work"
  [ -d "tests/fuzz/corpus/$name" ] && cp -n tests/fuzz/corpus/"$name"/* "$work"/ 2>/dev/null || true
  common=(-rss_limit_mb=256 -timeout=10 -print_final_stats=1
          "-artifact_prefix=$build/findings/$name-")
  for pass in "4096 $seconds" "4194304 $long_seconds"; do
    read -r max_len time <<<"$pass"
    echo "=== $name: $time s, inputs up to $max_len bytes"
    len_control=100; [ "$max_len" -gt 4096 ] && len_control=0
    if ! "$exe" "${common[@]}" -max_len="$max_len" -len_control="$len_control" -max_total_time="$time" \
         "$work" > "$build/findings/$name-$max_len.log" 2>&1; then
      failed+=("$name (max_len $max_len)")
      tail -n 60 "$build/findings/$name-$max_len.log"
    else
      grep -E '^(stat::number_of_executed_units|stat::peak_rss_mb)' \
        "$build/findings/$name-$max_len.log" || true
    fi
  done
done

if [ ${#failed[@]} -gt 0 ]; then
  echo "fuzzing found problems in: ${failed[*]}; inputs in $build/findings/"
  exit 1
fi
echo "fuzzing found nothing"
