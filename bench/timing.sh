# The timing of the benchmarks, sourced by them from the project root once
# `data` (their scratch folder) and `runs` are set; `confine` may hold a
# command prefix (an array: taskset -c CPUS).
#
#   measure NAME INPUT COMMAND...
#     runs COMMAND RUNS times and prints NAME, the median wall time, INPUT's
#     bytes a second of it (INPUT - : none) and the peak RSS; sets last_median (microseconds)
#     and last_peak (KiB). Standard input comes from $measure_stdin (default
#     /dev/null), standard output goes to $measure_stdout (default
#     /dev/null); before each run that file and every argument ending in
#     .out are removed, and $measure_before (a shell command) is run.
#     Set them for one call: measure_stdin=FILE measure NAME INPUT COMMAND...
#   ratio NAME A B TARGET
#     prints A / B beside its target.
gnu_time=/usr/bin/time
last_median=0
last_peak=0
[ -n "${confine+set}" ] || confine=()

measure() {
  local name=$1 input=$2; shift 2
  local stdin=${measure_stdin:-/dev/null} stdout=${measure_stdout:-/dev/null}
  local times=() peak=0 i f t0 t1 rss status
  [ "$input" = - ] || cat "$input" >/dev/null  # warm the page cache
  for ((i = 0; i < runs; i++)); do
    [ "$stdout" = /dev/null ] || rm -f "$stdout"
    for f in "$@"; do case $f in *.out) rm -f "$f" ;; esac; done
    [ -z "${measure_before:-}" ] || bash -c "$measure_before"
    t0=$(date +%s%N)
    status=0
    "${confine[@]}" "$gnu_time" -f '%M' -o "$data/.rss" "$@" <"$stdin" >"$stdout" 2>"$data/.err" ||
      status=$?
    t1=$(date +%s%N)
    [ $status = 0 ] || echo "  ($name ended with status $status: $(head -c 200 "$data/.err" | tr -d '\r'))"
    times+=($(( (t1 - t0) / 1000 )))
    rss=$(tail -n 1 "$data/.rss")
    [ "$rss" -gt "$peak" ] && peak=$rss
  done
  last_median=$(printf '%s\n' "${times[@]}" | sort -n | sed -n "$(( (runs + 1) / 2 ))p")
  last_peak=$peak
  local bytes=0
  [ "$input" = - ] || bytes=$(stat -c %s "$input")
  awk -v name="$name" -v us="$last_median" -v bytes="$bytes" -v peak="$peak" 'BEGIN {
    if (bytes > 0) printf "  %-30s %9.3f s %9.1f MB/s %8d KiB peak\n", name, us / 1e6, bytes / us, peak
    else printf "  %-30s %9.3f s %8d KiB peak\n", name, us / 1e6, peak }'
}

ratio() {
  awk -v name="$1" -v a="$2" -v b="$3" -v target="$4" 'BEGIN {
    printf "  %-44s %.2f (target %s)\n", name ":", a / b, target }'
}
