#!/usr/bin/env python3
"""Whole runs of wfdist and sfobex with their fast paths against the same runs
on the general path alone (WEATHEROBS_GENERAL_PATH=1): standard output,
standard error, exit status and the card file must be the same bytes.

The files are a few read buffers long, with changed records placed at random
and just around the buffer boundaries, and each comes in the five endings a
file may have: LF, CR LF, no final line end, Ctrl-Z after the last line, NUL
after the last line.

    fast_paths.py WFDIST SFOBEX
"""
import os
import random
import subprocess
import sys
import tempfile

READ_BUFFER = 256 * 1024  # a file's read buffer
WRITE_BUFFER = 256 * 1024  # and a written regular file's
ENDINGS = ["lf", "crlf", "no final line end", "ctrl-z", "nul"]


def card(rng, month):
    direction = 0 if rng.random() < 0.12 else rng.randint(1, 36)
    speed = 0 if direction == 0 else rng.randint(1, 99)
    return ("14732%02d%02d%02d%02d250" % (85, month, rng.randint(1, 28), rng.randint(0, 23))
            + " " * 22 + "%02d%02d" % (direction, speed) + "    " + " 72" + " " * 6 + "5"
            + " " * 22 + "3")


def compressed(rng):
    speed = "%03d" % rng.randint(0, 199) if rng.random() < 0.95 else "   "
    temperature = rng.choice(["%3d" % rng.randint(-40, 110), " 72", "-05", "   ", "101"])
    opaque = "%02d" % rng.randint(0, 10) if rng.random() < 0.9 else "  "
    ceiling = rng.choice(["---", "   ", "%03d" % rng.randint(0, 300)])
    return ("14732%02d%02d%02d%02d" % (85, rng.randint(1, 12), rng.randint(1, 28), rng.randint(0, 23))
            + ceiling + ("%02d" % rng.randint(0, 36) if rng.random() < 0.95 else "  ")
            + speed + temperature
            + "%02d" % rng.randint(0, 10) + opaque)


# Changes that keep a card readable and the run going (some of them only by
# the general path: blanks, signs, commas, short records), and changes that
# end the run in one way or another.
def keeps_wind(change, direction_ok, speed_ok):
    """A change applied only where it cannot make the wind inconsistent."""
    return lambda c: change(c) if direction_ok(c[38:40]) and speed_ok(c[40:42]) else c


ANY = lambda field: True  # noqa: E731
CARD_CHANGES = [
    keeps_wind(lambda c: c[:40] + " " + c[41:], lambda d: d != "00", lambda s: s[1] != "0"),
    keeps_wind(lambda c: c[:38] + " " + c[39:], lambda d: d[1] != "0", lambda s: s != "00"),
    keeps_wind(lambda c: c[:39] + "," + c[40:], lambda d: d[0] != "0", lambda s: s != "00"),
    keeps_wind(lambda c: c[:40] + "-" + c[41:], ANY, lambda s: s[1] != "0"),
    keeps_wind(lambda c: c[:41], lambda d: d != "00", lambda s: s[0] != "0"),
    lambda c: c[:0] + " " + c[1:],                    # blank in the station
    lambda c: c[:20] + "\r" + c[21:],                 # the record ends in column 21: a calm
    lambda c: c[:42],                                 # a record of 42 columns
    lambda c: c + "TRAILING",                         # 87 columns
    lambda c: c[:3] + "\t" + c[4:],                   # a tab in the station
]
CARD_ENDS = [
    lambda c: c[:40] + "J" + c[41:],                  # overpunch: invalid integer
    lambda c: c[:7] + "12" + c[9:],                   # the month after a short window
    lambda c: c[:38] + "0005" + c[42:],               # direction 0 with speed 5
    lambda c: c[:40] + "#1" + c[42:],                 # a based number
]
RECORD_CHANGES = [
    lambda r: r[:18] + " 12" + r[21:],                # a speed with a leading blank
    lambda r: r[:21] + "+5 " + r[24:],                # a plus sign
    lambda r: r[:21] + " -5" + r[24:],                # a sign after a blank
    lambda r: r[:0] + "-1234" + r[5:],                # a negative station
    lambda r: r[:13],                                 # station and time alone
    lambda r: r[:20] + "\r" + r[21:],                 # the record ends in column 21
    lambda r: r[:5] + " 5" + r[7:],                   # a blank in the year
    lambda r: r + "MORE",                             # 32 columns
    lambda r: r[:22] + "\t" + r[23:],                 # a tab in the temperature
]
RECORD_ENDS = [
    lambda r: r[:18] + "ABC" + r[21:],                # not a number: internal read error
    lambda r: r[:2] + "X" + r[3:],                    # invalid station
]


