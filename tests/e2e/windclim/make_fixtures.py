#!/usr/bin/env python3
"""Writes the inputs of the windclim end-to-end cases (files/ and args of
each case folder): small card and compressed files with an hour of every
kind, and tables of them.

    python3 make_fixtures.py [--record WINDCLIM]

The expected outputs (stdout, stderr, status) are the program's: with
--record the generator runs the given binary in each case folder and writes
them, to be checked by hand before they are committed.
"""
import os
import shutil
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.dont_write_bytecode = True  # nothing is left beside the cases
sys.path.insert(0, os.path.dirname(HERE))
from fixtures import text, with_columns, write_case  # noqa: E402


def card(time, direction, speed):
    """A card of 79 columns: time is columns 1-13, the wind 39-42."""
    line = [" "] * 79
    line[0:13] = time
    line[38:40] = direction
    line[40:42] = speed
    return "".join(line)


def record(time, direction, speed):
    """A compressed record of 28 columns: the wind in columns 17-21."""
    return time + "---" + direction + speed + " 45 5 3"


# Station 23050, winter 1987-88: each kind of hour, a speed of 105 knots
# (overpunched on the card) and both sides of a class limit.
CARD_HOURS = [
    ("2305087121500", "27", "15"),  # directional
    ("2305087121503", "36", " 3"),  # directional, north
    ("2305087121506", "00", "00"),  # calm
    ("2305087121509", "  ", "  "),  # missing: blank wind
    ("2305087121512", "  ", "10"),  # missing: blank direction
    ("2305087121515", "27", "00"),  # inconsistent
    ("2305088011518", "00", "05"),  # inconsistent
    ("2305088011521", "02", "}5"),  # directional, 105 knots
    ("2305088021500", "99", "12"),  # missing: no such code
    ("2305088021503", "09", "04"),  # directional, 4 knots: at the knots limit 4
    ("2305088031506", "18", "03"),  # directional, outside 12-02
]
RECORD_HOURS = [
    ("2305088031500", "27", " 15"),
    ("2305088031503", "00", "  0"),
    ("2305088031506", "  ", "   "),
    ("2305088031509", "05", "  0"),
    ("2305088031512", "14", "150"),
]


# An ISD full-format line of 2020-01-01 at HH:00 with the wind group of
# columns 61-70 (direction, quality, type, speed in tenths of m/s, quality).
ISD_LINE = ("0108720999098762020010100534+40167-105167FM-15+1541KXYZ V0201901N007119999919N016093199"
            "-00371-00331102051ADDGF10699199199999999999999999")


def isd(hour, wind):
    return with_columns(with_columns(ISD_LINE, 24, "%02d00" % hour), 61, wind)


# Every kind of hour in the full format's spellings: directional, type V,
# direction 999, calm, type C with 9999 (missing), 0.1 m/s (the lowest
# class), no speed, a direction of whole degrees; and a line cut short.
ISD = text([isd(0, "1901N00711"), isd(1, "1901V00501"), isd(2, "9991N00501"),
            isd(3, "0001C00001"), isd(4, "9999C99999"), isd(5, "0901N00011"),
            isd(6, "0901N99999"), isd(7, "0951N01201"), ISD_LINE[:80]], end="\n")
# ISD-Lite: 0/0 calm, a wind, -9999 missing, 0.1 m/s.
ISD_LITE = text(["2020 01 01 %02d -9999 -9999 -9999 %s -9999 -9999 -9999" % (h, w)
                 for h, w in enumerate(["0 0", "190 71", "-9999 -9999", "90 1"])], end="\n")
GENERIC = text(["time;dir;speed", "2020-01-01T00:00;190;14,5", "2020-01-01T01:00;0;0",
                "2020-01-01T02:00;90;0,2", "2020-01-01T03:00;NA;5"], end="\n")

CARDS = text([card(*h) for h in CARD_HOURS], end="\r\n")
RECORDS = text([record(*h) for h in RECORD_HOURS], end="\r\n")


