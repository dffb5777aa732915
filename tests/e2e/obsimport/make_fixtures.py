#!/usr/bin/env python3
"""Writes the inputs of the obsimport end-to-end cases (files/ and args of
each case folder) from the project's own ISD generator:

    python3 make_fixtures.py

The expected outputs (stdout, stderr, status, expected/) are the program's,
checked by hand when a case is added; `global_hourly` must give the very
records of `isd_plain`, since it carries the same reports as CSV.
"""
import gzip
import os
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.dont_write_bytecode = True  # nothing is left beside the cases
sys.path.insert(0, os.path.dirname(HERE))
from fixtures import text, with_columns, write_case  # noqa: E402

GENERATOR = os.path.join(HERE, "..", "..", "..", "examples", "make_isd.py")
GHCNH_GENERATOR = os.path.join(HERE, "..", "..", "..", "examples", "make_ghcnh.py")


def generated_lines(generator, *args):
    out = os.path.join(HERE, ".generated.tmp")
    subprocess.run([sys.executable, generator, *args, out], check=True)
    with open(out) as f:
        lines = f.read().split("\n")[:-1]
    os.remove(out)
    return lines


def isd_lines(*args):
    return generated_lines(GENERATOR, *args)


def ghcnh_lines(*args):
    return generated_lines(GHCNH_GENERATOR, *args)


def case(name, args, files, stdin=None, setup=None, redirect=None):
    write_case(os.path.join(HERE, name), args, files, stdin=stdin, setup=setup, redirect=redirect)


def global_hourly(lines):
    """The same reports as global-hourly CSV rows."""
    header = ['"STATION"', '"DATE"', '"SOURCE"', '"REPORT_TYPE"', '"WND"', '"CIG"', '"TMP"', '"GA1"', '"GA2"',
              '"GA3"', '"GD1"', '"GF1"']
    rows = [",".join(header)]
    for line in lines:
        d = line[15:27]
        add = line[105:]
        add = add[3:add.find("REM")] if add.startswith("ADD") else ""

        def group(ident, length, parts):
            at = add.find(ident)
            if at < 0 or len(add) - at - 3 < length:
                return ""
            g = add[at + 3:at + 3 + length]
            return ",".join(g[a:b] for a, b in parts)

        fields = [
            line[4:15], "%s-%s-%sT%s:%s:00" % (d[0:4], d[4:6], d[6:8], d[8:10], d[10:12]), "4", line[41:46],
            ",".join([line[60:63], line[63], line[64], line[65:69], line[69]]),
            ",".join([line[70:75], line[75], line[76], line[77]]),
            ",".join([line[87:92], line[92]]),
            group("GA1", 3, [(0, 2), (2, 3)]), group("GA2", 3, [(0, 2), (2, 3)]), group("GA3", 3, [(0, 2), (2, 3)]),
            group("GD1", 4, [(0, 1), (1, 3), (3, 4)]), group("GF1", 5, [(0, 2), (2, 4), (4, 5)]),
        ]
        rows.append(",".join('"%s"' % f for f in fields))
    return text(rows)


def isd_lite(lines):
    """The routine reports as ISD-Lite lines, one at the hour of each."""
    out = []
    for line in lines:
        if line[41:46] != "FM-15":
            continue

        def value(at, width, quality, missing):
            v = line[at:at + width]
            return -9999 if v == missing or line[quality] in "2367" else int(v)

        wind_type, direction, speed = line[64], line[60:63], line[65:69]
        degrees = -9999 if wind_type == "V" or direction == "999" or line[63] in "2367" else int(direction)
        tenths = -9999 if speed == "9999" or line[69] in "2367" else int(speed)
        gf = line.find("GF1", 105)
        sky = int(line[gf + 3:gf + 5]) if gf > 0 and line[gf + 7] not in "2367" else -9999
        fields = [int(line[15:19]), int(line[19:21]), int(line[21:23]), int(line[23:25]),
                  value(87, 5, 92, "+9999"), value(93, 5, 98, "+9999"), value(99, 5, 104, "99999"), degrees, tenths,
                  sky, -9999, -9999]
        out.append("%4d %02d %02d %02d %5d %5d %5d %5d %5d %5d %5d %5d" % tuple(fields))
    return out


