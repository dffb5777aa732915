#!/usr/bin/env python3
"""Writes cards.dat: three months (January to March 1988) of hourly
observation cards of one station, as the expansion program writes them.

Each card is 79 characters followed by CR LF: station, year, month, day and
hour with leading zeros, the ceiling in columns 14-16, the wind direction in
tens of degrees in 39-40, the wind speed in knots in 41-42, the temperature
in 47-49 ("-" in 47 when negative), the total cloud cover in 56 and the
opaque cover in 79 ("-" for ten tenths). Speeds stay below 100 knots, so no
card carries an overpunch.

The weather is a deterministic random walk (a fixed linear congruential
generator, no library randomness), so the file is the same on every run:

    python3 make_cards.py            # writes cards.dat beside this script
    python3 make_cards.py OUT.DAT
"""

import os
import sys

STATION = 93721
YEAR = 88
DAYS_IN_MONTH = {1: 31, 2: 29, 3: 31}  # 1988 is a leap year


class Lcg:
    """Numerical Recipes' 32-bit linear congruential generator."""

    def __init__(self, seed):
        self.state = seed & 0xFFFFFFFF

    def next(self):
        self.state = (1664525 * self.state + 1013904223) & 0xFFFFFFFF
        return self.state

    def below(self, n):
        return (self.next() >> 8) % n

    def uniform(self):
        return (self.next() >> 8) / float(1 << 24)


def cover_char(tenths):
    return "-" if tenths == 10 else str(tenths)


def card(month, day, hour, ceiling, direction, speed, temperature, total, opaque):
    if temperature < 0:
        temp = "-" + "%02d" % -temperature
    else:
        temp = "%3d" % temperature
    text = (
        "%05d%02d%02d%02d%02d" % (STATION, YEAR, month, day, hour)
        + ceiling
        + " " * 22
        + "%02d" % direction
        + "%02d" % speed
        + " " * 4
        + temp
        + " " * 6
        + cover_char(total)
        + " " * 22
        + cover_char(opaque)
    )
    assert len(text) == 79, text
    return text


def observations():
    rng = Lcg(19880101)
    direction = 27.0  # tens of degrees, wandering
    speed = 8.0       # knots, wandering
    total = 3
    storm = 0  # hours of storm left
    for month in (1, 2, 3):
        for day in range(1, DAYS_IN_MONTH[month] + 1):
            for hour in range(24):
                night = hour < 6 or hour >= 21
                # Direction: a slow veer with gusty jumps now and then.
                direction += (rng.uniform() - 0.5) * 4.0
                if rng.below(40) == 0:
                    direction += rng.below(36)
                direction %= 36.0
                # Speed: pulled towards a daily rhythm; a storm blows for
                # half a day or so.
                if storm == 0 and rng.below(120) == 0:
                    storm = 6 + rng.below(14)
                target = 5.0 if night else 11.0
                if storm > 0:
                    storm -= 1
                    target = 30.0
                speed += (target - speed) * 0.2 + (rng.uniform() - 0.5) * 6.0
                speed = max(0.0, min(speed, 60.0))
                knots = int(round(speed))
                code = int(direction) + 1  # 1 to 36
                if knots == 0 or (night and rng.below(8) == 0):
                    knots, code = 0, 0  # calm: speed and direction both zero
                # Temperature and clouds, for realistic cards.
                base = {1: 28, 2: 33, 3: 42}[month]
                temperature = base + (8 if 10 <= hour <= 17 else -4) + rng.below(9) - 4
                total = max(0, min(10, total + rng.below(5) - 2))
                opaque = max(0, total - rng.below(3))
                ceiling = "---" if total < 6 else "%03d" % (10 + rng.below(80))
                yield card(month, day, hour, ceiling, code, knots, temperature, total, opaque)


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "cards.dat")
    cards = list(observations())
    directions = {int(c[38:40]) for c in cards}
    assert directions == set(range(37)), "every direction code and calm should occur"
    with open(out, "wb") as f:
        for c in cards:
            f.write(c.encode("ascii") + b"\r\n")
    print("%s: %d cards" % (out, len(cards)))


if __name__ == "__main__":
    main()
