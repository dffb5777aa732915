#!/usr/bin/env python3
"""Faults of the host around the programs: inputs far larger than any record,
lines of any length, data files that cannot be read.

    faults_check.py --wfdist W --sfobex S --windrose R --peak-memory P
                    [--obsimport O] CHECK

P is the small starter that runs a program and reports its peak memory.

CHECK is one of:
  long_lines      a line of 100 MB as a card, as a request line, as a
                  compressed record and as a reply to the file-name prompt:
                  read as its first columns, streamed through a pipe, with
                  the peak memory of the run bounded
  huge_card_file  a card file of more than 2^31 bytes, fed through a named
                  pipe by a generator: every card is tallied
  unreadable      a data file without read permission (skipped as root,
                  who reads it anyway)
  file_size_limit a card file under a file-size limit: the write fails with
                  the F6422 report instead of a signal, named on the
                  statement a 1024-byte buffer names
  short_lines     obsimport on one report and 32 MB of two-byte lines that
                  cannot be read, a file its threads share: the run of one
                  thread, with the peak memory of a file of reports as long

Exit status 0 on success, 1 on a failure, 77 when the check cannot run here.
"""
import argparse
import os
import shutil
import subprocess
import sys
import tempfile
import threading

SKIP = 77
PEAK_MEMORY = None
# The peak resident memory a run may reach whatever the length of its lines,
# and how far above the same run with short lines it may go (a sanitizer's
# own memory alone can come near the first figure).
MEMORY_BOUND_KIB = 16 * 1024
GROWTH_BOUND_KIB = 8 * 1024
LONG = 100 * 1000 * 1000
CHUNK = 1 << 20

REQUEST = b"LONG LINES\n9372188010102\n  5.0\n"
CARDS = [
    b"9372188010100---                      3010     22      0                      0",
    b"9372188010101---                      0000     28      2                      0",
    b"9372188010102---                      1204     22      0                      0",
    b"9372188020100---                      3612     22      0                      0",
]
COMPRESSED = [
    b"123458507040025027012 5906 3",
    b"1234585070401---27  7 58    ",
]
ERR_PROMPT = (b"File name missing or blank - please enter file name\r\nUNIT 7? ")

failures = []


def check(ok, what):
    if not ok:
        failures.append(what)
        print("FAIL:", what)
    else:
        print("ok:", what)


