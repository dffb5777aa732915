#!/usr/bin/env python3
"""Writes the end-to-end cases of sfobex next to this script.

The expected bytes are worked out here, from the column tables of the
compressed record, the observation card, the console's carriage control and
the error report, without running the program. Run it again after changing a
case; every case folder it writes is replaced whole.
"""
import os
import shutil
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.dont_write_bytecode = True  # nothing is left beside the cases
sys.path.insert(0, os.path.dirname(HERE))
from carriage_control import CRLF, Console  # noqa: E402

BANNER = [
    "This program reads the VORAN BBS compressed meteorological surface",
    "data file.  The program will (1) edit the file for completeness or",
    "(2) convert the file to National Weather Service CD144 format.  For  ",
    "option (1), a report will be produced on the screen and for option",
    "(2) a file will be created that contains the expanded file.  Also ",
    'for option (2), missing ocurrences of "opaque cloud cover" will be ',
    "filled where possible.  For a detailed description of the functions",
    "of this program read the text file SFOBEX.RME accompanying this",
    "program.",
]
PROMPT = [
    "",
    "   " + "     * * * TYPE 0 FOR EDIT OPTION        ",
    "   " + "           TYPE 1 FOR EXPANSION OPTION:  ",
]
HEADING = "   " + " STN  YR MO DA HR"
MESSAGES = [
    "  CEILING HEIGHT MISSING    ",
    "  WIND DIRECTION MISSING    ",
    "  WIND SPEED MISSING        ",
    "  TEMPERATURE MISSING       ",
    "  OPAQUE CLOUD COVER MISSING",
    " *OPAQUE CLOUD COVER MISSING",
]
NOTE = ["", " * OPAQUE WILL BE DERIVED USING TOTAL OR CEILING VIA THE EXPANSION OPTION"]
OVERPUNCH = "}JKLMNOPQR"


def edit_int(v, w, m=1):
    digits = str(abs(v)) if v != 0 else ""
    digits = digits.rjust(m, "0")
    text = ("-" if v < 0 else "") + digits
    return text.rjust(w) if len(text) <= w else "*" * w


class BadInteger(Exception):
    pass


def read_int(field):
    text = field.replace(" ", "").replace("\t", "")
    body = text[1:] if text[:1] in "+-" else text
    if body and not body.isdigit():
        raise BadInteger(field)
    if body == "":
        return 0
    return int(text)


def parse(line):
    """The compressed record: columns 1-28, text past the line's end blank."""
    line = line.ljust(28)
    return {
        "station": read_int(line[0:5]),
        "year": read_int(line[5:7]),
        "month": read_int(line[7:9]),
        "day": read_int(line[9:11]),
        "hour": read_int(line[11:13]),
        "ceiling": line[13:16],
        "dir": line[16:18],
        "speed": line[18:21],
        "temp": line[21:24],
        "total": line[24:26],
        "opaque": line[26:28],
    }


def missing(text):
    return text.strip(" ") == ""


def edit_report(lines):
    """The report records of the completeness edit, closing note included."""
    recs, note = [], False
    for line in lines:
        r = parse(line)
        entries = []
        for key, entry in (("ceiling", 0), ("dir", 1), ("speed", 2), ("temp", 3)):
            if missing(r[key]):
                entries.append(entry)
        if missing(r["opaque"]):
            if missing(r["ceiling"]) and missing(r["total"]):
                entries.append(4)
            else:
                entries.append(5)
                note = True
        for e in entries:
            recs.append("   " + edit_int(r["station"], 5, 5) + " "
                        + "".join(edit_int(r[k], 2, 2) + " " for k in ("year", "month", "day", "hour"))
                        + MESSAGES[e])
    return recs + (NOTE if note else [])


def cover(pair):
    return "-" if pair == "10" else pair[1]


