# Sourced by the recipe checks: a scratch folder and a folder of programs on
# the PATH, the failure note, and the fenced sh blocks of a document.
bindir=$(mktemp -d)
work=$(mktemp -d)
trap 'rm -rf "$bindir" "$work"' EXIT
export PATH="$bindir:$PATH"

# Puts PROGRAM on the PATH under NAME:  offer NAME PROGRAM
offer() { ln -s "$(cd "$(dirname "$2")" && pwd)/$(basename "$2")" "$bindir/$1"; }

fail=0
problem() { echo "FAIL: $*"; fail=1; }

# The fenced sh blocks of a document, one file each in the scratch folder:
# block1.sh, block2.sh, ...   doc_blocks DOC
doc_blocks() {
  awk -v dir="$work" '
    /^```sh$/ { n++; out = dir "/block" n ".sh"; inside = 1; next }
    /^```$/   { inside = 0; next }
    inside    { print > out }' "$1"
}
