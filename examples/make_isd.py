#!/usr/bin/env python3
"""Writes a synthetic station-year (or a few days of it) in the ISD full
format, plain or gzip-compressed, for obsimport.

    python3 make_isd.py [--year Y] [--years FIRST-LAST] [--days N]
                        [--usaf ID] [--wban ID] [--gzip] OUTPUT

The file is the same on every run (a fixed-seed generator of its own). Each
hour has a routine report (FM-15) at 53 minutes past, about one hour in
twelve a special (FM-16) as well, and each day ends with a daily summary
(SOD): obsimport uses only the routine reports. Winds come with calms,
variable winds and light winds of every kind; some values are missing or
carry a suspect quality code; the sky is given by GF1, GA and GD groups in
the additional data section, followed by a remarks section.
"""
import argparse
import gzip
import sys


class Generator:
    """A linear congruential generator, so that no library version matters."""

    def __init__(self, seed):
        self.state = seed

    def next(self, n):
        self.state = (self.state * 1103515245 + 12345) % 2**31
        return (self.state >> 8) % n


DAYS_IN_MONTH = [31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31]


def days_of(year):
    for month in range(1, 13):
        n = DAYS_IN_MONTH[month - 1]
        if month == 2 and (year % 4 == 0 and year % 100 != 0 or year % 400 == 0):
            n = 29
        for day in range(1, n + 1):
            yield month, day


def sky_groups(g):
    """The additional data section: GF1, some GA layers or GD states."""
    oktas = g.next(10)  # 0-9, 9 obscured
    quality = "1" if g.next(40) else "3"
    opaque = "99" if g.next(3) else "%02d" % min(oktas, 8)
    groups = []
    if g.next(4):
        groups.append("GF1%02d%s%s%s" % (oktas, opaque, quality, "99199999999999999999")[:23])
    layers = g.next(3)
    for i in range(layers):
        groups.append("GA%d%02d1+%05d199" % (i + 1, min(oktas, 8) if i == layers - 1 else g.next(5),
                                             (i + 1) * 900))
    if not layers and g.next(2):
        groups.append("GD1%d%02d1+%05d19" % (g.next(6), 99, 1200))
    return "ADD" + "".join(groups) + "MA1101301099001"


def report(g, usaf, wban, year, month, day, hour, minute, kind):
    direction, dir_q, wind_type, speed, speed_q = "999", "9", "9", "9999", "9"
    roll = g.next(100)
    if roll < 10:                       # a calm
        direction, dir_q, wind_type, speed, speed_q = "999", "9", "C", "0000", "1"
    elif roll < 13:                     # a calm type without a speed: no wind observed
        wind_type = "C"
    elif roll < 16:                     # variable
        direction, dir_q, wind_type, speed, speed_q = "999", "9", "V", "%04d" % (10 + g.next(20)), "1"
    elif roll < 18:                     # missing altogether
        pass
    else:
        degrees = 10 * (1 + g.next(36))
        direction, dir_q, wind_type = "%03d" % degrees, "1", "N"
        speed, speed_q = "%04d" % (g.next(150) + 1), "1" if g.next(50) else "2"
    ceiling = ["22000", "%05d" % (300 * (1 + g.next(20))), "99999"][g.next(3)]
    celsius = (-120 + 30 * month + g.next(120) - 60) if g.next(60) else None
    temperature = "+9999" if celsius is None else "%+05d" % celsius
    fixed = "".join([
        usaf, wban, "%04d%02d%02d%02d%02d" % (year, month, day, hour, minute),   # 5-27
        "4", "+40167", "-105167", "%-5s" % kind, "+1541", "KXYZ ", "V020",      # 28-60
        direction, dir_q, wind_type, speed, speed_q,                            # 61-70
        ceiling, "1", "9", "N",                                                 # 71-78
        "016093", "1", "9", "9",                                                # 79-87
        temperature, "1", "-0033", "1", "10205", "1",                           # 88-105
    ])
    extra = sky_groups(g) + "REMMET069METAR KXYZ %02d%02d%02dZ AUTO" % (day, hour, minute)
    return "%04d" % len(extra) + fixed + extra


def station_year(g, usaf, wban, year, days):
    lines = []
    for index, (month, day) in enumerate(days_of(year)):
        if days is not None and index >= days:
            break
        for hour in range(24):
            lines.append(report(g, usaf, wban, year, month, day, hour, 53, "FM-15"))
            if g.next(12) == 0:
                lines.append(report(g, usaf, wban, year, month, day, hour, 10 + g.next(40), "FM-16"))
        lines.append(report(g, usaf, wban, year, month, day, 23, 59, "SOD"))
    return lines


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("output")
    parser.add_argument("--year", type=int, default=2020)
    parser.add_argument("--years", help="FIRST-LAST: consecutive station-years in one file")
    parser.add_argument("--days", type=int, help="only the first N days of each year")
    parser.add_argument("--usaf", default="720999")
    parser.add_argument("--wban", default="09876")
    parser.add_argument("--gzip", action="store_true")
    args = parser.parse_args()
    first, last = args.year, args.year
    if args.years:
        first, last = (int(y) for y in args.years.split("-"))
    g = Generator(20200101)
    text = "".join(line + "\n" for year in range(first, last + 1)
                   for line in station_year(g, args.usaf, args.wban, year, args.days))
    data = text.encode("ascii")
    if args.gzip:
        data = gzip.compress(data, mtime=0)
    with open(args.output, "wb") as f:
        f.write(data)


if __name__ == "__main__":
    sys.exit(main())