def with_ending(lines, ending):
    if ending == "lf":
        return "".join(l + "\n" for l in lines)
    text = "".join(l + "\r\n" for l in lines)
    if ending == "no final line end":
        return text[:-2]
    if ending == "ctrl-z":
        return text + "\x1a"
    if ending == "nul":
        return text + "\x00"
    return text


def place_changes(rng, lines, changes, ends, line_bytes):
    """Changes at random, and on the lines around each boundary of the read
    buffer and of the card file's buffer."""
    spots = set(rng.sample(range(len(lines)), 40))
    for per_buffer in (READ_BUFFER // line_bytes, WRITE_BUFFER // 81):
        for k in range(1, len(lines) // per_buffer + 1):
            spots.update(range(k * per_buffer - 3, k * per_buffer + 4))
    for i in sorted(spots):
        if 0 < i < len(lines):
            lines[i] = rng.choice(changes)(lines[i])
    if ends and rng.random() < 0.75:
        i = rng.randrange(len(lines) // 2, len(lines))
        lines[i] = rng.choice(ends)(lines[i])
    return lines


def run(argv, stdin, general, cwd, screen_file=None):
    """A run with standard output a pipe, or the regular file `screen_file`."""
    env = dict(os.environ)
    env.pop("WEATHEROBS_GENERAL_PATH", None)
    if general:
        env["WEATHEROBS_GENERAL_PATH"] = "1"
    if screen_file is None:
        p = subprocess.run(argv, input=stdin, capture_output=True, env=env, cwd=cwd, timeout=60)
        return p.returncode, p.stdout, p.stderr
    path = os.path.join(cwd, screen_file)
    with open(path, "wb") as screen:
        p = subprocess.run(argv, input=stdin, stdout=screen, stderr=subprocess.PIPE, env=env,
                           cwd=cwd, timeout=60)
    with open(path, "rb") as screen:
        return p.returncode, screen.read(), p.stderr


def compare(name, argv, stdin, cwd, out_file=None, screen_file=None):
    results = []
    for general in (False, True):
        if out_file:
            try:
                os.unlink(os.path.join(cwd, out_file))
            except FileNotFoundError:
                pass
        status, out, err = run(argv, stdin, general, cwd, screen_file)
        written = b""
        if out_file and os.path.exists(os.path.join(cwd, out_file)):
            with open(os.path.join(cwd, out_file), "rb") as f:
                written = f.read()
        results.append((status, out, err, written))
    fast, general = results
    if fast != general:
        for what, a, b in zip(("exit status", "stdout", "stderr", out_file), fast, general):
            if a == b:
                continue
            if isinstance(a, int):
                print("%s: exit status %d, the general path's %d" % (name, a, b))
                continue
            at = next((i for i, (x, y) in enumerate(zip(a, b)) if x != y), min(len(a), len(b)))
            print("%s: %s differs from byte %d (of %d and %d):\n  fast    %r\n  general %r"
                  % (name, what, at, len(a), len(b), a[max(0, at - 40):at + 40],
                     b[max(0, at - 40):at + 40]))
        return False
    return True


def main():
    wfdist, sfobex = os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2])
    rng = random.Random(11)
    failures = runs = 0
    with tempfile.TemporaryDirectory() as tmp:
        for trial in range(4):
            cards = [card(rng, month) for month in sorted(rng.randint(1, 12) for _ in range(12000))]
            cards = place_changes(rng, cards, CARD_CHANGES, CARD_ENDS, 81)
            records = place_changes(rng, [compressed(rng) for _ in range(30000)],
                                    RECORD_CHANGES, RECORD_ENDS, 30)
            window = rng.choice(["0112", "0311", "0101"])
            request = ("DIFFERENTIAL\r\n1473285%s04\r\n  3.0  6.0 10.0\r\n" % window).encode()
            for ending in ENDINGS:
                name = "trial %d, %s" % (trial, ending)
                with open(os.path.join(tmp, "cards.dat"), "wb") as f:
                    f.write(with_ending(cards, ending).encode("latin-1"))
                with open(os.path.join(tmp, "in.cmp"), "wb") as f:
                    f.write(with_ending(records, ending).encode("latin-1"))
                checks = [
                    ("wfdist " + name, [wfdist, "cards.dat"], request, None),
                    ("sfobex option 1 " + name, [sfobex, "in.cmp", "out.crd"], b"1\r\n", "out.crd"),
                    ("sfobex option 0 " + name, [sfobex, "in.cmp"], b"0\r\n", None),
                ]
                for check_name, argv, stdin, out_file in checks:
                    runs += 1
                    if not compare(check_name, argv, stdin, tmp, out_file):
                        failures += 1
                # The edit's report collected in a regular file, as well as
                # record by record into a pipe.
                runs += 1
                if not compare("sfobex option 0, report in a file, " + name,
                               [sfobex, "in.cmp"], b"0\r\n", tmp, screen_file="report.txt"):
                    failures += 1
    print("%d passed, %d failed" % (runs - failures, failures))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
