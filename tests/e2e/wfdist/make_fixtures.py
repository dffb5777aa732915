#!/usr/bin/env python3
"""Writes the end-to-end cases of wfdist: for every case its standard input,
arguments and card file, and the bytes the run must produce.

The expected bytes are built here from the column layouts of the pages (each
field placed at its first and last column, which are checked against its
width), from a model of the scan written from the rules of the tally, and
from the console's carriage control. Nothing is taken from the program.

    python3 make_fixtures.py     # rewrites every case folder beside this script
"""

import os
import re
import shutil
import struct
import sys
from decimal import Decimal
from fractions import Fraction

HERE = os.path.dirname(os.path.abspath(__file__))
EXAMPLES = os.path.normpath(os.path.join(HERE, "..", "..", "..", "examples"))

sys.dont_write_bytecode = True  # nothing is left beside the cases
sys.path.insert(0, os.path.dirname(HERE))
from carriage_control import CRLF, LF, Console  # noqa: E402

# ---------------------------------------------------------------------------
# Single precision


def f32(x):
    """The double x rounded to single precision (held exactly in a double)."""
    return struct.unpack("<f", struct.pack("<f", x))[0]


KNOTS_TO_MPS = struct.unpack("<f", struct.pack("<I", 0x3F03B257))[0]


def frequency(count, denominator):
    """count / denominator rounded once to single precision, ties to even;
    0 when the denominator is 0."""
    if denominator == 0 or count == 0:
        return 0.0
    q = Fraction(count, denominator)
    exponent = 0
    while q < 1:
        q *= 2
        exponent -= 1
    while q >= 2:
        q /= 2
        exponent += 1
    scaled = q * 2**23
    significand = scaled.numerator // scaled.denominator
    rest = scaled - significand
    if rest > Fraction(1, 2) or (rest == Fraction(1, 2) and significand % 2 == 1):
        significand += 1
    return significand * 2.0 ** (exponent - 23)


# ---------------------------------------------------------------------------
# Field editing


def edit_i(value, width, min_digits=1):
    digits = str(abs(value)) if value != 0 else ""
    digits = digits.rjust(min_digits, "0")
    text = ("-" if value < 0 else "") + digits
    return text.rjust(width) if len(text) <= width else "*" * width


def decimal_digits(x):
    """The magnitude of x as 0.D times 10**e, D at most 16 significant digits
    (rounded to nearest at the 16th), trailing zeros dropped."""
    if x == 0:
        return "0", 0
    t = Decimal(abs(x)).as_tuple()  # exact
    digits = "".join(map(str, t.digits)).lstrip("0")
    e = len(digits) + t.exponent
    if len(digits) > 16:
        head, tail = int(digits[:16]), digits[16:]
        first = tail[0]
        if first > "5" or (first == "5" and (tail[1:].strip("0") or head % 2 == 1)):
            head += 1
        digits = str(head)
        if len(digits) > 16:  # carry out of the first digit
            e += 1
            digits = digits[:16]
    digits = digits.rstrip("0") or "0"
    return digits, e


def edit_f(x, width, d):
    negative = x < 0
    D, e = decimal_digits(x)
    if x != 0 and e < -d:
        text = "." + "0" * d if d > 0 else "0."
        return text.rjust(width) if len(text) <= width else "*" * width
    n = d + e
    keep = min(n, 7)
    if len(D) > keep:
        retained, dropped = D[:keep], D[keep]
        if dropped >= "5":
            raised = str(int(retained or "0") + 1)
            if len(raised) > keep:
                e += 1
                n += 1
            retained = raised
        D = retained
    if D.strip("0") == "":
        negative = False
    text = "-" if negative else ""
    if e > 0:
        text += D[:e].ljust(e, "0")
    elif e == 0 and n == 0:
        text += "0"
    text += "."
    after = "0" * (-e) if e < 0 else ""
    after += D[max(e, 0):]
    text += after[:d].ljust(d, "0")
    return text.rjust(width) if len(text) <= width else "*" * width