# A sector-wise frequency file in windclim's layout, which reads back and
# writes the same bytes, and one in another program's: tabs, CR LF, percent
# with one decimal, whole per mille, bins 2 m/s wide, a blank line at the end.
SITE_TAB = text(["Site A", "56.25 9.5 12.0", "4 1.00 0.00",
                 "         40.00   10.00   30.00   20.00",
                 "  0.50   100.0   250.0     0.0   500.0",
                 "  1.50   600.0   250.0   333.3   250.0",
                 "  2.50   300.0   500.0   666.7   250.0"], end="\n")
FOREIGN_TAB = text(["Some station (made by another program)", "  56.25\t9.5\t12.0", "4\t1.0\t0.0",
                    "25.0\t25.0\t30.0\t20.0", "1.0\t100\t200\t300\t400",
                    "3.0\t900\t800\t700\t600", ""], end="\r\n")
PLACE = ["--lat", "32.73", "--lon", "-117.17", "--height", "10"]
# Classes at the upper edges of bins of 1 m/s, up to 60.5.
BIN_CLASSES = ",".join("%g" % (k + 0.5) for k in range(61))


def case(name, args, files, redirect=None, absent=(), setup=None):
    write_case(os.path.join(HERE, name), args, files, setup=setup,
               redirect=redirect + "\n" if redirect else None, absent=absent, fresh=True)


def table_json(windclim, args, files):
    """A table made by the program, for the cases that read tables back."""
    scratch = os.path.join(HERE, ".scratch")
    os.makedirs(scratch, exist_ok=True)
    for file_name, data in files.items():
        with open(os.path.join(scratch, file_name), "w") as f:
            f.write(data)
    out = subprocess.run([windclim, "table", "--format", "json", *args, *files], cwd=scratch,
                         check=True, capture_output=True, text=True).stdout
    shutil.rmtree(scratch)
    return out


