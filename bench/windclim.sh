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

# The median wall time in seconds of RUNS runs, and the peak RSS in KiB:
#   measure COMMAND...
measure() {
  local times=() peak=0 i t0 t1 rss
  for ((i = 0; i < runs; i++)); do
    t0=$(date +%s%N)
    /usr/bin/time -f '%M' -o "$data/.rss" "$@" > /dev/null
    t1=$(date +%s%N)
    times+=($(( (t1 - t0) / 1000 )))
    rss=$(tail -n 1 "$data/.rss")
    [ "$rss" -gt "$peak" ] && peak=$rss
  done
  local median
  median=$(printf '%s\n' "${times[@]}" | sort -n | sed -n "$(( (runs + 1) / 2 ))p")
  echo "$median $peak"
}

crd="$data/windclim-$cards.crd"
[ -f "$crd" ] || "$build/bench/gen_obs" cards "$cards" "$crd"
cat "$crd" > /dev/null
read -r wc_us _ < <(measure wc -l "$crd")
read -r table_us table_rss < <(measure "$windclim" table --format json "$crd")
read -r general_us _ < <(WEATHEROBS_GENERAL_PATH=1 measure "$windclim" table --format json "$crd")
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", a / b }'; }
printf 'cards %d: windclim table %.3f s, wc -l %.3f s, ratio %s (target 1.5); peak RSS %d KiB\n' \
  "$cards" "$(ratio "$table_us" 1000000)" "$(ratio "$wc_us" 1000000)" "$(ratio "$table_us" "$wc_us")" "$table_rss"
printf 'cards %d: general path alone %.3f s, ratio to wc -l %s\n' \
  "$cards" "$(ratio "$general_us" 1000000)" "$(ratio "$general_us" "$wc_us")"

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
read -r merge_us merge_rss < <(measure "$windclim" merge "$dir"/t*.json)
printf 'merge of %d tables: %.3f s (target 1 s); peak RSS %d KiB\n' \
  "$tables" "$(ratio "$merge_us" 1000000)" "$merge_rss"
