#!/usr/bin/env bash
# Times windclim on large generated inputs against the least a tool can do
# with the same bytes, and reports its peak memory.
#
#   bench/windclim.sh [CARDS]      (default: 10000000 cards)
#
# Environment: BUILD_DIR (default build/bench, configured Release if absent),
# RUNS (default 5; the median is shown), TABLES (default 10000).
#
#   windclim table on the card file (JSON out)   vs  wc -l on the same file   (target 1.5)
#   windclim merge of TABLES station-year tables                              (target 1 s)
#   windclim table, the general path alone (WEATHEROBS_GENERAL_PATH=1)        (reported)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${BUILD_DIR:-build/bench}
runs=${RUNS:-5}
cards=${1:-10000000}
tables=${TABLES:-10000}

WEATHEROBS_WITH_BENCH=1 bash scripts/setup.sh
[ -f "$build/build.ninja" ] || cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_INTERPROCEDURAL_OPTIMIZATION=ON >/dev/null
cmake --build "$build" --target gen_obs windclim >/dev/null
windclim="$build/windclim/windclim"
data="$build/bench-data"
mkdir -p "$data"
echo "cores: $(nproc); load: $(cut -d' ' -f1-3 /proc/loadavg)"

source bench/timing.sh

crd="$data/windclim-$cards.crd"
[ -f "$crd" ] || "$build/bench/gen_obs" cards "$cards" "$crd"
cat "$crd" > /dev/null
echo "$cards cards:"
measure "wc -l" "$crd" wc -l "$crd"
wc_us=$last_median
measure "windclim table" "$crd" "$windclim" table --format json "$crd"
ratio "windclim table / wc -l" "$last_median" "$wc_us" 1.5
WEATHEROBS_GENERAL_PATH=1 measure "windclim table, general path" "$crd" \
  "$windclim" table --format json "$crd"
ratio "general path alone / wc -l" "$last_median" "$wc_us" -

# Station-year tables: ten different years of cards, each table copied to make TABLES.
dir="$data/windclim-tables-$tables"
if [ ! -f "$dir/done" ]; then
  rm -rf "$dir" && mkdir -p "$dir"
  for y in 0 1 2 3 4 5 6 7 8 9; do
    dd if="$crd" of="$dir/year$y.crd" bs=81 skip=$(( y * 8760 )) count=8760 status=none
    "$windclim" table --format json "$dir/year$y.crd" > "$dir/year$y.json"
  done
  for ((i = 0; i < tables; i++)); do cp "$dir/year$(( i % 10 )).json" "$dir/t$i.json"; done
  rm -f "$dir"/year*
  touch "$dir/done"
fi
measure "merge of $tables tables" - "$windclim" merge "$dir"/t*.json
ratio "merge, seconds" "$last_median" 1000000 1
