#!/usr/bin/env bash
# Installs what the build and the tests need and this machine lacks.
# Idempotent: a machine that has everything is left as it is.
set -euo pipefail

need=()
have_pkg() { dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q 'install ok installed'; }
for pkg in cmake ninja-build g++ libgtest-dev libbenchmark-dev; do
  have_pkg "$pkg" || need+=("$pkg")
done
# The modern programs: zlib for gzip input and libcsv for CSV (obsimport),
# CLI11 for the options of obsimport, windrose and windclim, and the
# header-only JSON library with which windclim reads its tables back.
for pkg in zlib1g-dev libcsv-dev libcli11-dev nlohmann-json3-dev; do
  have_pkg "$pkg" || need+=("$pkg")
done
# librsvg and cairo, with which windclim draws its rose as PNG and PDF, and
# pkg-config, which finds them.
for pkg in librsvg2-dev pkg-config; do
  have_pkg "$pkg" || need+=("$pkg")
done
# Small tools of the documentation and picture tests: groff lints the manual
# pages, xmllint parses the wind rose, rsvg-convert turns it into PNG and PDF.
for pkg in groff-base libxml2-utils librsvg2-bin; do
  have_pkg "$pkg" || need+=("$pkg")
done
# GNU parallel runs the fan-out recipes of docs/batch.md and docs/scale.md
# (their tests, and bench/windclim_scale.sh).
have_pkg parallel || need+=(parallel)
# The package test lets lintian check the Debian package.
have_pkg lintian || need+=(lintian)
# A browser that renders the wind rose in its test (large; CI sets the flag).
if [ "${WEATHEROBS_WITH_BROWSER:-0}" = 1 ]; then
  have_pkg chromium || need+=(chromium)
fi
# clang-format holds the sources to .clang-format (scripts/check).
have_pkg clang-format || need+=(clang-format)
# The round trip and the fixture scripts of the tests are Python 3.
command -v python3 >/dev/null || need+=(python3)
if [ "${WEATHEROBS_WITH_CLANG:-0}" = 1 ]; then
  for pkg in clang libclang-rt-14-dev; do have_pkg "$pkg" || need+=("$pkg"); done
fi
if [ "${WEATHEROBS_WITH_BENCH:-0}" = 1 ]; then
  have_pkg time || need+=(time)  # GNU time, for the peak memory of a run
  have_pkg valgrind || need+=(valgrind)  # callgrind, for instructions per record
fi
[ ${#need[@]} -eq 0 ] && exit 0

if ! command -v apt-get >/dev/null || ! command -v dpkg-query >/dev/null; then
  cat >&2 <<EOT
setup.sh: this machine has no apt-get (or no dpkg), so nothing was installed.
Install these Debian packages, or what your system calls them, with its own
package manager:
  ${need[*]}
(CMake 3.25 or later, Ninja, GCC 12 or Clang 14 with C++20, GoogleTest,
Google Benchmark, CLI11, the nlohmann JSON headers, zlib, libcsv, librsvg and cairo, pkg-config, groff, xmllint, rsvg-convert, lintian,
clang-format, Python 3.)
Then build and test without this script:
  cmake --preset release && cmake --build --preset release && ctest --preset release
EOT
  exit 1
fi

echo "installing: ${need[*]}"
sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq
$sudo apt-get install -y -qq --no-install-recommends "${need[@]}"