def check_editing():
    """The editing examples of the record layer, as a guard on this script."""
    cases = [
        (edit_f(f32(0.0123456), 7, 6), ".012346"),
        (edit_f(0.25, 7, 6), ".250000"),
        (edit_f(0.0, 7, 6), ".000000"),
        (edit_f(0.0078125, 7, 6), ".007813"),
        (edit_f(f32(0.0000025), 7, 6), ".000002"),
        (edit_f(f32(-0.0000001), 7, 6), ".000000"),
        (edit_f(f32(0.9999995), 7, 6), "*******"),
        (edit_f(1.0, 7, 6), "*******"),
        (edit_f(1.0, 8, 6), "1.000000"),
        (edit_f(0.5, 8, 6), " .500000"),
        (edit_f(12.5, 8, 6), "********"),
        (edit_f(0.5, 4, 1), "  .5"),
        (edit_f(f32(0.04), 4, 1), "  .0"),
        (edit_f(f32(0.05), 4, 1), "  .1"),
        (edit_f(1.5, 4, 1), " 1.5"),
        (edit_f(f32(25.55), 4, 1), "25.5"),
        (edit_f(f32(99.95), 4, 1), "99.9"),
        (edit_f(f32(99.96), 4, 1), "****"),
        (edit_f(100.0, 4, 1), "****"),
        (edit_f(-9.5, 4, 1), "-9.5"),
        (edit_f(-10.0, 4, 1), "****"),
        (edit_f(3.0, 10, 0), "        3."),
        (edit_f(f32(0.4), 10, 0), "        0."),
        (edit_f(0.5, 10, 0), "        1."),
        (edit_f(0.0, 10, 0), "        0."),
        (edit_f(-1.0, 10, 0), "       -1."),
        (edit_i(123456, 5), "*****"),
        (edit_i(-12, 5), "  -12"),
        (edit_i(0, 5), "    0"),
        (edit_i(100, 2), "**"),
        (edit_i(-5, 2), "-5"),
        (edit_f(f32(1.0 / 3.0), 7, 6), ".333333"),
        (edit_f(f32(2.0 / 3.0), 7, 6), ".666667"),
        (edit_f(f32(0.2), 8, 6), " .200000"),
    ]
    for got, want in cases:
        assert got == want, (got, want)


# ---------------------------------------------------------------------------
# Records and the console


def record(*fields):
    """A record from (first column, last column, text) fields in column
    order; column 1 is the carriage-control character. Columns not named are
    blanks, and the record ends with its last field."""
    line = ""
    for first, last, text in fields:
        assert len(text) == last - first + 1, (first, last, text)
        assert first > len(line), ("overlap", first, line)
        line = line.ljust(first - 1) + text
    return line


EMPTY = ""


class RunError(Exception):
    def __init__(self, code, statement, unit, message):
        super().__init__(code)
        self.report = CRLF + "run-time error %s: %s(%s)" % (code, statement, unit) + CRLF
        self.report += "- " + message + CRLF


class Stopped(Exception):
    pass


# ---------------------------------------------------------------------------
# Reading fields


def records_of(data):
    """The records of a file or of redirected input: lines ended by LF, the
    data of each ending at its first CR or LF; a last line without LF counts."""
    lines = data.split(LF)
    if lines[-1] == "":
        lines.pop()
    return [re.split("[\r\n]", line)[0] for line in lines]


def integer_field(rec, first, width, unit):
    text = rec[first - 1 : first - 1 + width]
    assert "," not in text
    text = text.replace(" ", "").replace("\t", "")
    if not re.fullmatch(r"[+-]?[0-9]*", text):
        raise RunError("F6101", "READ", unit, "invalid INTEGER")
    return int(text) if text.strip("+-") else 0


def real_field(rec, first, width, unit):
    text = rec[first - 1 : first - 1 + width].replace(" ", "").replace("\t", "")
    if text in ("", "+", "-"):
        return 0.0
    if not re.fullmatch(r"[+-]?([0-9]+\.?[0-9]*|\.[0-9]+)", text):
        raise RunError("F6103", "READ", unit, "invalid REAL")
    return f32(float(text))


