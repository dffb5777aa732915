# The timing code of the obsimport benchmarks, sourced by them from the
# project root: builds obsimport (Release, link-time optimisation) and
# defines `measure` and `ratio`. Reads BUILD_DIR, RUNS and CPUS (see
# obsimport.sh); sets `program` and `data`. The timing itself is
# bench/timing.sh's.
build=${BUILD_DIR:-build/bench}
runs=${RUNS:-5}

WEATHEROBS_WITH_BENCH=1 bash scripts/setup.sh
[ -f "$build/build.ninja" ] || cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_INTERPROCEDURAL_OPTIMIZATION=ON >/dev/null
cmake --build "$build" --target obsimport >/dev/null
program="$build/obsimport/obsimport"
data="$build/bench-data"
mkdir -p "$data"
confine=()
[ -n "${CPUS:-}" ] && confine=(taskset -c "$CPUS")
source bench/timing.sh

# One size of a benchmark: the gzip file against zcat and the plain file
# against wc -l, each with its target:
#   plain_and_gzip YEARS PLAIN GZ NAME PLAIN_TARGET GZIP_TARGET COMMAND...
plain_and_gzip() {
  local n=$1 plain=$2 gz=$3 name=$4 plain_target=$5 gzip_target=$6 base
  shift 6
  echo "$n station-years ($(( $(stat -c %s "$plain") / 1000000 )) MB plain, $(( $(stat -c %s "$gz") / 1000000 )) MB gzip):"
  measure "zcat" "$gz" zcat "$gz"
  base=$last_median
  measure "$name (gzip)" "$gz" "$@" "$gz"
  ratio "$name gzip / zcat" "$last_median" "$base" "$gzip_target"
  measure "wc -l" "$plain" wc -l "$plain"
  base=$last_median
  measure "$name (plain)" "$plain" "$@" "$plain"
  ratio "$name plain / wc -l" "$last_median" "$base" "$plain_target"
}

# The generated ISD input of N station-years, plain and gzip, made once:
# sets `plain` and `gz`.  isd_input N
isd_input() {
  plain="$data/isd-$1-years.txt"
  gz="$plain.gz"
  if [ ! -s "$gz" ]; then
    python3 examples/make_isd.py --years "$((2021 - $1))-2020" "$plain"
    gzip -c -6 "$plain" > "$gz"
  fi
}
