#!/usr/bin/env python3
"""The progress bar of obsimport: drawn on standard error when it is a
terminal and the input is large (a gzip input by its inflated text), never
when it is not a terminal; a warning printed while the bar is up has a line
of its own, and the bar comes back after it.

    progress_check.py OBSIMPORT MAKE_ISD
"""
import gzip
import os
import pty
import subprocess
import sys
import tempfile


def on_terminal(obsimport, input_path, stdin=None):
    """Runs obsimport with standard error on a pseudo-terminal: its status and
    everything it wrote there."""
    master, slave = pty.openpty()
    p = subprocess.Popen([obsimport, input_path], stdin=stdin, stdout=subprocess.DEVNULL, stderr=slave)
    os.close(slave)
    seen = b""
    while True:
        try:
            chunk = os.read(master, 65536)
        except OSError:  # the terminal is gone once the program has ended
            break
        if not chunk:
            break
        seen += chunk
    status = p.wait()
    os.close(master)
    return status, seen


def screen(seen):
    """The lines a terminal shows at the end, from the bytes written to it:
    a carriage return goes back to the first column, a line feed down a
    line, any other byte overwrites the column it is on."""
    lines, row, col = [bytearray()], 0, 0
    for b in seen:
        if b == 13:
            col = 0
        elif b == 10:
            row += 1
            if row == len(lines):
                lines.append(bytearray())
        else:
            line = lines[row]
            line.extend(b" " * (col + 1 - len(line)))
            line[col] = b
            col += 1
    return [bytes(l).rstrip(b" ") for l in lines]


def main():
    obsimport, make_isd = sys.argv[1:3]
    with tempfile.TemporaryDirectory() as work:
        large = os.path.join(work, "large.isd")  # ten station-years, about 19 MB
        subprocess.run([sys.executable, make_isd, "--years", "2011-2020", large], check=True)
        failures = []

        status, seen = on_terminal(obsimport, large)
        if status != 0:
            failures.append("status %d on a terminal" % status)
        if b"\robsimport [" not in seen or b"] 100%" not in seen:
            failures.append("no progress bar on a terminal: %r" % seen[:200])
        shown = screen(seen)
        if shown[0] != b"obsimport: summary" or any(b"obsimport [" in l for l in shown):
            failures.append("the bar is not cleared before the summary: %r" % shown[:2])

        # Standard input as the input: its bytes are the ones counted.
        with open(large, "rb") as f:
            status, seen = on_terminal(obsimport, "-", stdin=f)
        if status != 0 or b"\robsimport [" not in seen or b"] 100%" not in seen:
            failures.append("no progress bar for standard input: status %d, %r" % (status, seen[:200]))

        r = subprocess.run([obsimport, large], stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
        if r.returncode != 0 or b"\r" in r.stderr or not r.stderr.startswith(b"obsimport: summary"):
            failures.append("standard error not a terminal: %r" % r.stderr[:200])

        # Lines that cannot be read spread through the file: each warning on
        # a line of its own, the bar drawn again after it.
        with open(large, "rb") as f:
            lines = f.read().split(b"\n")
        for i in range(len(lines) // 4, len(lines), len(lines) // 4):
            lines[i] = b"x"
        damaged = os.path.join(work, "damaged.isd")
        with open(damaged, "wb") as f:
            f.write(b"\n".join(lines))
        _, seen = on_terminal(obsimport, damaged)
        shown = screen(seen)
        warnings = [l for l in shown if b": cannot be read (" in l]
        if len(warnings) != 4 or any(not l.startswith(b"obsimport: " + damaged.encode()) for l in warnings):
            failures.append("a warning does not start a line of its own: %r" % warnings)
        after = seen[seen.find(b"cannot be read"):seen.find(b"obsimport: summary")]
        if b"\robsimport [" not in after:
            failures.append("the bar is not drawn again after a warning")

        # A gzip file of under 1 MB whose text is 19 MB: the bar, by the
        # text read.
        packed = os.path.join(work, "large.isd.gz")
        with open(large, "rb") as f, gzip.open(packed, "wb") as g:
            g.write(f.read())
        status, seen = on_terminal(obsimport, packed)
        if status != 0 or b"\robsimport [" not in seen or b" MB read" not in seen:
            failures.append("no progress bar for a gzip file that inflates past the threshold: %r" % seen[:200])

        small = os.path.join(work, "small.isd")
        subprocess.run([sys.executable, make_isd, "--days", "2", small], check=True)
        _, seen = on_terminal(obsimport, small)
        if b"[" in seen:
            failures.append("a bar for a small input: %r" % seen[:200])
    for f in failures:
        print("FAIL: " + f)
    print("progress bar: %s" % ("failed" if failures else "passed"))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
