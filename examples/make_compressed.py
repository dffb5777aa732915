#!/usr/bin/env python3
"""Writes station.cmp: four days of hourly compressed records of one station.

    python3 make_compressed.py > station.cmp

The file is the same on every run (the numbers come from a fixed-seed
generator of its own). Each record is 28 columns followed by CR LF:

    1-5 station, 6-7 year, 8-9 month, 10-11 day, 12-13 hour,
    14-16 ceiling ("---" none), 17-18 wind direction (tens of degrees),
    19-21 wind speed (knots), 22-24 temperature, 25-26 total cover and
    27-28 opaque cover (tenths, "10" ten tenths); a blank field is missing.

It has missing fields of every kind, "---" ceilings, ten-tenths covers,
temperatures below zero and calms, and its wind speeds stay below 100
knots, so that its cards can be summarised. A missing wind direction always
comes with a missing speed, so that the summary reads the hour as a calm.
"""
import sys

STATION = 23050
YEAR = 88
# Feb 27 to Mar 1 of a leap year, with the mean temperature of each day.
DAYS = [(2, 27, 10), (2, 28, 18), (2, 29, 3), (3, 1, 24)]
# How far each hour lies from the mean of its day: coldest at dawn.
DAILY_SWING = [-5, -6, -7, -7, -8, -8, -7, -5, -3, 0, 3, 5, 7, 8, 9, 9, 8, 6, 4, 2, 0, -1, -3, -4]


class Generator:
    """A linear congruential generator, so that no library version matters."""

    def __init__(self, seed):
        self.state = seed

    def below(self, n):
        self.state = (self.state * 1103515245 + 12345) % 2147483648
        return (self.state >> 8) % n


def field(value, width):
    text = "%d" % value
    if value < 0 and len(text) < width:
        text = "-" + text[1:].rjust(width - 1, "0")  # -5 is "-05"
    return text.rjust(width)


def records():
    g = Generator(1988)
    direction = 27
    for month, day, mean in DAYS:
        for hour in range(24):
            temperature = mean + DAILY_SWING[hour] + g.below(5) - 2
            direction = (direction - 1 + g.below(5) - 2) % 36 + 1
            speed = g.below(40) if g.below(6) else g.below(4)
            wind_dir, wind_speed = "%02d" % direction, "%03d" % speed
            if speed == 0:
                wind_dir, wind_speed = "00", "000"  # calm
            total = g.below(11)
            opaque = min(total, g.below(11))
            if total == 0:
                ceiling = "---"
            elif total >= 8:
                ceiling = "%03d" % (5 + g.below(60))
            else:
                ceiling = "---" if g.below(2) else "%03d" % (60 + g.below(190))
            ceiling_t, total_t, opaque_t = ceiling, "%02d" % total, "%02d" % opaque
            temp_t = field(temperature, 3)
            # Missing fields, each now and then.
            k = g.below(16)
            if k == 0:
                wind_dir, wind_speed = "  ", "   "
            elif k == 1:
                temp_t = "   "
            elif k == 2:
                ceiling_t = "   "
            elif k == 3:
                opaque_t = "  "  # filled from the total cover
            elif k == 4:
                total_t, opaque_t = "  ", "  "  # filled from the ceiling
            elif k == 5:
                ceiling_t, total_t, opaque_t = "   ", "  ", "  "  # cannot be filled
            elif k == 6:
                total_t = "  "
            yield ("%05d%02d%02d%02d%02d" % (STATION, YEAR, month, day, hour)
                   + ceiling_t + wind_dir + wind_speed + temp_t + total_t + opaque_t)


def main():
    out = sys.stdout.buffer
    for r in records():
        assert len(r) == 28, r
        out.write(r.encode("ascii") + b"\r\n")


if __name__ == "__main__":
    main()