def cases(windclim):
    both = {"winter.crd": CARDS, "march.cmp": RECORDS}
    case("kinds_text", ["table", "--sectors", "8", "--units", "knots", "winter.crd", "march.cmp"],
         both)
    case("kinds_csv", ["table", "--format", "csv", "--sectors", "4", "--classes", "5,10",
                       "--units", "knots", "--by", "season", "winter.crd", "march.cmp"], both)
    case("kinds_json", ["table", "--format", "json", "--months", "12-02", "--by", "year",
                        "--sectors", "16", "--calm-below", "2", "winter.crd"], both)
    case("split_none_warns", ["table", "--split", "none", "--classes", "10", "--units", "knots",
                              "winter.crd"], both)
    case("usage_bad_sectors", ["table", "--sectors", "10", "winter.crd"], both)
    case("usage_no_subcommand", [], {})
    case("fail_bad_card", ["table", "bad.crd"],
         {"bad.crd": CARDS + card("2305088131500", "27", "15") + "\r\n"})
    case("fail_missing_input", ["table", "winter.crd", "absent.crd"], both)
    case("fail_stdout_full", ["table", "winter.crd"], both, redirect="stdout-full")
    case("empty_input", ["table", "--format", "csv", "--sectors", "4", "--classes", "5",
                         "--by", "season", "--months", "11-03", "empty.crd"], {"empty.crd": ""})
    case("observations_isd", ["table", "--sectors", "36", "--classes", "0.5,5", "station.isd"],
         {"station.isd": ISD})
    case("observations_isd_lite", ["table", "--format", "csv", "--sectors", "4", "--station",
                                   "12345", "station.lite"], {"station.lite": ISD_LITE})
    case("usage_isd_lite_without_station", ["table", "station.lite"], {"station.lite": ISD_LITE})
    case("observations_generic_csv", ["table", "--format", "csv", "--sectors", "4", "--units",
                                      "knots", "--classes", "1,10", "--time", "time",
                                      "--dir", "dir", "--speed", "speed", "--speed-unit", "knots",
                                      "--delimiter", ";", "--decimal", ",", "--missing", "NA",
                                      "--station", "7", "winds.csv"], {"winds.csv": GENERIC})
    case("usage_generic_without_station", ["table", "--time", "time", "--dir", "dir", "--speed",
                                           "speed", "--speed-unit", "knots", "winds.csv"],
         {"winds.csv": GENERIC})
    # runway: the options it refuses.
    case("usage_runway_no_runway", ["runway", "winter.crd"], both)
    case("usage_runway_same_line", ["runway", "--runway", "090", "--runway", "270", "winter.crd"],
         both)
    case("usage_runway_crosswind", ["runway", "--runway", "090", "--crosswind", "13,10",
                                    "winter.crd"], both)
    case("usage_runway_heading", ["runway", "--runway", "361", "winter.crd"], both)
    # runway from each hour's own wind. Cards by hand: 20 kt from 060 is a
    # 10 kt crosswind on 090 (covered at 10, not at 9.9), a headwind, a
    # calm; the missing and inconsistent hours are not in the base.
    hand = text([card("2305088010100", "06", "20"), card("2305088010101", "27", "15"),
                 card("2305088010102", "00", "00"), card("2305088010103", "  ", "  "),
                 card("2305088010104", "27", "00")])
    case("runway_cards_ties", ["runway", "--runway", "090", "--crosswind", "9.9,10", "hand.crd"],
         {"hand.crd": hand})
    # ISD in m/s: two variable winds of 5.0 m/s, covered at 5 and not at
    # 4.9; a wind along 190, one of 0.1 m/s, one of 12 m/s across.
    case("runway_observations_json", ["runway", "--format", "json", "--units", "m/s",
                                      "--crosswind", "4.9,5", "--runway", "190", "station.isd"],
         {"station.isd": ISD})
    case("runway_examples_best", ["runway", "--runway", "090", "--best", "--by", "month",
                                  "cards.dat", "station.cmp"], {}, setup=EXAMPLES)
    case("runway_observations_csv", ["runway", "--format", "csv", "--runway", "010",
                                     "--runway", "100", "--best", "station.isd"], {},
         setup=ISD_MONTH)
    if windclim is None:
        return
    winter = table_json(windclim, ["--sectors", "8", "--units", "knots"], {"w.crd": CARDS})
    march = table_json(windclim, ["--sectors", "8", "--units", "knots"], {"m.cmp": RECORDS})
    other = table_json(windclim, ["--sectors", "16", "--units", "knots"], {"m.cmp": RECORDS})
    case("merge_json", ["merge", "winter.json", "march.json"],
         {"winter.json": winter, "march.json": march})
    case("merge_text_equals_table", ["table", "winter.json", "march.json"],
         {"winter.json": winter, "march.json": march})
    case("merge_differs", ["merge", "winter.json", "march16.json"],
         {"winter.json": winter, "march16.json": other})
    case("merge_refuses_cards", ["merge", "winter.json", "winter.crd"],
         {"winter.json": winter, "winter.crd": CARDS})
    case("usage_selection_on_tables", ["table", "--years", "1988-1988", "winter.json"],
         {"winter.json": winter})
    # The rose: 16 sectors split codes into eighths; 8 sectors by season to
    # a file, in knots, beside a table read back; the file named is kept
    # when the run fails.
    # Codes 1, 3 and 8 straddle edges of the 16 sectors: 1 is 5/8 N and 3/8 NNE.
    split = text([record("2305088041500", "01", " 12"), record("2305088041503", "03", " 25"),
                  record("2305088041506", "08", "  7")], end="\r\n")
    case("rose_svg_eighths", ["rose", "winter.crd", "march.cmp", "split.cmp"],
         dict(both, **{"split.cmp": split}))
    case("rose_file_by_season", ["rose", "--by", "season", "--sectors", "8", "--units", "knots",
                                 "-o", "rose.svg", "winter.crd", "march.json"],
         {"winter.crd": CARDS,
          "march.json": table_json(windclim, ["--by", "season", "--sectors", "8", "--units",
                                              "knots"], {"m.cmp": RECORDS})})
    case("rose_fail_keeps_file", ["rose", "-o", "rose.svg", "winter.crd", "absent.crd"],
         dict(both, **{"rose.svg": "an older picture\n"}))
    case("usage_rose_extension", ["rose", "-o", "rose.txt", "winter.crd"], both,
         absent=["rose.txt"])
    case("usage_rose_format_differs", ["rose", "--format", "pdf", "-o", "rose.png", "winter.crd"],
         both, absent=["rose.png"])
    case("usage_rose_classes", ["rose", "--classes", "1,2,3,4,5,6", "winter.crd"], both)
    # runway on tables read back (no sample of the hours' own winds): the
    # template method, a system of two with the best third, by season in
    # CSV, in JSON with magnetic headings.
    tables36 = {"winter.json": table_json(windclim, ["--sectors", "36", "--units", "knots"],
                                          {"w.crd": CARDS}),
                "march.json": table_json(windclim, ["--sectors", "36", "--units", "knots"],
                                         {"m.cmp": RECORDS})}
    case("runway_table_text", ["runway", "--runway", "090", "--runway", "020", "--best",
                               "winter.json", "march.json"], tables36)
    case("runway_table_csv_by_season",
         ["runway", "--format", "csv", "--units", "knots", "--by", "season", "--crosswind", "5,15",
          "--runway", "270", "--best", "winter.json"],
         {"winter.json": table_json(windclim, ["--sectors", "16", "--units", "knots", "--by",
                                               "season"], {"w.crd": CARDS})})
    case("runway_table_json_magnetic", ["runway", "--format", "json", "--runway", "267",
                                        "--declination", "-4.5", "winter.json"], tables36)
    case("tab_round_trip", ["tab", "--title", "Site A", "--lat", "56.25", "--lon", "9.5",
                            "--height", "12.0", "site.tab"], {"site.tab": SITE_TAB})
    case("tab_foreign_text", ["table", "foreign.tab"], {"foreign.tab": FOREIGN_TAB})
    case("tab_foreign_rewritten", ["tab", *PLACE, "--bin-width", "2", "foreign.tab"],
         {"foreign.tab": FOREIGN_TAB})
    case("tab_grouped_json", ["table", "--format", "json", "--sectors", "4", "--classes", "1",
                              "foreign.tab"], {"foreign.tab": FOREIGN_TAB})
    case("tab_from_table", ["tab", *PLACE, "winter.json"],
         {"winter.json": table_json(windclim, ["--sectors", "12", "--classes", BIN_CLASSES],
                                    {"w.crd": CARDS})})
    case("usage_tab_without_place", ["tab", "winter.crd"], both)
    case("fail_tab_classes_not_bins", ["tab", *PLACE, "winter.json"],
         {"winter.json": table_json(windclim, [], {"w.crd": CARDS})})
    case("fail_tab_speed_factor", ["table", "factor.tab"],
         {"factor.tab": SITE_TAB.replace("4 1.00 0.00", "4 1.20 0.00")})
    # From each hour's own speed: the examples, and a month of ISD observations
    # in bins of half a metre per second.
    case("tab_examples", ["tab", *PLACE, "cards.dat", "station.cmp"], {}, setup=EXAMPLES)
    case("tab_observations", ["tab", *PLACE, "--bin-width", "0.5", "station.isd"], {},
         setup=ISD_MONTH)
    answer_cases(windclim, both)