def stream(parts):
    """Yields the bytes of `parts`, where an int n stands for n filler bytes
    and a pair (byte, n) for n times that byte: nothing long is held here."""
    for p in parts:
        if isinstance(p, (int, tuple)):
            block = b"QZ" * (CHUNK // 2) if isinstance(p, int) else p[0] * CHUNK
            left = p if isinstance(p, int) else p[1]
            while left > 0:
                n = min(left, len(block))
                yield block[:n]
                left -= n
        else:
            yield p


def feed(target, parts):
    """Writes the parts to a pipe (an open file) or a named pipe (a path);
    stops quietly when the reader has gone."""
    try:
        with (open(target, "wb", buffering=0) if isinstance(target, str) else target) as f:
            for piece in stream(parts):
                f.write(piece)
    except OSError:
        pass


def run(cmd, cwd, stdin_parts, fifo_parts=None, fifo_name=None):
    """Runs cmd with stdin fed from stdin_parts (and a named pipe from
    fifo_parts); returns (status, stdout, stderr, peak KiB)."""
    writers = []
    if fifo_parts is not None:
        os.mkfifo(os.path.join(cwd, fifo_name))
        writers.append(threading.Thread(target=feed, args=(os.path.join(cwd, fifo_name), fifo_parts)))
    report = os.path.join(cwd, ".peak")
    with tempfile.TemporaryFile() as out, tempfile.TemporaryFile() as err:
        p = subprocess.Popen([PEAK_MEMORY, report] + cmd, cwd=cwd, stdin=subprocess.PIPE,
                             stdout=out, stderr=err)
        # The pipe is handed to the writer, which closes it.
        stdin, p.stdin = p.stdin, None
        writers.append(threading.Thread(target=feed, args=(stdin, stdin_parts)))
        for w in writers:
            w.start()
        status = p.wait()
        for w in writers:
            w.join()
        with open(report) as f:
            peak = int(f.read())
        os.remove(report)
        out.seek(0)
        err.seek(0)
        return status, out.read(), err.read(), peak


def crlf(lines):
    return b"".join(l + b"\r\n" for l in lines)


def long_lines(a):
    work = tempfile.mkdtemp()
    try:
        with open(os.path.join(work, "cards.dat"), "wb") as f:
            f.write(crlf(CARDS))
        with open(os.path.join(work, "in.cmp"), "wb") as f:
            f.write(crlf(COMPRESSED))
        # The reference runs, with lines of ordinary length.
        ref = run([a.wfdist, "cards.dat"], work, [REQUEST])
        check(ref[0] == 0 and b"Stop - Program terminated." in ref[1], "wfdist reference run")
        sref = run([a.sfobex, "in.cmp", "ref.crd"], work, [b"1\n"])
        check(sref[0] == 0, "sfobex reference run")
        with open(os.path.join(work, "ref.crd"), "rb") as f:
            ref_cards = f.read()

        title, rest = REQUEST.split(b"\n", 1)
        cases = [
            # name, command, stdin parts, fifo parts, expected (status, stdout, stderr) or a check
            ("a card of 100 MB", [a.wfdist, "cards.fifo"], [REQUEST],
             [CARDS[0], LONG, b"\r\n", crlf(CARDS[1:])], ref[:3]),
            ("a last card of 100 MB without a line end", [a.wfdist, "cards.fifo"], [REQUEST],
             [crlf(CARDS[:3]), CARDS[3], LONG], ref[:3]),
            ("a title line of 100 MB", [a.wfdist, "cards.dat"],
             [title, (b" ", LONG), b"\n", rest], None, ref[:3]),
            ("a station line of 100 MB", [a.wfdist, "cards.dat"],
             [title + b"\n", rest.split(b"\n")[0], LONG, b"\n", rest.split(b"\n", 1)[1]], None,
             ref[:3]),
            ("a reply of 100 MB to the file-name prompt", [a.wfdist], [REQUEST, b"cards.dat", (b" ", LONG), b"\n"],
             None, (0, ERR_PROMPT + ref[1], b"")),
            ("a windrose card of 100 MB", [a.windrose, "cards.fifo"], [REQUEST],
             [CARDS[0], LONG, b"\r\n", crlf(CARDS[1:])], None),
            ("an option line of 100 MB", [a.sfobex, "in.cmp", "out.crd"], [b"1", LONG, b"\n"],
             None, sref[:3]),
            ("a compressed record of 100 MB", [a.sfobex, "in.fifo", "out.crd"], [b"1\n"],
             [COMPRESSED[0], LONG, b"\r\n", crlf(COMPRESSED[1:])], sref[:3]),
        ]
        wind_ref = run([a.windrose, "cards.dat"], work, [REQUEST])
        for name, cmd, stdin_parts, fifo_parts, expected in cases:
            for n in ("cards.fifo", "in.fifo", "out.crd"):
                p = os.path.join(work, n)
                if os.path.exists(p):
                    os.remove(p)
            fifo = "in.fifo" if "in.fifo" in cmd else "cards.fifo"
            status, out, err, peak = run(cmd, work, stdin_parts, fifo_parts, fifo)
            if expected is None:
                expected = wind_ref[:3]
            check((status, out, err) == expected,
                  f"{name}: status {status}, the same outputs as with a short line")
            if "out.crd" in cmd:
                with open(os.path.join(work, "out.crd"), "rb") as f:
                    check(f.read() == ref_cards, f"{name}: the same cards")
            short_peak = {a.wfdist: ref[3], a.sfobex: sref[3], a.windrose: wind_ref[3]}[cmd[0]]
            bound = max(MEMORY_BOUND_KIB, short_peak + GROWTH_BOUND_KIB)
            check(peak <= bound, f"{name}: peak memory {peak} KiB <= {bound} KiB (short lines: {short_peak} KiB)")
    finally:
        shutil.rmtree(work)


def huge_card_file(a):
    # 26.6 million cards of 81 bytes: 2 154 600 000 bytes, beyond 2^31. A block
    # of four cards (three winds from 300 degrees at 10 knots and one calm)
    # repeats; the last card alone blows from 120 degrees, so its count shows
    # that the cards beyond 2^31 bytes were read.
    blocks = 26_600_000 // 4
    block = crlf([CARDS[0], CARDS[1], CARDS[0], CARDS[0]])
    per_write = 2048
    big = block * per_write
    parts = [big] * (blocks // per_write) + [block] * (blocks % per_write - 1)
    parts += [crlf([CARDS[0], CARDS[1], CARDS[0], CARDS[2]])]
    total = sum(len(p) for p in parts)
    assert total > 2 ** 31 and total == 26_600_000 * 81
    work = tempfile.mkdtemp()
    try:
        request = b"HUGE\n9372188010102\n  5.0\n"
        status, out, err, _ = run([a.wfdist, "cards.fifo"], work, [request], parts, "cards.fifo")
        text = out.decode("latin-1")
        check(status == 0 and err == b"", f"wfdist over {total} bytes of cards: status {status}, nothing on standard error")
        check(text.rstrip("\r\n").endswith("Stop - Program terminated."), "the run ends with the stop message")
        lines = text.split("\r\n")
        # The records of the window, 26 600 000, overflow the summary's count.
        heading = " STATION NUMBER     YEAR     NUMBER OF RECORDS"
        check(heading in lines and lines[lines.index(heading) + 1].split() == ["93721", "88", "****"],
              "the record count overflows with asterisks")
        row = lambda d: [l for l in lines if l.split()[:1] == [str(d)]]
        # Direction 12: one observation below 5.0 m/s (4 knots).
        check(any(l.split()[1:] == ["1", "0", "1"] for l in row(12)), "the last card counted (direction 12)")
        # Direction 30: 19 949 999 observations, beyond the field of the counts.
        check(any(l.split()[1:] == ["0", "*****", "*****"] for l in row(30)),
              "direction 30 overflows its count columns with asterisks")
        check("TOTAL NUMBER OF OBSERVATIONS = *****" in lines, "the observation count overflows I5")
        # The frequencies: 19 949 999 / 26 600 000 and 6 650 000 / 26 600 000.
        check(any(l.split()[1:] == [".000000", ".750000", ".750000"] for l in row(30)),
              "direction 30 has three quarters of the observations")
        check(any(".250000" in l and "CALM" in l.upper() for l in lines), "the calm fraction is a quarter")
    finally:
        shutil.rmtree(work)


def unreadable(a):
    if os.geteuid() == 0:
        print("skipped: running as root, a file without read permission can be read anyway "
              "(the directory cases of the end-to-end tests stand for it)")
        return SKIP
    work = tempfile.mkdtemp()
    try:
        for n in ("cards.dat", "in.cmp"):
            p = os.path.join(work, n)
            with open(p, "wb") as f:
                f.write(crlf(CARDS if n == "cards.dat" else COMPRESSED))
            os.chmod(p, 0)
        report = lambda n: b"\r\nrun-time error F6414: OPEN(" + n + b")\r\n- access not allowed\r\n"
        for name, cmd, stdin, unit in [
            ("wfdist", [a.wfdist, "cards.dat"], REQUEST, b"cards.dat"),
            ("windrose", [a.windrose, "cards.dat"], REQUEST, b"cards.dat"),
            ("sfobex edit", [a.sfobex, "in.cmp"], b"0\n", b"in.cmp"),
            ("sfobex expansion", [a.sfobex, "in.cmp", "out.crd"], b"1\n", b"in.cmp"),
        ]:
            status, _, err, _ = run(cmd, work, [stdin])
            check(status == 1 and err == report(unit), f"{name}: an unreadable data file is F6414")
        check(not os.path.exists(os.path.join(work, "out.crd")), "no card file is made")
    finally:
        for n in os.listdir(work):
            os.chmod(os.path.join(work, n), 0o600)
        shutil.rmtree(work)


def file_size_limit(a):
    import resource

    work = tempfile.mkdtemp()
    try:
        # 13 hours make 13 cards of 81 bytes: 1053 bytes, so the first
        # 1024-byte block of the card file is filled.
        hours = [b"12345850101%02d---27  7 58    " % h for h in range(13)]
        with open(os.path.join(work, "in.cmp"), "wb") as f:
            f.write(crlf(hours))
        whole = subprocess.run([a.sfobex, "in.cmp", "all.crd"], cwd=work, input=b"1\n",
                               capture_output=True)
        check(whole.returncode == 0, "the cards are written without a limit")
        with open(os.path.join(work, "all.crd"), "rb") as f:
            cards = f.read()
        check(len(cards) == 13 * 81, "13 cards of 81 bytes")
        for limit, statement in [(1000, b"WRITE"), (1030, b"CLOSE")]:
            name = b"lim%d.crd" % limit
            r = subprocess.run([a.sfobex, "in.cmp", name.decode()], cwd=work, input=b"1\n",
                               capture_output=True,
                               preexec_fn=lambda: resource.setrlimit(
                                   resource.RLIMIT_FSIZE, (limit, limit)))
            report = (b"\r\nrun-time error F6422: " + statement + b"(" + name +
                      b")\r\n- no space left on device\r\n")
            check(r.returncode == 1 and r.stderr == report,
                  f"limit {limit}: status 1 and F6422 on {statement.decode()}, not a signal "
                  f"(status {r.returncode}, {r.stderr!r})")
            with open(os.path.join(work, name.decode()), "rb") as f:
                kept = f.read()
            check(kept == cards[:limit], f"limit {limit}: every byte up to the limit is on disk")
    finally:
        shutil.rmtree(work)


# A full-format report, and the line that cannot be read.
ISD_REPORT = (b"0108720999098762020010100534+40167-105167FM-15+1541KXYZ V0201901N007119999919N016093199-00371-00331"
              b"102051ADDGF10699199199999999999999999GA1031+00900199GA2061+01800199MA1101301099001REMMET069METAR")
SHORT = 32 * 1000 * 1000


def short_lines(a):
    if not a.obsimport:
        print("skipped: obsimport is not built")
        return SKIP
    work = tempfile.mkdtemp()
    try:
        for name, filler in (("reports.isd", ISD_REPORT + b"\n"), ("short.isd", b"x\n")):
            with open(os.path.join(work, name), "wb") as f:
                f.write(ISD_REPORT + b"\n")
                f.write(filler * (SHORT // len(filler)))
        ref = run([a.obsimport, "reports.isd", "-o", "ref.cmp"], work, [b""])
        check(ref[0] == 0, "obsimport on a file of reports")
        threads = run([a.obsimport, "short.isd", "-o", "out.cmp"], work, [b""])
        os.environ["WEATHEROBS_GENERAL_PATH"] = "1"
        one = run([a.obsimport, "short.isd", "-o", "one.cmp"], work, [b""])
        del os.environ["WEATHEROBS_GENERAL_PATH"]
        check(threads[:3] == one[:3] and threads[0] == 0, "short lines: the same run as one thread's")
        bound = max(MEMORY_BOUND_KIB, ref[3] + GROWTH_BOUND_KIB)
        check(threads[3] <= bound,
              f"short lines: peak memory {threads[3]} KiB <= {bound} KiB (reports: {ref[3]} KiB)")
    finally:
        shutil.rmtree(work)


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--wfdist", required=True)
    ap.add_argument("--sfobex", required=True)
    ap.add_argument("--windrose", required=True)
    ap.add_argument("--peak-memory", required=True)
    ap.add_argument("--obsimport", default="")
    ap.add_argument("check", choices=["long_lines", "huge_card_file", "unreadable", "file_size_limit", "short_lines"])
    a = ap.parse_args()
    for name in ("wfdist", "sfobex", "windrose", "peak_memory", "obsimport"):
        if getattr(a, name):
            setattr(a, name, os.path.abspath(getattr(a, name)))
    global PEAK_MEMORY
    PEAK_MEMORY = a.peak_memory
    r = globals()[a.check](a)
    if r == SKIP:
        return SKIP
    if failures:
        print(f"{len(failures)} failure(s)")
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