class Reader:
    def __init__(self, data, unit):
        self.records = records_of(data)
        self.unit = unit
        self.next = 0

    def read(self, end_allowed):
        if self.next == len(self.records):
            if end_allowed:
                return None
            raise RunError("F6501", "READ", self.unit, "end of file encountered")
        self.next += 1
        return self.records[self.next - 1]


# ---------------------------------------------------------------------------
# The request and its error pages

MONTHS = ["JAN", "FEB", "MAR", "APR", "MAY", "JUN", "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"]


def month_name(m):
    return MONTHS[m - 1] if 1 <= m <= 12 else "***"


def station_page(requested, found):
    return [
        record((1, 1, "1"), (2, 29, "STATION NUMBERS DO NOT MATCH")),
        record((2, 28, "REQUESTED STATION NUMBER = "), (29, 33, edit_i(requested, 5))),
        record((2, 30, "STATION NUMBER ON MET FILE = "), (31, 35, edit_i(found, 5))),
    ]


def year_page(requested, found):
    return [
        record((1, 1, "1"), (2, 20, "YEAR DOES NOT MATCH")),
        record((2, 18, "REQUESTED YEAR = "), (19, 20, edit_i(requested, 2))),
        record((2, 20, "YEAR ON MET FILE = "), (21, 22, edit_i(found, 2))),
    ]


def direction_speed_page(speed, direction):
    return [
        record((1, 1, "1"), (7, 14, "SPEED = "), (15, 17, edit_i(speed, 3)),
               (23, 34, "DIRECTION = "), (35, 37, edit_i(direction, 3))),
        record((2, 52, "BOTH DIRECTION AND SPEED MUST BE ZERO IF EITHER ARE")),
        record((2, 11, "CHECK DATA")),
    ]


def bad_class_count_page(n):
    return [
        record((1, 1, "1"), (7, 16, edit_f(float(n), 10, 0)),
               (17, 51, " IS BAD VALUE FOR NO. OF SPEED CAT.")),
    ]


def read_request(console, stdin):
    line1 = stdin.read(False)
    title = line1[:28].ljust(28)
    line2 = stdin.read(False)
    station, year, first, last, n = (
        integer_field(line2, c, w, "CON") for c, w in ((1, 5), (6, 2), (8, 2), (10, 2), (12, 2))
    )
    if n < 1 or n > 6:
        console.records(bad_class_count_page(n))
        raise Stopped()
    line3 = stdin.read(False)
    limits = [real_field(line3, 1 + 5 * i, 5, "CON") for i in range(5)] + [0.0]
    if n >= 2:
        limits[n - 1] = limits[n - 2]
    return dict(title=title, station=station, year=year, first=first, last=last, n=n,
                limits=limits)


# ---------------------------------------------------------------------------
# The scan


def read_card(cards, end_allowed):
    rec = cards.read(end_allowed)
    if rec is None:
        return None
    fields = [integer_field(rec, c, w, cards.unit) for c, w in ((1, 5), (6, 2), (8, 2), (39, 2), (41, 2))]
    return dict(zip(("station", "year", "month", "direction", "speed"), fields))


def speed_class(knots, req):
    mps = f32(knots * KNOTS_TO_MPS)  # exact double product, one rounding
    n = req["n"]
    for k in range(1, n):
        if req["limits"][k - 1] > mps:
            return k
    return n


def scan(console, req, cards):
    joint = [[0] * 7 for _ in range(38)]  # [row 1..37][class 1..6]
    calms = observations = records = 0
    card = read_card(cards, False)
    if card["station"] != req["station"]:
        console.records(station_page(req["station"], card["station"]))
        raise Stopped()
    if card["year"] != req["year"]:
        console.records(year_page(req["year"], card["year"]))
        raise Stopped()
    while card is not None:
        if card["month"] < req["first"]:
            card = read_card(cards, True)
            continue
        if card["month"] > req["last"]:
            break
        records += 1
        k = speed_class(card["speed"], req)
        s, d = card["speed"], card["direction"]
        if s == 0 and d == 0:
            calms += 1
        elif (s == 0 and d > 0) or (s > 0 and d == 0):
            console.records(direction_speed_page(s, d))
            raise Stopped()
        elif 0 <= d <= 36:
            joint[d + 1][k] += 1
        observations += 1
        card = read_card(cards, True)
    return dict(joint=joint, calms=calms, observations=observations, records=records)


