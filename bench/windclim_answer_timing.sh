# The set-up of the benchmarks of windclim's answers against windclim table
# on the same inputs (windclim_answers.sh, runway.sh), sourced by them from
# the project root with their arguments, [CARDS] [YEARS], once
# `default_years` is set: the timing and the ISD inputs of
# bench/obsimport_timing.sh (BUILD_DIR, RUNS, CPUS), windclim and gen_obs
# built (`windclim`), CARDS generated cards (default 10 000 000; `crd`) and
# YEARS station-years of generated ISD (`plain`, `gz`), each made once, with
# their headings (`cards_heading`, `isd_heading`). Prints the processors and
# the load.
cards=${1:-10000000}
years=${2:-$default_years}

. bench/obsimport_timing.sh
cmake --build "$build" --target gen_obs windclim >/dev/null
windclim="$build/windclim/windclim"
echo "processors: $("${confine[@]}" nproc); load: $(cut -d' ' -f1-3 /proc/loadavg)"

crd="$data/windclim-$cards.crd"
[ -f "$crd" ] || "$build/bench/gen_obs" cards "$cards" "$crd"
cards_heading="$cards cards ($(( $(stat -c %s "$crd") / 1000000 )) MB):"
isd_input "$years"
isd_heading="$years station-years of ISD ($(( $(stat -c %s "$plain") / 1000000 )) MB):"

# windclim table --format json on one input, then each answer of `answers`
# (its subcommand and options, split at blanks; named by its subcommand) on
# the same input and options against it, each with the target of at most
# 1.10; sets `base`, the table's median:  against_table INPUT ARGS...
against_table() {
  local input=$1 answer
  shift
  measure "windclim table" "$input" "$windclim" table --format json "$@" "$input"
  base=$last_median
  for answer in "${answers[@]}"; do
    measure "windclim ${answer%% *}" "$input" "$windclim" $answer "$@" "$input"
    ratio "${answer%% *} / table" "$last_median" "$base" 1.10
  done
}