def main():
    two_days = isd_lines("--days", "2")
    case("isd_plain", ["station.isd"], {"station.isd": text(two_days)})
    case("global_hourly", ["station.csv"], {"station.csv": global_hourly(two_days)})

    # A station-year's end and the next year's start, gzip and plain, as one stream.
    year_end = isd_lines("--year", "2019")[-40:]
    year_start = isd_lines("--year", "2020", "--days", "1")
    case("isd_gzip_two_inputs_one_year", ["--year", "2020", "2019.gz", "2020.isd", "-o", "out.cmp"],
         {"2019.gz": gzip.compress(text(year_end).encode(), mtime=0), "2020.isd": text(year_start)})
    # The same with the second input as standard input: the very records.
    case("stdin_as_second_input", ["--year", "2020", "2019.gz", "-", "-o", "out.cmp"],
         {"2019.gz": gzip.compress(text(year_end).encode(), mtime=0)}, stdin=text(year_start))
    # A closed standard error is not the output file's descriptor.
    case("stderr_closed", ["station.isd", "-o", "out.cmp"], {"station.isd": text(two_days[:3])},
         redirect="stderr-closed\n")

    # Lines that cannot be read, and reports out of order, among good ones.
    bad = list(two_days[:30])
    for i in range(12):
        bad.insert(2 * i + 1, two_days[40][: 60 + i])
    bad.insert(5, "")
    bad.append(two_days[3])
    at = bad.index(two_days[20])
    bad[at] = with_columns(bad[at], 61, "27O1N00501")
    case("isd_unreadable_lines", ["--station", "4711", "in.isd"], {"in.isd": text(bad)})

    # Reports of other stations in one stream, within an input and across
    # two: a warning at each station not seen before (a station back again
    # is not one), ten shown, then a count; none when --station names the
    # station of every record.
    def of(station, lines):
        return [with_columns(line, 11, "%05d" % station) for line in lines]

    mixed = two_days[:4] + of(72053, two_days[4:6]) + two_days[6:8]
    for k in range(11):
        mixed += of(72060 + k, two_days[8 + 2 * k:10 + 2 * k])
    stations = {"a.isd": text(mixed), "b.isd": text(of(72054, two_days[30:34]))}
    case("isd_stations_in_one_stream", ["a.isd", "b.isd"], stations)
    case("isd_stations_given_station", ["--station", "9876", "a.isd", "b.isd"], stations)

    # Each kind of wind, and what each --variable-wind choice makes of it.
    winds = ["1901N00711",  # directional
             "9999C00001",  # calm
             "2701V00311",  # variable
             "9999N00311",  # direction 999 with a speed: variable
             "9999C99999",  # calm type without a speed: missing
             "1903N00711",  # speed, the direction erroneous
             "2701N99999",  # direction, the speed missing
             "9999V00011"]  # variable at 0 knots: a calm
    routine = [line for line in two_days if line[41:46] == "FM-15"][:len(winds)]
    kinds = text(with_columns(line, 61, wind) for line, wind in zip(routine, winds))
    case("isd_variable_wind_blank", ["--variable-wind", "blank", "kinds.isd"], {"kinds.isd": kinds})
    case("isd_variable_wind_calm", ["--variable-wind", "calm", "-o", "out.cmp", "kinds.isd"], {"kinds.isd": kinds})

    # ISD-Lite, plain then gzip, with the edge cases of its wind after the
    # generated days: calms, the m/s rule's halves, each missing part.
    lite = isd_lite(two_days)
    day1 = [line for line in lite if line.startswith("2020 01 01")]
    day2 = [line for line in lite if line.startswith("2020 01 02")]
    edges = ["2020 01 03 00   100 -9999 -9999     0     0     0 -9999 -9999",  # calm
             "2020 01 03 01   100 -9999 -9999   270     0     1 -9999 -9999",  # speed 0: a calm
             "2020 01 03 02   100 -9999 -9999    90     2     4 -9999 -9999",  # 0.39 knots: a calm
             "2020 01 03 03   100 -9999 -9999    90     3     8 -9999 -9999",  # 0.58 knots: 1
             "2020 01 03 04   100 -9999 -9999 -9999    41     9 -9999 -9999",  # direction missing
             "2020 01 03 05   100 -9999 -9999   999    41    10 -9999 -9999",  # 999 is not a direction
             "2020 01 03 06   100 -9999 -9999   270 -9999    99 -9999 -9999",  # speed missing
             "2020 01 03 07 -9999 -9999 -9999 -9999 -9999 -9999 -9999 -9999",  # nothing
             "2020 01 03 08   100 -9999 -9999   270    4x     0 -9999 -9999",  # cannot be read
             "2020 01 03 09  -178  -200 10132     0    41     0     0     3"]  # 0 degrees: north
    case("isd_lite_plain_and_gzip", ["--station", "72053", "day1.txt", "day2.gz", "-o", "lite.cmp"],
         {"day1.txt": text(day1), "day2.gz": gzip.compress(text(day2 + edges).encode(), mtime=0)})
    case("usage_isd_lite_without_station", ["day1.txt", "-o", "lite.cmp"],
         {"day1.txt": text(day1[:3]), "lite.cmp": "old contents\r\n"})

    case("generic_semicolons", [
        "--time", "MESS_DATUM", "--time-format", "%Y%m%d%H", "--dir", "D", "--speed", "F", "--speed-unit", "m/s",
        "--delimiter", ";", "--missing", "-999", "--station", "2667", "wind.txt"],
        {"wind.txt": "STATIONS_ID;MESS_DATUM;QN_3;   F;   D;eor\r\n"
                     "       2667;2020010100;   10;   2.6; 250;eor\r\n"
                     "       2667;2020010101;   10;   0.2; 250;eor\r\n"
                     "       2667;2020010102;   10;-999.0;-999;eor\r\n"
                     "       2667;2020010103;   10;   1.6;   0;eor\r\n"
                     "       2667;2020010104;   10;   5.7;-999;eor\r\n"
                     "       2667;2020010124;   10;   5.7; 100;eor\r\n"})
    case("generic_date_parts_drop_incomplete_wind", [
        "--date-parts", "year,month,day,hour", "--dir", "wind_dir", "--speed", "wind_speed", "--speed-unit", "mph",
        "--temp", "temp", "--temp-unit", "F", "--missing", "NA", "--station", "14734", "--drop-incomplete-wind",
        "-o", "ewr.cmp", "weather.csv"],
        {"weather.csv": '"origin","year","month","day","hour","temp","wind_dir","wind_speed"\n'
                        '"EWR",2013,1,1,1,39.02,270,10.35702\n'
                        '"EWR",2013,1,1,2,39.02,250,8.05546\n'
                        '"EWR",2013,1,1,3,39.92,NA,11.5078\n'
                        '"EWR",2013,1,1,4,39.2,0,0\n'
                        '"EWR",2013,1,1,5,-0.5,NA,NA\n'
                        '"EWR",2013,1,1,6,-12.5,360,1048.36\n'
                        '"EWR",2013,1,1,6,-12.5,10,4.60312\n'})
    case("generic_two_columns_skip_lines", [
        "--skip-lines", "1", "--time", "Date (MM/DD/YYYY),Time (HH:MM)", "--time-format", "%m/%d/%Y %H:%M",
        "--dir", "Wdir (degrees)", "--speed", "Wspd (m/s)", "--speed-unit", "m/s", "--temp", "Dry-bulb (C)",
        "--temp-unit", "C", "--ceiling", "CeilHgt (m)", "--ceiling-unit", "m", "--total-cover", "TotCld (tenths)",
        "--opaque-cover", "OpqCld (tenths)", "--cover-unit", "tenths", "--station", "13723", "tmy.csv"],
        {"tmy.csv": '723170,"GREENSBORO PIEDMONT TRIAD INT\'L AP",NC,-5.0,36.100,-79.950,273\n'
                    "Date (MM/DD/YYYY),Time (HH:MM),TotCld (tenths),OpqCld (tenths),Dry-bulb (C),"
                    "Wdir (degrees),Wspd (m/s),CeilHgt (m)\n"
                    "01/01/1988,01:00,10,10,-2.2,250,3.1,1370\n"
                    "01/01/1988,02:00,4,2,-17.5,0,1.6,77777\n"
                    "01/01/1988,03:00,0,0,-20.5,0,0.0,-9900\n"
                    "01/01/1988,24:00,0,0,1.0,90,2.1,7620\n"})

    case("generic_mostly_no_wind", ["--time", "t", "--dir", "d", "--speed", "s", "--speed-unit", "km/h",
                                    "--station", "7", "wind.csv"],
         {"wind.csv": "t,d,s\n2020-05-01T10:00,90,0.926\n2020-05-01T11:00,,\n2020-05-01T12:00,VRB,\n"})

    # A byte order mark before the header; decimal commas; a row with a field
    # too many (a comma in a name) and one too few; numbers that are not
    # numbers, more than the ten shown.
    rows = ["\ufefftime;place;dir;speed;temp", "2020-01-01T01:00;Koeln;270;5,5;-1,5",
            "2020-01-01T02:00;Koeln;Porz;270;5;1", "2020-01-01T03:00;Bonn;270", "2020-01-01T04:00;Bonn;NA;;"]
    rows += ["2020-01-01T%02d:00;Bonn;2%d0;5.5;x" % (5 + i, i) for i in range(11)]
    case("generic_decimal_comma_bom", ["--time", "time", "--dir", "dir", "--speed", "speed", "--speed-unit", "m/s",
                                       "--temp", "temp", "--temp-unit", "C", "--delimiter", ";", "--decimal", ",",
                                       "--missing", "NA", "--station", "10513", "-o", "out.cmp", "wind.csv"],
         {"wind.csv": text(rows).encode("utf-8")})
    global_hourly_bom = "\ufeff" + global_hourly(two_days[:3])
    case("global_hourly_bom", ["station.csv"], {"station.csv": global_hourly_bom.encode("utf-8")})

    # GHCNh: the same reports in both layouts give the same records. The
    # v1.0.1 file is gzip, unpadded, with its header again further down and
    # a line cut short. Variable winds are left out: what a record holds for
    # one is the run's choice.
    v110 = ghcnh_lines("--layout", "1.1.0", "--days", "2", "--no-variable")
    v101 = ghcnh_lines("--layout", "1.0.1", "--days", "2", "--no-variable", "--unpadded")
    case("ghcnh_v110", ["GHCNh_USW00013967_2024.psv"], {"GHCNh_USW00013967_2024.psv": text(v110)})
    v101 = v101[:20] + [v101[0], "TOOSHORT"] + v101[20:]
    case("ghcnh_v101_gzip_repeated_header", ["GHCNh_USW00013967_por.psv.gz"],
         {"GHCNh_USW00013967_por.psv.gz": gzip.compress(text(v101).encode(), mtime=0)})
    no_number = [line.replace("USW00013967|OKLAHOMA CY WILL ROGERS WORLD", "FPI0000NTAT|TUBUAI") for line in v110[:4]]
    case("usage_ghcnh_without_station", ["GHCNh_FPI0000NTAT_por.psv", "-o", "out.cmp"],
         {"GHCNh_FPI0000NTAT_por.psv": text(no_number)})
    case("ghcnh_station_given", ["--station", "91948", "GHCNh_FPI0000NTAT_por.psv"],
         {"GHCNh_FPI0000NTAT_por.psv": text(no_number)})

    # Failures: a truncated gzip input leaves the old output as it was.
    whole = gzip.compress(text(two_days).encode(), mtime=0)
    case("fail_truncated_gzip", ["good.isd", "cut.gz", "-o", "out.cmp"],
         {"good.isd": text(two_days[:10]), "cut.gz": whole[: len(whole) // 2], "out.cmp": "old contents\r\n"})
    case("fail_data_after_gzip", ["in.gz"], {"in.gz": whole + b"\n"})
    case("fail_not_recognised", ["notes.txt", "-o", "out.cmp"], {"notes.txt": "just some notes\n"})
    # An input that cannot be opened or read, found before anything is written.
    case("fail_missing_input", ["station.isd", "nowhere.isd"], {"station.isd": text(two_days[:3])})
    case("fail_directory_input", ["station.isd", "folder"], {"station.isd": text(two_days[:3])},
         setup="mkdir folder\n")
    case("fail_second_input_not_recognised", ["station.isd", "notes.txt"],
         {"station.isd": text(two_days[:3]), "notes.txt": "just some notes\n"})
    # The output fails: no summary of hours that never reached it.
    case("fail_stdout_full", ["station.isd"], {"station.isd": text(two_days)}, redirect="stdout-full\n")
    case("fail_nothing_written", ["--year", "1999", "-o", "out.cmp", "station.isd"], {"station.isd": text(two_days[:3])})
    case("usage_generic_without_station", ["--time", "t", "--dir", "d", "--speed", "s", "--speed-unit", "knots", "x.csv"], {})
    case("usage_speed_without_unit", ["--time", "t", "--dir", "d", "--speed", "s", "--station", "1", "x.csv"], {})
    case("usage_bad_values", ["--station", "100000", "x.isd"], {})
    case("usage_unknown_option", ["--wind", "x.isd"], {})
    case("usage_no_input", [], {})
    case("usage_stdin_twice", ["-", "-"], {})
    generic = ["--dir", "d", "--speed", "s", "--speed-unit", "knots", "--station", "1", "x.csv"]
    case("usage_empty_column_name", ["--date-parts", "Y,M,D,"] + generic, {})
    case("usage_time_format_without_date", ["--time", "t", "--time-format", "%H"] + generic, {})
    case("usage_decimal_is_delimiter", ["--time", "t", "--decimal", ","] + generic, {})
    case("usage_two_digit_year", ["--year", "16", "x.isd"], {})
    case("usage_negative_skip_lines", ["--time", "t", "--skip-lines", "-1"] + generic, {})
    case("help_stdout_full", ["--help"], {}, redirect="stdout-full")
    case("version_stdout_closed", ["--version"], {}, redirect="stdout-closed")


if __name__ == "__main__":
    main()