# The setup of a case that runs on the examples, copied when it runs, or on
# a month of generated ISD observations.
EXAMPLES = ('cp "$(dirname "$0")/../../../../examples/cards.dat" '
            '"$(dirname "$0")/../../../../examples/station.cmp" .\n')
ISD_MONTH = 'python3 "$(dirname "$0")/../../../../examples/make_isd.py" --days 30 station.isd\n'


def answer_cases(windclim, both):
    """weibull and stats: from each hour's own wind (cards, records and
    observations) and from a table read back (the class midpoints)."""
    examples = ["cards.dat", "station.cmp"]
    case("weibull_examples", ["weibull", *examples], {}, setup=EXAMPLES)
    case("weibull_by_season_csv", ["weibull", "--format", "csv", "--sectors", "4", "--by",
                                   "season", "--units", "knots", *examples], {}, setup=EXAMPLES)
    case("weibull_observations_json", ["weibull", "--format", "json", "--sectors", "8",
                                       "station.isd"], {}, setup=ISD_MONTH)
    case("weibull_too_few_hours", ["weibull", "--sectors", "4", "winter.crd", "march.cmp"], both)
    case("stats_examples", ["stats", *examples], {}, setup=EXAMPLES)
    case("stats_observations_csv", ["stats", "--format", "csv", "--sectors", "8", "--units",
                                    "knots", "station.isd"], {}, setup=ISD_MONTH)
    case("stats_kinds_json", ["stats", "--format", "json", "--sectors", "4", "--calm-below", "2",
                              "--units", "knots", "winter.crd", "march.cmp"], both)
    case("usage_weibull_format", ["weibull", "--format", "svg", "winter.crd"], both)
    if windclim is None:
        return
    cards = table_json(windclim, ["--sectors", "12"], {"cards.crd": open(os.path.join(
        HERE, "..", "..", "..", "examples", "cards.dat"), newline="").read()})
    case("weibull_table_midpoints", ["weibull", "cards.json"], {"cards.json": cards})
    case("stats_table_midpoints_csv", ["stats", "--format", "csv", "cards.json"],
         {"cards.json": cards})


