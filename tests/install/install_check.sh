#!/usr/bin/env bash
# Installs the build into a temporary root (DESTDIR) and runs the installed
# programs from there, with nothing of the build tree on their PATH, on the
# example data.
#
#   install_check.sh CMAKE BUILD_DIR SOURCE_DIR PROGRAM...
#
# PROGRAM... are the programs the build has; each must be installed with its
# manual page.
set -u
cmake=$1 build=$2 source=$3
shift 3
programs=("$@")
root=$(mktemp -d)
work=$(mktemp -d)
trap 'rm -rf "$root" "$work"' EXIT

fail=0
problem() { echo "FAIL: $*"; fail=1; }

if ! DESTDIR="$root" "$cmake" --install "$build" --prefix /usr > "$work/install.log" 2>&1; then
  cat "$work/install.log"
  echo "FAIL: cmake --install failed"
  exit 1
fi
prefix=$root/usr
doc=$prefix/share/doc/weatherobs

for program in "${programs[@]}"; do
  [ -x "$prefix/bin/$program" ] || problem "bin/$program is not installed"
  [ -s "$prefix/share/man/man1/$program.1.gz" ] || problem "share/man/man1/$program.1.gz is not installed"
done
for file in README.md docs/architecture.md docs/batch.md SFOBEX.RME copyright changelog.Debian.gz; do
  [ -s "$doc/$file" ] || problem "share/doc/weatherobs/$file is not installed"
done
cmp -s "$source/docs/SFOBEX.RME" "$doc/SFOBEX.RME" || problem "the installed SFOBEX.RME differs"
# Nothing but programs, manual pages, documentation and the package's notes
# to lintian.
others=$(cd "$root" && find . -type f ! -path './usr/bin/*' ! -path './usr/share/man/man1/*' \
                        ! -path './usr/share/doc/weatherobs/*' ! -path './usr/share/lintian/overrides/weatherobs')
[ -z "$others" ] || problem "unexpected files installed: $others"

# Runs an installed program in the work folder with a bare environment.
installed() { (cd "$work" && env -i PATH="$prefix/bin:/usr/bin:/bin" "$@"); }
cp "$source/examples/wfdist.req" "$source/examples/cards.dat" "$work/"

has() { [[ " ${programs[*]} " == *" $1 "* ]]; }

if has wfdist; then
  installed wfdist cards.dat < "$work/wfdist.req" > "$work/report.txt" 2> "$work/report.err"
  status=$?
  [ "$status" = 0 ] || problem "installed wfdist: status $status: $(cat "$work/report.err")"
  expected=$source/tests/e2e/wfdist/example/stdout
  if [ -f "$expected" ]; then
    cmp -s "$expected" "$work/report.txt" || problem "installed wfdist: the example report differs"
  fi
  [ "$(tail -c 32 "$work/report.txt" | tr -d '\r\n' | tail -c 26)" = "Stop - Program terminated." ] ||
    problem "installed wfdist: the report does not end with the stop message"
fi

if has windrose; then
  installed windrose cards.dat < "$work/wfdist.req" > "$work/rose.svg" 2> "$work/rose.err"
  status=$?
  [ "$status" = 0 ] || problem "installed windrose: status $status: $(cat "$work/rose.err")"
  [ -s "$work/rose.err" ] && problem "installed windrose wrote on standard error: $(cat "$work/rose.err")"
  head -n 1 "$work/rose.svg" | grep -q '^<?xml ' || problem "installed windrose: no XML declaration"
  [ "$(tail -n 1 "$work/rose.svg")" = "</svg>" ] || problem "installed windrose: the picture is cut short"
  segments=$(grep -c 'class="segment"' "$work/rose.svg")
  installed windrose --sectors 12 --format csv cards.dat < "$work/wfdist.req" > "$work/rose.csv" ||
    problem "installed windrose --format csv: status $?"
  [ "$(grep -c '' "$work/rose.csv")" = 16 ] || problem "installed windrose: the CSV table is not 16 lines"
  [ "$segments" = 216 ] || problem "installed windrose: $segments petal segments, expected 36 times 6"
fi

if has sfobex; then
  if [ -f "$source/examples/station.cmp" ]; then
    cp "$source/examples/station.cmp" "$work/"
    echo 0 | installed sfobex station.cmp > "$work/edit.txt" 2> "$work/edit.err"
    status=$?
    [ "$status" = 0 ] || problem "installed sfobex, edit: status $status: $(cat "$work/edit.err")"
    grep -q 'STN  YR MO DA HR' "$work/edit.txt" || problem "installed sfobex, edit: no heading"
    echo 1 | installed sfobex station.cmp expanded.dat > "$work/expand.txt" 2> "$work/expand.err"
    status=$?
    [ "$status" = 0 ] || problem "installed sfobex, expansion: status $status: $(cat "$work/expand.err")"
    if [ -s "$work/expanded.dat" ]; then
      bad=$(LC_ALL=C awk '{ if (length($0) != 80 || substr($0, 80) != "\r") n++ } END { print n + 0 }' \
              "$work/expanded.dat")
      [ "$bad" = 0 ] || problem "installed sfobex: $bad cards are not 79 columns and CR LF"
      records=$(grep -c '' "$work/station.cmp")
      cards=$(grep -c '' "$work/expanded.dat")
      [ "$records" = "$cards" ] || problem "installed sfobex: $cards cards for $records records"
    else
      problem "installed sfobex: no cards written"
    fi
  else
    echo "no examples/station.cmp yet: the installed sfobex is not run"
  fi
fi

if has obsimport; then
  python3 "$source/examples/make_isd.py" --days 3 --gzip "$work/station.isd.gz"
  installed obsimport station.isd.gz -o imported.cmp > "$work/import.out" 2> "$work/import.err"
  status=$?
  [ "$status" = 0 ] || problem "installed obsimport: status $status: $(cat "$work/import.err")"
  # 72 hours, of which the two with a variable wind are dropped by default
  [ "$(grep -c '' "$work/imported.cmp" 2>/dev/null)" = 70 ] ||
    problem "installed obsimport: $(grep -c '' "$work/imported.cmp" 2>/dev/null) records, expected 70"
  grep -q '^obsimport: summary' "$work/import.err" || problem "installed obsimport: no summary"
fi

if has windclim; then
  installed windclim table --format json cards.dat > "$work/cards.json" 2> "$work/windclim.err" ||
    problem "installed windclim table: status $?: $(cat "$work/windclim.err")"
  installed windclim merge cards.json cards.json > "$work/merged.json" 2> "$work/windclim.err" ||
    problem "installed windclim merge: status $?: $(cat "$work/windclim.err")"
  grep -q '"hours": 4368' "$work/merged.json" || problem "installed windclim: the merge is not twice the hours"
fi

if [ "$fail" = 0 ]; then echo "install: passed"; else echo "install: failed"; fi
exit "$fail"
