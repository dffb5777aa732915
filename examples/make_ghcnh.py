#!/usr/bin/env python3
"""Writes synthetic GHCNh station data (pipe-separated, one header line) for
obsimport, in either published layout.

    python3 make_ghcnh.py [--layout 1.0.1|1.1.0] [--year Y] [--years FIRST-LAST]
                          [--days N] [--station ID] [--name NAME] [--unpadded]
                          [--no-variable] [--gzip] OUTPUT

The file is the same on every run (a fixed-seed generator of its own). Each
hour has a routine report (FM-15) at 53 minutes past with a remark; about
one hour in twelve a special (FM-16) as well, and each day ends with a daily
summary (SOD): obsimport uses only the routine reports. Winds in m/s come
with calms (the layout's own spelling), variable winds (unless
--no-variable) and light winds; the sky has up to three layers (v1.0.1
sky_cover_N, v1.1.0 sky_cover_summation_N from source 343, with
ceiling_height). --unpadded writes months, days and hours without a leading
zero, as some files do.
"""
import argparse
import gzip
import sys

# The elements of each layout, in column order; each is followed by its
# five attribute columns.
ELEMENTS_101 = (
    "temperature dew_point_temperature station_level_pressure sea_level_pressure wind_direction wind_speed "
    "wind_gust precipitation relative_humidity wet_bulb_temperature pres_wx_MW1 pres_wx_MW2 pres_wx_MW3 "
    "pres_wx_AU1 pres_wx_AU2 pres_wx_AU3 pres_wx_AW1 pres_wx_AW2 pres_wx_AW3 snow_depth visibility altimeter "
    "pressure_3hr_change sky_cover_1 sky_cover_baseht_1 sky_cover_2 sky_cover_baseht_2 sky_cover_3 "
    "sky_cover_baseht_3 precipitation_3_hour precipitation_6_hour precipitation_9_hour precipitation_12_hour "
    "precipitation_15_hour precipitation_18_hour precipitation_21_hour precipitation_24_hour remarks").split()
ELEMENTS_110 = (
    "temperature dew_point_temperature station_level_pressure sea_level_pressure wind_direction wind_speed "
    "wind_gust precipitation relative_humidity wet_bulb_temperature pres_wx_MW1 pres_wx_MW2 pres_wx_MW3 "
    "pres_wx_AU1 pres_wx_AU2 pres_wx_AU3 pres_wx_AW1 pres_wx_AW2 pres_wx_AW3 snow_depth visibility altimeter "
    "pressure_3hr_change sky_condition sky_condition_baseht ceiling_height sky_cover_layer_1 sky_cover_layer_2 "
    "sky_cover_layer_3 sky_cover_layer_4 sky_cover_layer_baseht_1 sky_cover_layer_baseht_2 "
    "sky_cover_layer_baseht_3 sky_cover_layer_baseht_4 sky_cover_summation_1 sky_cover_summation_2 "
    "sky_cover_summation_3 sky_cover_summation_4 sky_cover_summation_baseht_1 sky_cover_summation_baseht_2 "
    "sky_cover_summation_baseht_3 sky_cover_summation_baseht_4 precipitation_5_minute precipitation_15_minute "
    "precipitation_3_hour precipitation_6_hour precipitation_9_hour precipitation_12_hour precipitation_15_hour "
    "precipitation_18_hour precipitation_21_hour precipitation_24_hour REM").split()
ATTRIBUTES = ["Measurement_Code", "Quality_Code", "Report_Type", "Source_Code", "Source_Station_ID"]
FIXED_101 = "Station_ID Station_name Year Month Day Hour Minute Latitude Longitude Elevation".split()
FIXED_110 = "STATION Station_name DATE Year Month Day Hour Minute LATITUDE LONGITUDE ELEVATION".split()
COVERS = ["CLR:00", "FEW:01", "FEW:02", "SCT:03", "SCT:04", "BKN:05", "BKN:06", "BKN:07", "OVC:08", "VV:09"]
DAYS_IN_MONTH = [31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31]


class Random:
    """A small linear congruential generator: the same numbers everywhere."""

    def __init__(self, seed):
        self.state = seed

    def below(self, n):
        self.state = (self.state * 6364136223846793005 + 1442695040888963407) % (1 << 64)
        return (self.state >> 33) % n


def header(layout):
    fixed, elements = (FIXED_101, ELEMENTS_101) if layout == "1.0.1" else (FIXED_110, ELEMENTS_110)
    names = list(fixed)
    for e in elements:
        names += [e] + ["%s_%s" % (e, a) for a in ATTRIBUTES]
    return names


def days_of(year):
    for month in range(1, 13):
        days = DAYS_IN_MONTH[month - 1] + (1 if month == 2 and year % 4 == 0 and (year % 100 or year % 400 == 0) else 0)
        for day in range(1, days + 1):
            yield month, day


