#!/usr/bin/env bash
# Runs the recipe of docs/batch.md, as written there, on a few generated
# station-years and checks every result.
#
#   batch_check.sh BATCH_MD WFDIST [WINDROSE]
#
# The script, the xargs line, the parallel line and the checking loop are
# taken from the fenced blocks of the document, so the document is what is
# tested. GNU parallel is tried only where it is installed.
set -u
doc=$1
. "$(dirname "$0")/doc_recipe.sh"
offer wfdist "$2"
if [ $# -ge 3 ]; then offer windrose "$3"; fi
doc_blocks "$doc"
script=$(grep -l '^# summarise-one' "$work"/block*.sh | head -n 1)
xargs_line=$(grep -h 'xargs' "$work"/block*.sh | head -n 1)
parallel_line=$(grep -h '^parallel ' "$work"/block*.sh | head -n 1)
check_loop=$(grep -l 'for report in' "$work"/block*.sh | head -n 1)
[ -n "$script" ] && [ -n "$xargs_line" ] && [ -n "$check_loop" ] || {
  echo "FAIL: the document lacks the script, the xargs line or the checking loop"; exit 1; }

# Station-years of cards: a few hours of every month, winds from a fixed
# sequence, one calm a day.
make_cards() {  # station year count -> cards on standard output
  awk -v station="$1" -v year="$2" -v days="$3" 'BEGIN {
    for (month = 1; month <= 12; month++)
      for (day = 1; day <= days; day++)
        for (hour = 0; hour < 24; hour += 6) {
          k = (station * 7 + year * 3 + month * 31 + day * 5 + hour) % 97
          dir = (hour == 0) ? 0 : 1 + k % 36
          speed = (hour == 0) ? 0 : 1 + k % 25
          printf "%05d%02d%02d%02d%02d---%22s%02d%2d%37s0\r\n", station, year, month, day, hour, "", dir, speed, ""
        }
  }'
}

run_recipe() {  # folder "command"
  local folder=$1 command=$2
  mkdir -p "$folder/cards"
  cp "$script" "$folder/summarise-one"
  chmod +x "$folder/summarise-one"
  local expected=()
  for station in 10001 10002 10003; do
    for year in 85 05; do
      make_cards "$station" "$year" 2 > "$folder/cards/$station-$year.dat"
      expected+=("$station-$year")
    done
  done
  # One station-year whose card carries a speed of 100 knots or more.
  { make_cards 20002 90 1; printf '2000290120100---%22s09J5%37s0\r\n' "" ""; } > "$folder/cards/20002-90.dat"

  (cd "$folder" && bash -c "$command")
  local status=$?
  [ "$status" = 123 ] || problem "$command: status $status, expected 123 for the one bad station-year"

  for name in "${expected[@]}"; do
    local report="$folder/cards/$name.txt"
    if [ ! -s "$report" ]; then problem "$name: no report"; continue; fi
    tail -c 64 "$report" | grep -q 'Stop - Program terminated.' || problem "$name: report without the stop message"
    [ "$(tail -c 32 "$report" | tr -d '\r\n' | tail -c 26)" = "Stop - Program terminated." ] ||
      problem "$name: the report does not end with the stop message"
    grep -q 'INPUT SUMMARY' "$report" || problem "$name: no input summary"
    local station=${name%-*} year=${name#*-}
    # Input summary: the station, the year and all 96 cards of the year.
    tr -d '\r' < "$report" | grep -Eq "^ +$station +$((10#$year)) +96$" ||
      problem "$name: input summary is not station $station, year $year, 96 records"
    # The title: the station and the four-digit year, 20yy up to this year.
    local full=19$year
    [ "$year" -le "$(date -u +%y)" ] && full=20$year
    grep -q "STATION $station YEAR $full " "$report" || problem "$name: the title is not station $station, year $full"
    if command -v windrose > /dev/null; then
      grep -q "YEAR $full " "$folder/cards/$name.svg" || problem "$name: the wind rose does not show $full"
    fi
    [ -e "$folder/cards/$name.err" ] && problem "$name: error output $(cat "$folder/cards/$name.err")"
    if command -v windrose > /dev/null; then
      tail -n 1 "$folder/cards/$name.svg" 2>/dev/null | grep -q '^</svg>$' || problem "$name: no wind rose"
    fi
  done
  grep -q 'run-time error F6101: READ(cards/20002-90.dat)' "$folder/cards/20002-90.err" 2>/dev/null ||
    problem "bad station-year: no error report in its .err file"

  # The document's own check names the bad station-year and only that one.
  local found
  found=$(cd "$folder" && bash "$check_loop")
  [ "$found" = "cards/20002-90.txt: no stop
cards/20002-90.txt: not a complete report
cards/20002-90.txt: not the station and year of its cards" ] ||
    problem "the checking loop of the document reported: $found"
}

run_recipe "$work/xargs" "$xargs_line"
if command -v parallel > /dev/null && parallel --version 2>/dev/null | grep -q 'GNU parallel'; then
  # GNU parallel ends with the number of failed jobs: 1 here.
  run_recipe "$work/parallel" "$parallel_line; [ \$? = 1 ] && exit 123"
else
  echo "GNU parallel is not installed: its line of the recipe is not run"
fi

if [ "$fail" = 0 ]; then echo "batch: passed"; else echo "batch: failed"; fi
exit "$fail"
