#!/usr/bin/env bash
# Installs what the build and the tests need and this machine lacks.
# Idempotent: a machine that has everything is left as it is.
set -euo pipefail

need=()
have_pkg() { dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q 'install ok installed'; }
for pkg in cmake ninja-build g++ libgtest-dev libbenchmark-dev; do
  have_pkg "$pkg" || need+=("$pkg")
done
if [ "${WEATHEROBS_WITH_CLANG:-0}" = 1 ]; then
  for pkg in clang libclang-rt-14-dev; do have_pkg "$pkg" || need+=("$pkg"); done
fi
[ ${#need[@]} -eq 0 ] && exit 0

echo "installing: ${need[*]}"
sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq
$sudo apt-get install -y -qq --no-install-recommends "${need[@]}"