def record_outputs(windclim):
    for name in sorted(os.listdir(HERE)):
        folder = os.path.join(HERE, name)
        if not os.path.isdir(folder):
            continue
        with open(os.path.join(folder, "args")) as f:
            args = [line for line in f.read().split("\n") if line]
        stdout = subprocess.PIPE
        if os.path.exists(os.path.join(folder, "redirect")):
            stdout = open("/dev/full", "wb")
        # The run in a copy of files/: what it writes or changes there is
        # expected/.
        scratch = os.path.join(HERE, ".scratch")
        shutil.rmtree(scratch, ignore_errors=True)
        shutil.copytree(os.path.join(folder, "files"), scratch)
        if os.path.exists(os.path.join(folder, "setup")):
            subprocess.run(["bash", os.path.join(folder, "setup")], cwd=scratch, check=True)
        before = {}
        for file_name in os.listdir(scratch):
            with open(os.path.join(scratch, file_name), "rb") as f:
                before[file_name] = f.read()
        run = subprocess.run([windclim, *args], cwd=scratch, stdout=stdout, stderr=subprocess.PIPE)
        shutil.rmtree(os.path.join(folder, "expected"), ignore_errors=True)
        for file_name in sorted(os.listdir(scratch)):
            with open(os.path.join(scratch, file_name), "rb") as f:
                data = f.read()
            named = file_name in args and args[args.index(file_name) - 1] == "-o"
            if before.get(file_name) == data and not named:
                continue
            os.makedirs(os.path.join(folder, "expected"), exist_ok=True)
            with open(os.path.join(folder, "expected", file_name), "wb") as f:
                f.write(data)
        shutil.rmtree(scratch)
        if stdout is not subprocess.PIPE:
            stdout.close()
            run.stdout = b""
        for stream, data in (("stdout", run.stdout), ("stderr", run.stderr)):
            path = os.path.join(folder, stream)
            if data:
                with open(path, "wb") as f:
                    f.write(data)
            elif os.path.exists(path):
                os.remove(path)
        status = os.path.join(folder, "status")
        if run.returncode:
            with open(status, "w") as f:
                f.write("%d\n" % run.returncode)
        elif os.path.exists(status):
            os.remove(status)


if __name__ == "__main__":
    binary = None
    if len(sys.argv) == 3 and sys.argv[1] == "--record":
        binary = os.path.abspath(sys.argv[2])
    cases(binary)
    if binary:
        record_outputs(binary)