# ---------------------------------------------------------------------------
# The report, from the column tables

WIND_SPEED_FIRST = {1: 28, 2: 27, 3: 35, 4: 43, 5: 51, 6: 59}


def label(first, text):
    return (first, first + len(text) - 1, text)


def direction_line(n, limits):
    L = [edit_f(x, 4, 1) for x in limits]
    fields = [(5, 15, "DIRECTION *")]
    if n == 1:
        fields.append((39, 41, "ALL"))
    elif n == 2:
        fields += [(29, 29, "<"), (30, 33, L[0]), (41, 47, "> OR = "), (48, 51, L[1]),
                   (61, 65, "TOTAL")]
    elif n == 3:
        fields += [(29, 29, "<"), (30, 33, L[0]), (45, 45, "<"), (46, 49, L[1]),
                   (58, 64, "> OR = "), (65, 68, L[2]), (76, 80, "TOTAL")]
    else:
        for k in range(1, n):
            c = 29 + 16 * (k - 1)
            fields += [(c, c, "<"), (c + 1, c + 4, L[k - 1])]
        o = 16 * (n - 1)
        fields += [(29 + o, 35 + o, "> OR = "), (36 + o, 39 + o, L[n - 1]),
                   (48 + o, 52 + o, "TOTAL")]
    return record(*fields)


def check_direction_columns():
    """The rule for N of 4 to 6 against the columns listed for each."""
    listed = {
        4: [29, 45, 61, 77, 84, 96],      # three "<", "> OR = ", L4, TOTAL
        5: [29, 45, 61, 77, 93, 100, 112],
        6: [29, 45, 61, 77, 93, 109, 116, 128],
    }
    for n, columns in listed.items():
        line = direction_line(n, [1.0] * 6)
        for c in columns[: n - 1]:
            assert line[c - 1] == "<", (n, c)
        assert line[columns[n - 1] - 1 : columns[n - 1] + 6] == "> OR = "
        assert line[columns[n] - 1 : columns[n] + 3] == " 1.0"
        assert line[columns[n + 1] - 1 : columns[n + 1] + 4] == "TOTAL"
    assert len(direction_line(6, [1.0] * 6)) == 132


def heading(req):
    n = req["n"]
    ws = WIND_SPEED_FIRST[n]
    return [
        record((1, 1, "1"), (2, 17, "STATION NUMBER: "), (19, 23, edit_i(req["station"], 5)),
               (26, 53, req["title"])),
        record((2, 9, "YEAR  19"), (10, 11, edit_i(req["year"], 2))),
        EMPTY,
        EMPTY,
        record((55, 78, "FREQUENCY DISTRIBUTION ("), (79, 81, month_name(req["first"])),
               (82, 82, "-"), (83, 85, month_name(req["last"])), (86, 86, ")")),
        EMPTY,
        EMPTY,
        record((ws, ws + 25, "WIND SPEED (METERS/SECOND)")),
        EMPTY,
        direction_line(n, req["limits"]),
        EMPTY,
        EMPTY,
    ]


def count_class_first(n, k):
    if n == 1:
        return 37
    if n == 2:
        return (28, 43)[k - 1]
    return 28 + 16 * (k - 1)


def count_total_first(n):
    return 60 if n == 2 else 46 + 16 * (n - 1)


def count_totals_first(n, k):
    if n == 1:
        return 37
    if n == 2:
        return (29, 44)[k - 1]
    return 29 + 16 * (k - 1)


def freq_class_first(n, k):
    if n == 1:
        return 37
    if n == 2:
        return (27, 41)[k - 1]
    return 27 + 16 * (k - 1)


def freq_row_first(n):
    return 57 if n == 2 else 43 + 16 * (n - 1)


def freq_totals_field(n, k):
    """(first column, width) of a class-total frequency."""
    if n == 1:
        return 36, 8
    if n == 2:
        return (28, 42)[k - 1], 7
    return 27 + 16 * (k - 1), 8