class Writer:
    def __init__(self, layout, station, name, unpadded):
        self.layout, self.station, self.name, self.unpadded = layout, station, name, unpadded
        self.columns = header(layout)
        self.index = {c: i for i, c in enumerate(self.columns)}
        self.v101 = layout == "1.0.1"

    def code(self, long, short):
        return long if self.v101 else short

    def row(self, when, kind, values):
        """One row: `values` maps an element to (value, measurement code)."""
        year, month, day, hour, minute = when
        fields = [""] * len(self.columns)
        part = (lambda n: str(n)) if self.unpadded else (lambda n: "%02d" % n)
        fixed = [self.station, self.name]
        if not self.v101:
            fixed.append("%04d-%02d-%02dT%02d:%02d:00" % when)
        fixed += [str(year), part(month), part(day), part(hour), "%02d" % minute, "35.3883", "-97.6003", "389.8"]
        fields[:len(fixed)] = fixed
        report = {"FM15": self.code("FM15-METAR", "FM15"), "FM16": self.code("FM16-SPECI", "FM16"),
                  "SOD": "SOD"}[kind]
        source = "343"
        for element, (value, measurement) in values.items():
            at = self.index[element]
            fields[at:at + 6] = [value, measurement, "5" if self.v101 else "", report, source, "723530-13967"]
        return "|".join(fields)


def reports(writer, years, days, variable):
    rng = Random(20250827)
    remark_at = "remarks" if writer.v101 else "REM"
    for year in years:
        for n, (month, day) in enumerate(days_of(year)):
            if days is not None and n >= days:
                break
            for hour in range(24):
                values = {}
                roll = rng.below(100)
                if roll < 10:  # a calm, in the layout's spelling
                    calm = writer.code("C-Calm", "C")
                    values["wind_direction"] = (writer.code("", "999"), calm)
                    values["wind_speed"] = (writer.code("0.0", "0"), calm)
                elif roll < 14 and variable:
                    v = writer.code("V-Variable", "V")
                    values["wind_direction"] = (writer.code("VRB", "999"), v)
                    values["wind_speed"] = ("%.1f" % (0.5 + rng.below(30) / 10), v)
                elif roll < 16:  # no wind reported
                    pass
                else:
                    normal = writer.code("N-Normal", "N")
                    degrees = 10 * (1 + rng.below(36))
                    direction = ("%03d" % degrees) if writer.v101 else ("%.1f" % degrees if roll % 2 else "%03d" % degrees)
                    values["wind_direction"] = (direction, normal)
                    values["wind_speed"] = ("%.1f" % (0.3 + rng.below(250) / 10), normal)
                if rng.below(50):
                    values["temperature"] = ("%.1f" % ((rng.below(700) - 300) / 10), "")
                layers = rng.below(4)
                base = 300 + 30 * rng.below(100)
                covers = sorted(rng.below(10) for _ in range(layers))
                lowest_ceiling = None
                for i, c in enumerate(covers):
                    height = base * (i + 1)
                    if c >= 5 and lowest_ceiling is None:
                        lowest_ceiling = height
                    okta = "%02d-oktas" % c if writer.v101 else ""
                    if writer.v101:
                        values["sky_cover_%d" % (i + 1)] = (COVERS[c], okta)
                        values["sky_cover_baseht_%d" % (i + 1)] = ("+%05d" % height, "")
                    else:
                        values["sky_cover_summation_%d" % (i + 1)] = (COVERS[c], "")
                        values["sky_cover_summation_baseht_%d" % (i + 1)] = ("%d" % height, "")
                if not writer.v101 and layers:
                    values["ceiling_height"] = ("%d" % (lowest_ceiling or 22000), "")
                values[remark_at] = ("MET10501/%02d/%02d %02d:53:02 METAR KOKC %02d%02d53Z 23011KT 10SM FEW250 "
                                     "17/M01 A2987 RMK AO2 SLP118 T01721011" % (month, day % 100, hour, day, hour), "")
                yield writer.row((year, month, day, hour, 53), "FM15", values)
                if rng.below(12) == 0:
                    special = dict(values)
                    yield writer.row((year, month, day, hour, 20), "FM16", special)
            yield writer.row((year, month, day, 23, 59), "SOD", {"temperature": ("12.0", "")})


def main():
    p = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    p.add_argument("--layout", choices=["1.0.1", "1.1.0"], default="1.1.0")
    p.add_argument("--year", type=int, default=2024)
    p.add_argument("--years", help="FIRST-LAST")
    p.add_argument("--days", type=int)
    p.add_argument("--station", default="USW00013967")
    p.add_argument("--name", default="OKLAHOMA CY WILL ROGERS WORLD")
    p.add_argument("--unpadded", action="store_true")
    p.add_argument("--no-variable", action="store_true")
    p.add_argument("--gzip", action="store_true")
    p.add_argument("output")
    a = p.parse_args()
    years = [a.year]
    if a.years:
        first, last = (int(y) for y in a.years.split("-"))
        years = list(range(first, last + 1))
    writer = Writer(a.layout, a.station, a.name, a.unpadded)
    opener = (lambda path: gzip.open(path, "wt", newline="")) if a.gzip else (lambda path: open(path, "w", newline=""))
    with opener(a.output) as out:
        out.write("|".join(writer.columns) + "\n")
        for line in reports(writer, years, a.days, not a.no_variable):
            out.write(line + "\n")
    return 0


if __name__ == "__main__":
    sys.exit(main())
