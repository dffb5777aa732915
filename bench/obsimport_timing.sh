# The timing code of the obsimport benchmarks, sourced by them from the
# project root: builds obsimport (Release, link-time optimisation) and
# defines `measure` and `ratio`. Reads BUILD_DIR, RUNS and CPUS (see
# obsimport.sh); sets `program` and `data`.
build=${BUILD_DIR:-build/bench}
runs=${RUNS:-5}

WEATHEROBS_WITH_BENCH=1 bash scripts/setup.sh
[ -f "$build/build.ninja" ] || cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_INTERPROCEDURAL_OPTIMIZATION=ON >/dev/null
cmake --build "$build" --target obsimport >/dev/null
program="$build/obsimport/obsimport"
data="$build/bench-data"
mkdir -p "$data"
gnu_time=/usr/bin/time
confine=()
[ -n "${CPUS:-}" ] && confine=(taskset -c "$CPUS")

# Median wall time in microseconds (last_median) and peak RSS in KiB
# (last_peak) of RUNS runs:  measure NAME INPUT COMMAND...
measure() {
  local name=$1 input=$2; shift 2
  local times=() peak=0 i t0 t1 rss status
  cat "$input" >/dev/null  # warm the page cache
  for ((i = 0; i < runs; i++)); do
    t0=$(date +%s%N)
    status=0
    "${confine[@]}" "$gnu_time" -f '%M' -o "$data/.rss" "$@" >/dev/null 2>"$data/.err" || status=$?
    t1=$(date +%s%N)
    [ $status = 0 ] || echo "  ($name ended with status $status: $(head -c 200 "$data/.err"))"
    times+=($(( (t1 - t0) / 1000 )))
    rss=$(tail -n 1 "$data/.rss")
    [ "$rss" -gt "$peak" ] && peak=$rss
  done
  last_median=$(printf '%s\n' "${times[@]}" | sort -n | sed -n "$(( (runs + 1) / 2 ))p")
  last_peak=$peak
  awk -v name="$name" -v us="$last_median" -v bytes="$(stat -c %s "$input")" -v peak="$peak" 'BEGIN {
    printf "  %-26s %8.3f s %8.1f MB/s %8d KiB peak\n", name, us / 1e6, bytes / us, peak }'
}

ratio() {
  awk -v name="$1" -v a="$2" -v b="$3" -v target="$4" 'BEGIN { printf "  %s: %.2f (target %s)\n", name, a / b, target }'
}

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