NOTE = "* NOTE - DIRECTION FROM WHICH THE WIND IS BLOWING"


def count_page(req, t):
    n = req["n"]
    recs = heading(req)
    for row in range(2, 38):
        counts = t["joint"][row][1 : n + 1]
        fields = [(9, 10, edit_i(row - 1, 2))]
        for k in range(1, n + 1):
            c = count_class_first(n, k)
            fields.append((c, c + 4, edit_i(counts[k - 1], 5)))
        if n >= 2:
            c = count_total_first(n)
            fields.append((c, c + 4, edit_i(sum(counts), 5)))
        recs.append(record(*fields))
    totals = [sum(t["joint"][row][k] for row in range(1, 38)) for k in range(1, n + 1)]
    if n == 1:
        recs.append(record((12, 16, "TOTAL"), (37, 41, edit_i(totals[0], 5))))
        recs.append(EMPTY)
    else:
        fields = [(2, 6, "TOTAL")]
        for k in range(1, n + 1):
            c = count_totals_first(n, k)
            fields.append((c, c + 4, edit_i(totals[k - 1], 5)))
        recs += [EMPTY, EMPTY, record(*fields)]
    recs += [
        EMPTY,
        record((2, 32, "TOTAL NUMBER OF OBSERVATIONS = "), (33, 37, edit_i(t["observations"], 5))),
        EMPTY,
        record((2, 25, "TOTAL NUMBER OF CALMS = "), (26, 30, edit_i(t["calms"], 5))),
        EMPTY,
        record((2, 50, NOTE)),
    ]
    assert len(recs) == (56 if n == 1 else 57)
    return recs


def frequency_page(req, t):
    n = req["n"]
    obs = t["observations"]
    recs = heading(req)
    for row in range(2, 38):
        counts = t["joint"][row][1 : n + 1]
        if n == 1:
            fields = [(8, 9, "> "), (10, 11, edit_i(row - 1, 2))]
        else:
            fields = [(9, 10, edit_i(row - 1, 2))]
        for k in range(1, n + 1):
            c = freq_class_first(n, k)
            fields.append((c, c + 6, edit_f(frequency(counts[k - 1], obs), 7, 6)))
        if n >= 2:
            c = freq_row_first(n)
            fields.append((c, c + 7, edit_f(frequency(sum(counts), obs), 8, 6)))
        recs.append(record(*fields))
    totals = [sum(t["joint"][row][k] for row in range(1, 38)) for k in range(1, n + 1)]
    fields = [(2, 6, "TOTAL")]
    for k in range(1, n + 1):
        c, w = freq_totals_field(n, k)
        fields.append((c, c + w - 1, edit_f(frequency(totals[k - 1], obs), w, 6)))
    recs += [EMPTY, EMPTY, record(*fields)]
    if n == 1:
        recs.append(EMPTY)
    recs += [
        EMPTY,
        record((2, 23, "PERCENTAGE OF CALMS = "), (24, 31, edit_f(frequency(t["calms"], obs), 8, 6))),
        EMPTY,
        record((2, 50, NOTE)),
    ]
    assert len(recs) == (56 if n == 1 else 55)
    return recs


def input_summary(req, t):
    return [
        record((1, 1, "1"), (20, 32, "INPUT SUMMARY")),
        EMPTY,
        record((3, 16, "STATION NUMBER"), (22, 25, "YEAR"), (31, 47, "NUMBER OF RECORDS")),
        record((7, 11, edit_i(req["station"], 5)), (23, 24, edit_i(req["year"], 2)),
               (38, 41, edit_i(t["records"], 4))),
    ]


# ---------------------------------------------------------------------------
# A whole run


def expected_run(stdin, args, files):
    """(stdout, stderr, status) of a run with this input."""
    console = Console()
    stdin_reader = Reader(stdin, "CON")
    try:
        req = read_request(console, stdin_reader)
        if args:
            name = args[0].strip()
        else:
            console.prompt(7)
            name = stdin_reader.read(False).strip()
        if name not in files:
            raise RunError("F6416", "OPEN", name, "file not found")
        tally = scan(console, req, Reader(files[name], name))
        console.records(count_page(req, tally))
        console.records(frequency_page(req, tally))
        console.records(input_summary(req, tally))
        raise Stopped()
    except Stopped:
        console.stop()
        return console.bytes, "", 0
    except RunError as e:
        console.close()
        return console.bytes, e.report, 1


