#!/usr/bin/env bash
# scripts/setup.sh on a machine without apt: it installs nothing, ends with
# status 1 and says what to install by hand and how to build without it.
#
#   setup_without_apt.sh SOURCE_DIR
set -u
source=$1
bin=$(mktemp -d)
trap 'rm -rf "$bin"' EXIT
# A PATH with a shell and the few tools the script itself uses, and neither
# apt-get nor dpkg.
for tool in bash cat grep id; do ln -s "$(command -v "$tool")" "$bin/$tool"; done
out=$(env -i PATH="$bin" bash "$source/scripts/setup.sh" 2>&1 < /dev/null)
status=$?
fail=0
[ "$status" = 1 ] || { echo "FAIL: status $status, expected 1"; fail=1; }
for text in "no apt-get" "cmake ninja-build g++ libgtest-dev libbenchmark-dev zlib1g-dev libcsv-dev libcli11-dev" \
            "CMake 3.25 or later" "GCC 12 or Clang 14" "cmake --preset release"; do
  grep -qF -- "$text" <<< "$out" || { echo "FAIL: the message lacks \"$text\""; fail=1; }
done
echo "$out"
exit "$fail"