def card(line):
    """The 79 columns of one card; BadInteger for a speed or temperature that is no integer."""
    r = parse(line)
    if missing(r["speed"]):
        speed = "  "
    else:
        v = read_int(r["speed"])
        s = r["speed"]
        if v <= 99:
            speed = s[1:3]
        elif v <= 199:
            speed = OVERPUNCH[(v // 10) % 10] + s[2]
        else:
            speed = " " + s[2]
    if missing(r["temp"]):
        temp = "   "
    else:
        temp = r["temp"]
        if read_int(temp) < 0:
            temp = "-" + temp[1:]
    total = " " if missing(r["total"]) else cover(r["total"])
    if not missing(r["opaque"]):
        opaque = cover(r["opaque"])
    elif not missing(r["total"]):
        opaque = cover(r["total"])
    elif missing(r["ceiling"]):
        opaque = " "
    elif r["ceiling"] == "---":
        opaque = "0"
    else:
        opaque = "7" if r["ceiling"] < "070" else "0"
    text = (edit_int(r["station"], 5, 5) + edit_int(r["year"], 2, 2) + edit_int(r["month"], 2, 2)
            + edit_int(r["day"], 2, 2) + edit_int(r["hour"], 2, 2) + r["ceiling"] + " " * 22
            + r["dir"] + speed + " " * 4 + temp + " " * 6 + total + " " * 22 + opaque)
    assert len(text) == 79
    return text


def error_report(code, statement, name, message):
    return CRLF + "run-time error %s: %s(%s)" % (code, statement, name) + CRLF + "- " + message + CRLF


def compressed(lines):
    return "".join(l + CRLF for l in lines)


# --- sample files -------------------------------------------------------------

def rec(head, ceiling, dir_, speed, temp, total, opaque):
    """One record from its 13 columns of station and time and its six texts."""
    fields = (ceiling, dir_, speed, temp, total, opaque)
    assert len(head) == 13 and [len(f) for f in fields] == [3, 2, 3, 3, 2, 2], fields
    return head + "".join(fields)


# A mixed file: complete hours, missing fields of every kind, a second station.
MIXED = [
    rec("1234585070400", "250", "27", "012", " 59", "06", " 3"),
    rec("1234585070401", "---", "27", "  7", " 58", "  ", "  "),
    rec("1234585070402", " 35", "  ", "   ", "-12", "10", "07"),
    rec("1234585070403", "   ", "00", "000", "   ", "  ", "  "),
    rec("1234585070404", "080", "  ", "  9", "   ", "10", "  "),
    rec("1234585070405", " 5 ", "3 ", "1  ", "5  ", " 1", "  "),
    rec("4321086123123", "069", "36", "104", "-15", " 5", "  "),
]

# The encoding tables of the expansion, one record per case.
def enc(ceiling, speed, temp, total, opaque, dir_="27"):
    return rec("1234585010112", ceiling, dir_, speed, temp, total, opaque)

ENCODINGS = [
    enc("250", "   ", "   ", "  ", "  ", "  "),
    enc("250", "005", " 72", "07", "03"),
    enc("250", " 12", "-05", " 7", "10"),
    enc("250", "099", "101", "10", "03"),
    enc("250", "100", "  0", "10", "  "),
    enc("250", "105", " -5", "04", "  "),
    enc("250", "110", "-12", "  ", "  "),
    enc("---", "157", " 32", "  ", "  "),
    enc("069", "199", "  5", "  ", "  "),
    enc("070", "200", " 99", "  ", "  "),
    enc(" 50", "357", "-99", "  ", "  "),
    enc("   ", " -5", "-  ", "  ", "  "),
    enc("A B", "1 2", " 1 ", "X9", " 0"),
]


# --- cases ----------------------------------------------------------------------

def write_case(name, stdin=None, args=None, files=None, setup=None, stdout="", stderr="",
               status=0, expected=None, absent=None):
    d = os.path.join(HERE, name)
    if os.path.isdir(d):
        shutil.rmtree(d)
    os.makedirs(d)

    def put(rel, text):
        path = os.path.join(d, rel)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "wb") as f:
            f.write(text.encode("latin-1"))

    if stdin is not None:
        put("stdin", stdin)
    if args is not None:
        put("args", "".join(a + "\n" for a in args))
    for rel, text in (files or {}).items():
        put(os.path.join("files", rel), text)
    if setup is not None:
        put("setup", setup)
    if stdout:
        put("stdout", stdout)
    if stderr:
        put("stderr", stderr)
    if status:
        put("status", "%d\n" % status)
    for rel, text in (expected or {}).items():
        put(os.path.join("expected", rel), text)
    if absent:
        put("absent", "".join(a + "\n" for a in absent))


def opening(console):
    console.records(["   " + t for t in BANNER])
    console.records(PROMPT)


def edit_case(name, lines, stdin="0\n"):
    con = Console()
    opening(con)
    con.record(HEADING)
    con.records(edit_report(lines))
    write_case(name, stdin=stdin, args=["in.cmp", "cards.crd"], files={"in.cmp": compressed(lines)},
               stdout=con.close(), absent=["cards.crd"])


def expansion_case(name, lines, stdin="1\n", files=None, setup=None):
    con = Console()
    opening(con)
    cards = [card(l) for l in lines]
    if lines:
        r = parse(lines[0])
        con.record("   " + " * * * EXPANDING - STATION/YEAR: " + edit_int(r["station"], 5, 5) + " "
                   + edit_int(r["year"], 2, 2))
    all_files = {"in.cmp": compressed(lines)}
    all_files.update(files or {})
    write_case(name, stdin=stdin, args=["in.cmp", "cards.crd"], files=all_files, setup=setup,
               stdout=con.close(),
               expected={"cards.crd": compressed(cards)} if lines else None,
               absent=None if lines else ["cards.crd"])


def failed_option_case(name, stdin, code, message):
    con = Console()
    opening(con)
    write_case(name, stdin=stdin, args=["in.cmp", "cards.crd"], files={"in.cmp": compressed(MIXED)},
               stdout=con.close(), stderr=error_report(code, "READ", "CON", message), status=1,
               absent=["cards.crd"])


def main():
    # The option: only column 1 is read, only 1 expands.
    edit_case("option_0", MIXED)
    edit_case("option_2", MIXED, stdin="2\n")
    edit_case("option_blank_then_1", MIXED, stdin=" 1\n")
    edit_case("option_empty_line", MIXED, stdin="\n")
    edit_case("option_0_then_text", MIXED, stdin="01 expand after all\n")
    expansion_case("option_1", MIXED)
    expansion_case("option_1_then_text", MIXED, stdin="1 please, and quickly\n")
    failed_option_case("option_letter", "Y\n", "F6101", "invalid INTEGER")
    failed_option_case("option_no_input", None, "F6501", "end of file encountered")

    # The completeness edit.
    edit_case("edit_empty_file", [])
    edit_case("edit_every_field_missing", ["1234585070413" + " " * 15])
    edit_case("edit_13_columns", ["1234585070413", "0012305010200"])
    edit_case("edit_closing_note", [
        rec("1234585070400", "250", "27", "012", " 59", "06", " 3"),  # complete: no line
        rec("1234585070401", "---", "27", "  7", " 58", "  ", "  "),  # "---" is a ceiling: starred
        rec("1234585070402", "   ", "27", " 12", " 55", "  ", " 3"),  # ceiling alone
        rec("1234585070403", "   ", "27", " 12", " 55", " 4", "  "),  # total alone: starred
        rec("1234585070404", "050", "27", "012", " 59", "10", "  "),  # ceiling and total: starred
        rec("1234585070405", " 5 ", "3 ", "1  ", "5  ", " 1", "0 "),  # lone characters are present
        rec("1234585070406", "250", "27", "012", " 59", "  ", "03"),  # total missing alone: no line
        "  12305010200   27    55",  # ends at column 24, leading zeros in the line
    ])
    edit_case("edit_no_closing_note", [
        rec("1234585070400", "   ", "27", "012", " 59", "  ", "  "),  # nothing to derive from
        rec("1234585070401", "250", "  ", "012", " 55", "  ", " 3"),  # direction alone
        rec("1234585070402", "250", "27", "012", " 59", "06", " 3"),  # complete
        rec("-123485070403", "   ", "27", " 12", " 55", "  ", "  "),  # negative station
        rec("1234585 7 4 3", "250", "27", " 12", "   ", "  ", " 3"),  # blanks in the integers
    ])

    # The expansion.
    expansion_case("expand_encoding_tables", ENCODINGS)
    expansion_case("expand_empty_file", [])
    expansion_case("expand_negative_station", [
        rec("-1234-5070413", "250", "27", "012", " 59", "06", " 3"),
        rec("12345850704-1", "250", "27", "012", " 59", "06", " 3"),
    ])
    expansion_case("expand_existing_card_file", MIXED[:3],
                   setup="head -c 10000 /dev/zero | tr '\\0' 'X' > cards.crd\n")

    # A wind speed that is no integer ends the run before its card.
    con = Console()
    opening(con)
    good = MIXED[:2]
    con.record("   " + " * * * EXPANDING - STATION/YEAR: 12345 85")
    write_case("expand_bad_wind_speed", stdin="1\n", args=["in.cmp", "cards.crd"],
               files={"in.cmp": compressed(good + [rec("1234585070402", "250", "27", "ABC", " 59", "06", " 3")]
                                         + MIXED[3:])},
               stdout=con.close(), stderr=error_report("F6101", "READ", "internal", "invalid INTEGER"),
               status=1, expected={"cards.crd": compressed([card(l) for l in good])})

    # The same name for both files: the card file is refused at its first card.
    con = Console()
    opening(con)
    con.record("   " + " * * * EXPANDING - STATION/YEAR: 12345 85")
    write_case("expand_same_name_twice", stdin="1\n", args=["data.cmp", "data.cmp"],
               files={"data.cmp": compressed(MIXED)}, stdout=con.close(),
               stderr=error_report("F6413", "OPEN", "data.cmp", "file already connected to a different unit"),
               status=1, expected={"data.cmp": compressed(MIXED)})

    # A compressed file that does not exist.
    con = Console()
    opening(con)
    write_case("expand_missing_compressed_file", stdin="1\n", args=["nothere.cmp", "cards.crd"],
               stdout=con.close(), stderr=error_report("F6416", "OPEN", "nothere.cmp", "file not found"),
               status=1, absent=["cards.crd"])

    # Names at the prompt, read from the same standard input as the option.
    lines = MIXED[:3]
    con = Console()
    opening(con)
    con.prompt(7)
    con.record("   " + " * * * EXPANDING - STATION/YEAR: 12345 85")
    con.prompt(8)
    write_case("expand_names_at_prompt", stdin="1\r\nin.cmp\r\ncards.crd\r\n",
               files={"in.cmp": compressed(lines)}, stdout=con.close(),
               expected={"cards.crd": compressed([card(l) for l in lines])})

    con = Console()
    opening(con)
    con.record("   " + " * * * EXPANDING - STATION/YEAR: 12345 85")
    con.prompt(8)
    write_case("expand_card_name_at_prompt", stdin="1\n  cards.crd  \n", args=["in.cmp"],
               files={"in.cmp": compressed(lines)}, stdout=con.close(),
               expected={"cards.crd": compressed([card(l) for l in lines])})

    con = Console()
    opening(con)
    con.record(HEADING)
    con.prompt(7)
    con.records(edit_report(lines))
    write_case("edit_name_at_prompt", stdin="0\r\nin.cmp\r\n", files={"in.cmp": compressed(lines)},
               stdout=con.close(), absent=["cards.crd"])


if __name__ == "__main__":
    main()
