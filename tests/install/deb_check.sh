#!/usr/bin/env bash
# Builds the Debian package of the build tree with CPack into a temporary
# folder and checks its contents and its dependencies, then lets lintian
# check it as a distribution would: any error or warning fails.
#
#   deb_check.sh CPACK BUILD_DIR PROGRAM...
#
# With SANITIZED=1 (a build with the sanitizers) their runtime libraries may
# be dependencies too. With HARDENED=1 (a build with the hardening flags)
# lintian must find every program hardened.
set -u
cpack=$1 build=$2
shift 2
programs=("$@")
if ! command -v dpkg-deb > /dev/null; then
  echo "skipped: dpkg-deb is not installed"
  exit 77
fi
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
if ! (cd "$build" && "$cpack" -G DEB -B "$out" > "$out/cpack.log" 2>&1); then
  cat "$out/cpack.log"
  echo "FAIL: cpack failed"
  exit 1
fi
deb=$(find "$out" -maxdepth 1 -name '*.deb' | head -n 1)
[ -n "$deb" ] || { echo "FAIL: no .deb made"; exit 1; }

fail=0
problem() { echo "FAIL: $*"; fail=1; }
contents=$(dpkg-deb -c "$deb" | awk '{ print $NF }')
for program in "${programs[@]}"; do
  grep -qx "./usr/bin/$program" <<< "$contents" || problem "the package lacks /usr/bin/$program"
  grep -qx "./usr/share/man/man1/$program.1.gz" <<< "$contents" ||
    problem "the package lacks the compressed manual page of $program"
done
for file in README.md SFOBEX.RME docs/batch.md copyright changelog.Debian.gz; do
  grep -qx "./usr/share/doc/weatherobs/$file" <<< "$contents" || problem "the package lacks $file"
done
# No manual page uncompressed; each one a gzip file that reads back as a page.
grep -q '^\./usr/share/man/.*\.1$' <<< "$contents" && problem "an uncompressed manual page"
unpacked=$out/unpacked
dpkg-deb -x "$deb" "$unpacked"
for program in "${programs[@]}"; do
  page=$unpacked/usr/share/man/man1/$program.1.gz
  [ -f "$page" ] && { gzip -dc "$page" | head -n 1 | grep -q '^\.TH '; } ||
    problem "$program.1.gz is not a compressed manual page"
done
doc=$unpacked/usr/share/doc/weatherobs
grep -q '^Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' \
  "$doc/copyright" 2>/dev/null || problem "the copyright file is not in Debian's format"
grep -qx 'License: Expat' "$doc/copyright" 2>/dev/null || problem "the copyright file does not give the Expat licence"
[ "$(dpkg-deb -f "$deb" Package)" = weatherobs ] || problem "package name $(dpkg-deb -f "$deb" Package)"
maintainer=$(dpkg-deb -f "$deb" Maintainer)
[ -n "$maintainer" ] || problem "no maintainer"
# The changelog names the package's version and is signed by its maintainer.
changelog=$(gzip -dc "$doc/changelog.Debian.gz" 2>/dev/null)
version=$(dpkg-deb -f "$deb" Version)
[ "$(head -n 1 <<< "$changelog" | cut -d ' ' -f 1-2)" = "weatherobs ($version)" ] ||
  problem "the changelog's entry is not of version $version: $(head -n 1 <<< "$changelog")"
grep -q "^ -- $maintainer  " <<< "$changelog" || problem "the changelog's entry is not signed by $maintainer"
[ -n "$(dpkg-deb -f "$deb" Description)" ] || problem "no description"
# The C and C++ runtime libraries, obsimport's gzip and CSV libraries, and
# the SVG and drawing libraries (with GLib) of windclim's PNG and PDF.
depends=$(dpkg-deb -f "$deb" Depends)
for dep in $(tr ',' '\n' <<< "$depends" | sed 's/(.*)//; s/ //g'); do
  case $dep in
    libc6 | libstdc++6 | libgcc-s1 | zlib1g | libcsv3 | librsvg2-2 | libcairo2 | libglib2.0-0) ;;
    libasan* | libubsan*) [ "${SANITIZED:-0}" = 1 ] || problem "dependency $dep in a build without sanitizers" ;;
    *) problem "unexpected dependency $dep (Depends: $depends)" ;;
  esac
done
# windclim loads its drawing libraries at run time: the package must name them.
if grep -qx './usr/bin/windclim' <<< "$contents"; then
  for need in librsvg2-2 libcairo2 libglib2.0-0; do
    tr ',' '\n' <<< "$depends" | sed 's/(.*)//; s/ //g' | grep -qx "$need" ||
      problem "windclim draws through $need, which Depends does not name (Depends: $depends)"
  done
fi
# lintian, where it can be installed (scripts/setup.sh installs it).
if command -v lintian > /dev/null; then
  lintian --fail-on error,warning --info "$deb" > "$out/lintian.log" 2>&1
  status=$?
  tags=$(grep -E '^[EWIPX]: ' "$out/lintian.log")
  [ "$status" = 0 ] || problem "lintian found errors or warnings (status $status):"$'\n'"$tags"
  if [ "${HARDENED:-0}" = 1 ]; then
    grep -q ' hardening-' <<< "$tags" && problem "lintian finds a program not hardened:"$'\n'"$(grep ' hardening-' <<< "$tags")"
  fi
  echo "lintian: ${tags:-no tags}"
elif command -v apt-get > /dev/null; then
  problem "lintian is not installed (Debian package lintian; bash scripts/setup.sh installs it)"
else
  echo "lintian: skipped: it is not installed and this machine has no apt-get to install it"
fi
if [ "$fail" = 0 ]; then echo "package: passed ($(basename "$deb"), Depends: $depends)"; else echo "package: failed"; fi
exit "$fail"