# ---------------------------------------------------------------------------
# Cards as the expansion writes them: 79 columns, CR LF


def card(month, day, hour, direction, speed, station=93721, year=88, ceiling="---",
         temperature=" 35", total="4", opaque="3"):
    """direction and speed are numbers (two digits with a leading zero) or
    the two characters of the card as they stand."""
    d = direction if isinstance(direction, str) else "%02d" % direction
    s = speed if isinstance(speed, str) else "%02d" % speed
    assert len(d) == 2 and len(s) == 2 and len(temperature) == 3
    text = ("%05d%02d%02d%02d%02d" % (station, year, month, day, hour) + ceiling + " " * 22
            + d + s + " " * 4 + temperature + " " * 6 + total + " " * 22 + opaque)
    assert len(text) == 79
    return text


def card_file(cards, end=CRLF):
    return "".join(c + end for c in cards)


def hourly(month, winds, day=1, **kw):
    """Consecutive hourly cards of one month from (direction, speed) pairs."""
    out = []
    for i, (d, s) in enumerate(winds):
        out.append(card(month, day + i // 24, i % 24, d, s, **kw))
    return out


def request(title, station, year, first, last, n, limits=None):
    line2 = "%5d%2s%2s%2s%2s" % (station, year, first, last, n)
    text = title + LF + line2 + LF
    if limits is not None:
        text += limits + LF
    return text


WORKED_LIMITS = "  1.5  3.1  5.1  8.2 10.8"

# Winds that visit every direction with speeds across the classes.
SPREAD = [((i * 7) % 36 + 1, (i * 5) % 31 + 1) for i in range(60)]


def cases():
    c = {}

    # Error pages of the request.
    for name, field in (("bad_class_count_blank", "  "), ("bad_class_count_seven", " 7"),
                        ("bad_class_count_minus_one", "-1"), ("bad_class_count_zero", " 0")):
        c[name] = dict(stdin="BAD CLASS COUNT\n93721880112" + field + "\n")

    first_card_cases = [
        # The first card names another station; later cards would match.
        ("station_mismatch", [card(1, 1, 0, 27, 10, station=93722)] + hourly(1, SPREAD[:5])),
        # The first card names another year.
        ("year_mismatch", [card(1, 1, 0, 27, 10, year=87)] + hourly(1, SPREAD[:5])),
    ]
    for name, cards in first_card_cases:
        c[name] = dict(stdin=request("CHECK THE FIRST CARD", 93721, 88, 1, 12, 3, "  2.0  5.0"),
                       args=["cards.dat"], files={"cards.dat": card_file(cards)})

    # Speed 0 with a direction, inside the window; the same kind of card
    # before the window (January) is skipped without a test.
    cards = [card(1, 1, 0, 0, 5), card(1, 1, 1, 27, 0)] + hourly(2, SPREAD[:10])
    cards += [card(2, 2, 0, 27, 0)] + hourly(2, SPREAD[:3], day=3)
    c["direction_speed"] = dict(
        stdin=request("FEBRUARY", 93721, 88, 2, 2, 2, "  3.0"), args=["cards.dat"],
        files={"cards.dat": card_file(cards)})
    # A speed with direction 0.
    cards = hourly(3, SPREAD[:4]) + [card(3, 1, 4, 0, 5)]
    c["direction_zero_with_speed"] = dict(
        stdin=request("MARCH", 93721, 88, 1, 12, 4, "  1.0  2.0  3.0"), args=["cards.dat"],
        files={"cards.dat": card_file(cards)})

    # Errors of the record layer.
    c["missing_request_line"] = dict(stdin="NO LIMITS LINE\n9372188011203\n")
    c["letter_in_request"] = dict(stdin="LETTER\n937218A011203\n  1.0  2.0\n")
    c["letter_in_limits"] = dict(stdin="LETTER\n9372188011203\n  1.0  ABC\n",
                                 args=["cards.dat"], files={"cards.dat": ""})
    c["empty_card_file"] = dict(stdin=request("EMPTY FILE", 93721, 88, 1, 12, 2, "  3.0"),
                                args=["cards.dat"], files={"cards.dat": ""})
    c["missing_card_file"] = dict(stdin=request("NO FILE", 93721, 88, 1, 12, 2, "  3.0"),
                                  args=["nosuch.dat"])
    cards = hourly(5, SPREAD[:6]) + [card(5, 1, 6, 18, "}5")] + hourly(5, SPREAD[:3], day=2)
    c["overpunched_speed"] = dict(stdin=request("STORM", 93721, 88, 5, 5, 3, "  2.0  5.0"),
                                  args=["cards.dat"], files={"cards.dat": card_file(cards)})

    # Full reports.
    # N = 6, the worked limits; January skipped, February counted, the first
    # March card ends the scan (the February cards and the overpunched card
    # after it are never read).
    cards = hourly(1, SPREAD[:12])
    cards += hourly(2, SPREAD + [(27, 12), (0, 0), (0, 0), (36, 21), (1, 20), (18, 35),
                                 (5, 2), (5, 3), (6, 6), (7, 10), (8, 16), (9, 99)])
    cards += [card(3, 1, 0, 10, 10)] + [card(2, 28, 0, 10, 10), card(2, 28, 1, 10, "}5")]
    c["report_n6"] = dict(stdin=request("WINTER WINDS - WORKED LIMITS", 93721, 88, 2, 2, 6,
                                        WORKED_LIMITS),
                          args=["cards.dat"], files={"cards.dat": card_file(cards)})

    # N = 1: every counted observation in one column; a card of another
    # station and one of another year further on are counted.
    cards = hourly(1, SPREAD[:40] + [(0, 0)] * 5)
    cards += [card(6, 1, 0, 36, 9, station=11111), card(6, 1, 1, 36, 9, year=87)]
    c["report_n1"] = dict(stdin=request("ONE CLASS", 93721, 88, 1, 12, 1, "  2.0"),
                          args=["cards.dat"], files={"cards.dat": card_file(cards)})

    # N = 2: the typed second limit is replaced by the first.
    cards = hourly(3, SPREAD[:30] + [(0, 0)] * 3) + hourly(4, SPREAD[30:50])
    c["report_n2"] = dict(stdin=request("SPRING", 93721, 88, 3, 4, 2, "  5.0  9.9"),
                          args=["cards.dat"], files={"cards.dat": card_file(cards)})

    # N = 3 with 2.0, 5.0 and 9.0 typed: the classes are below 2.0, 2.0 to
    # 5.0, and 5.0 or more. Unmatched directions count as observations only.
    cards = hourly(7, SPREAD[:45] + [(0, 0)] * 4 + [(99, 8), ("-3", 0), (37, 12)])
    c["report_n3"] = dict(stdin=request("SUMMER", 93721, 88, 7, 8, 3, "  2.0  5.0  9.0"),
                          args=["cards.dat"], files={"cards.dat": card_file(cards)})

    # Every observation a calm: the calm fraction is 1.
    cards = hourly(1, [(0, 0)] * 10) + [card(1, 2, 0, "  ", "  ")]
    c["all_calm"] = dict(stdin=request("ALL CALM", 93721, 88, 1, 1, 5, "   .5    1  100  -10"),
                         args=["cards.dat"], files={"cards.dat": card_file(cards)})

    # No card in the window: the first month after the last one.
    cards = hourly(1, SPREAD[:5]) + hourly(4, SPREAD[:5]) + hourly(6, SPREAD[:5])
    c["empty_window"] = dict(stdin=request("NOTHING IN THE WINDOW", 93721, 88, 5, 3, 6,
                                           WORKED_LIMITS),
                             args=["cards.dat"], files={"cards.dat": card_file(cards)})

    # Months outside 1 to 12 in the heading.
    cards = hourly(1, SPREAD[:20]) + hourly(12, SPREAD[20:40] + [(0, 0)])
    c["month_out_of_range"] = dict(stdin=request("ODD MONTHS", 93721, 88, 0, 13, 4,
                                                 "  2.0  4.0  6.0"),
                                   args=["cards.dat"], files={"cards.dat": card_file(cards)})

    # Negative speeds: with direction 0 counted under code 0 (in a class
    # total, in no row); with a direction, in its row; with a negative
    # direction, in no cell.
    cards = hourly(2, SPREAD[:20] + [("00", "-5"), ("00", "-1"), (18, "-2"), ("-1", "-1"),
                                     (0, 0)])
    c["negative_speed"] = dict(stdin=request("NEGATIVE SPEEDS", 93721, 88, 1, 12, 5,
                                             "  1.0  2.0  4.0  8.0"),
                               args=["cards.dat"], files={"cards.dat": card_file(cards)})

    # One card in the window, not a calm: a frequency of 1 in F7.6 fields.
    cards = [card(6, 30, 23, 9, 9), card(7, 4, 13, 9, 10), card(8, 1, 0, 9, 9)]
    c["single_card"] = dict(stdin=request("ONE CARD", 93721, 88, 7, 7, 2, "  3.0"),
                            args=["cards.dat"], files={"cards.dat": card_file(cards)})

    # Cards of 79 and of 80 columns, LF-only line ends, a short card, and a
    # last line without a terminator.
    body = hourly(1, SPREAD[:8])
    text = card_file(body[:2]) + card_file([x + "9" for x in body[2:4]])
    text += card_file(body[4:6], LF) + card_file([x + "X" for x in body[6:8]], LF)
    text += card(1, 2, 0, 12, 7)[:42] + CRLF + card(1, 2, 1, 0, 0)[:20] + LF
    text += card(1, 2, 2, 33, 14)
    c["card_lengths"] = dict(stdin=request("CARD LENGTHS", 93721, 88, 1, 1, 4,
                                           "   .5    1  100"),
                             args=["cards.dat"], files={"cards.dat": text})

    # No argument: the card file is named at the prompt, on the line after
    # the request. A year below 10.
    cards = hourly(2, SPREAD[:15] + [(0, 0)], year=5)
    stdin = ("PROMPTED FOR THE FILE" + CRLF + "93721 50202 2" + CRLF + "  4.0" + CRLF
             + "cards.dat" + CRLF)
    c["file_at_prompt"] = dict(stdin=stdin, files={"cards.dat": card_file(cards)})

    # The example of the project.
    with open(os.path.join(EXAMPLES, "wfdist.req"), newline="") as f:
        stdin = f.read()
    with open(os.path.join(EXAMPLES, "cards.dat"), newline="") as f:
        data = f.read()
    c["example"] = dict(stdin=stdin, args=["cards.dat"], files={"cards.dat": data},
                        copy_examples=True)
    return c


def write_case(name, case):
    folder = os.path.join(HERE, name)
    if os.path.isdir(folder):
        shutil.rmtree(folder)
    os.makedirs(folder)

    def put(rel, text):
        path = os.path.join(folder, rel)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "w", newline="", encoding="latin-1") as f:
            f.write(text)

    args = case.get("args", [])
    files = case.get("files", {})
    stdout, stderr, status = expected_run(case["stdin"], args, files)
    put("stdin", case["stdin"])
    if args:
        put("args", "".join(a + "\n" for a in args))
    if case.get("copy_examples"):
        # The example's cards are not copied into the case: they are taken
        # from the examples folder when the case runs.
        put("setup", 'cp "$(dirname "$0")/../../../../examples/cards.dat" cards.dat\n')
    else:
        for fname, data in files.items():
            put(os.path.join("files", fname), data)
    put("stdout", stdout)
    if stderr:
        put("stderr", stderr)
    if status:
        put("status", "%d\n" % status)


def main():
    check_editing()
    check_direction_columns()
    all_cases = cases()
    for name, case in sorted(all_cases.items()):
        write_case(name, case)
    print("%d cases written" % len(all_cases))


if __name__ == "__main__":
    sys.exit(main())
