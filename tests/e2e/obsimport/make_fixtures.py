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
GENERATOR = os.path.join(HERE, "..", "..", "..", "examples", "make_isd.py")
GHCNH_GENERATOR = os.path.join(HERE, "..", "..", "..", "examples", "make_ghcnh.py")


def isd_lines(*args):
    out = os.path.join(HERE, ".isd.tmp")
    subprocess.run([sys.executable, GENERATOR, *args, out], check=True)
    with open(out) as f:
        lines = f.read().split("\n")[:-1]
    os.remove(out)
    return lines


def ghcnh_lines(*args):
    out = os.path.join(HERE, ".ghcnh.tmp")
    subprocess.run([sys.executable, GHCNH_GENERATOR, *args, out], check=True)
    with open(out) as f:
        lines = f.read().split("\n")[:-1]
    os.remove(out)
    return lines


def case(name, args, files):
    folder = os.path.join(HERE, name)
    os.makedirs(os.path.join(folder, "files"), exist_ok=True)
    with open(os.path.join(folder, "args"), "w") as f:
        f.write("".join(a + "\n" for a in args))
    for file_name, data in files.items():
        with open(os.path.join(folder, "files", file_name), "wb") as f:
            f.write(data if isinstance(data, bytes) else data.encode("ascii"))


def text(lines):
    return "".join(line + "\n" for line in lines)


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


def main():
    two_days = isd_lines("--days", "2")
    case("isd_plain", ["station.isd"], {"station.isd": text(two_days)})
    case("global_hourly", ["station.csv"], {"station.csv": global_hourly(two_days)})

    # A station-year's end and the next year's start, gzip and plain, as one stream.
    year_end = isd_lines("--year", "2019")[-40:]
    year_start = isd_lines("--year", "2020", "--days", "1")
    case("isd_gzip_two_inputs_one_year", ["--year", "2020", "2019.gz", "2020.isd", "-o", "out.cmp"],
         {"2019.gz": gzip.compress(text(year_end).encode(), mtime=0), "2020.isd": text(year_start)})

    # Lines that cannot be read, and reports out of order, among good ones.
    bad = list(two_days[:30])
    for i in range(12):
        bad.insert(2 * i + 1, two_days[40][: 60 + i])
    bad.insert(5, "")
    bad.append(two_days[3])
    at = bad.index(two_days[20])
    bad[at] = bad[at][:60] + "27O1N00501" + bad[at][70:]
    case("isd_unreadable_lines", ["--station", "4711", "in.isd"], {"in.isd": text(bad)})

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
    case("fail_missing_input", ["station.isd", "nowhere.isd"], {"station.isd": text(two_days[:3])})
    case("fail_nothing_written", ["--year", "1999", "-o", "out.cmp", "station.isd"], {"station.isd": text(two_days[:3])})
    case("usage_generic_without_station", ["--time", "t", "--dir", "d", "--speed", "s", "--speed-unit", "knots", "x.csv"], {})
    case("usage_speed_without_unit", ["--time", "t", "--dir", "d", "--speed", "s", "--station", "1", "x.csv"], {})
    case("usage_bad_values", ["--station", "100000", "x.isd"], {})
    case("usage_unknown_option", ["--wind", "x.isd"], {})
    case("usage_no_input", [], {})


if __name__ == "__main__":
    main()
