#!/usr/bin/env python3
"""The progress bar of obsimport: drawn on standard error when it is a
terminal and the input is large, never when it is not a terminal.

    progress_check.py OBSIMPORT MAKE_ISD
"""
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
        summary = seen.find(b"obsimport: summary")
        if summary < 0 or b"\r" + b" " * 60 + b"\r" not in seen[:summary]:
            failures.append("the bar is not cleared before the summary")

        # Standard input as the input: its bytes are the ones counted.
        with open(large, "rb") as f:
            status, seen = on_terminal(obsimport, "-", stdin=f)
        if status != 0 or b"\robsimport [" not in seen or b"] 100%" not in seen:
            failures.append("no progress bar for standard input: status %d, %r" % (status, seen[:200]))

        r = subprocess.run([obsimport, large], stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
        if r.returncode != 0 or b"\r" in r.stderr or not r.stderr.startswith(b"obsimport: summary"):
            failures.append("standard error not a terminal: %r" % r.stderr[:200])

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
