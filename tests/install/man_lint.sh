#!/usr/bin/env bash
# Lints each manual page with mandoc when it is installed, else with groff,
# and renders it with man -l: any warning fails.
#
#   man_lint.sh PAGE...
set -u
fail=0
linter=""
if command -v mandoc > /dev/null; then
  linter=mandoc
elif command -v groff > /dev/null; then
  linter=groff
else
  echo "skipped: neither mandoc nor groff is installed (Debian package groff-base)"
  exit 77
fi
for page in "$@"; do
  if [ "$linter" = mandoc ]; then
    # Style remarks are not warnings; -W warning reports warnings and errors.
    out=$(mandoc -T lint -W warning "$page" 2>&1)
  else
    out=$(groff -man -ww -z "$page" 2>&1)
  fi
  [ -z "$out" ] || { echo "FAIL: $linter on $page:"; echo "$out"; fail=1; }
  if command -v man > /dev/null; then
    out=$(MANWIDTH=80 MANPAGER=cat PAGER=cat man --warnings -l "$page" 2>&1 > /dev/null)
    [ -z "$out" ] || { echo "FAIL: man -l $page:"; echo "$out"; fail=1; }
    name=$(basename "$page" .1)
    MANWIDTH=80 MANPAGER=cat man -l "$page" 2> /dev/null | grep -q "^NAME" ||
      { echo "FAIL: man -l $page shows no NAME section"; fail=1; }
    upper=$(tr '[:lower:]' '[:upper:]' <<< "$name")
    MANWIDTH=80 MANPAGER=cat man -l "$page" 2> /dev/null | head -n 1 | grep -q "^$upper(1)" ||
      { echo "FAIL: man -l $page is not headed $upper(1)"; fail=1; }
  else
    echo "man is not installed: $page is not rendered"
  fi
done
if [ "$fail" = 0 ]; then echo "manual pages ($linter): passed"; else echo "manual pages: failed"; fi
exit "$fail"
