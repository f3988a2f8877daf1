#!/usr/bin/env python3
"""The reference itself, against published values: if the PyEphem set-up
of reference.py read an element in the wrong order or kept the wrong clock,
every accuracy comparison would be meaningless."""

import datetime
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from need_ephem import ephem  # noqa: E402
import reference as ref  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))
failures = []


def expect(what, got, want, tolerance):
    if abs(got - want) > tolerance:
        failures.append("%s: %.6f, published %.6f (tolerance %g)" % (what, got, want, tolerance))


# Encke, 1990 Oct 6.0 TD, J2000 (Meeus, Astronomical Algorithms, Example 33.b):
# RA 10h 34m 14.2s, Dec +19 09' 31", Delta 0.8242811 AU, r 0.6525755 AU.
# PyEphem's date is UT, about a minute from TD; that and the light-time the
# published place includes stay well below 0.2 arcminute.
encke = ref.Elements(os.path.join(HERE, "comets", "encke_1990.txt"))
ra, dec, earth, sun = ref.comet_place(encke.body(), datetime.date(1990, 10, 6), 2000)
expect("Encke RA (arcmin of arc)", ra * 15 * 60 * math.cos(math.radians(dec)),
       (10 + 34 / 60 + 14.2 / 3600) * 15 * 60 * math.cos(math.radians(dec)), 0.2)
expect("Encke Dec (arcmin)", dec * 60, (19 + 9 / 60 + 31 / 3600) * 60, 0.2)
expect("Encke Delta (AU)", earth, 0.8242811, 1e-4)
expect("Encke r (AU)", sun, 0.6525755, 1e-4)

# A parabola with q 1.487469 AU, T 1998 Apr 14.4358 TD: on 1998 Aug 5.0 TD
# r = 2.133911 AU (Example 34.a; the example file's orbit is another
# solution, so the published q and T are set here).
stonehouse = ref.Elements(os.path.join(HERE, "comets", "stonehouse.txt"))
stonehouse.q, stonehouse.day = 1.487469, 14.4358
_, _, _, r = ref.comet_place(stonehouse.body(), datetime.date(1998, 8, 5), 2000)
expect("Stonehouse r (AU)", r, 2.133911, 5e-4)

# The zone clock's daylight saving, whole days by the week's Sunday.
eastern = ref.Site("Hilltop", 73.5, 45.5, 1, 1)
labels = [
    (datetime.date(1992, 4, 4), "EST"), (datetime.date(1992, 4, 5), "EDT"),
    (datetime.date(1992, 10, 24), "EDT"), (datetime.date(1992, 10, 25), "EST"),
    (datetime.date(1996, 3, 30), "EST"), (datetime.date(1996, 3, 31), "EDT"),
    # From 2007: second Sunday of March to the first Sunday of November.
    (datetime.date(2024, 3, 9), "EST"), (datetime.date(2024, 3, 10), "EDT"),
    (datetime.date(2024, 11, 2), "EDT"), (datetime.date(2024, 11, 3), "EST"),
    (datetime.date(2007, 3, 10), "EST"), (datetime.date(2007, 3, 11), "EDT"),
    # 1967 to 1986: last Sunday of April to the last Sunday of October, but
    # 1974 from January 6 and 1975 from February 23.
    (datetime.date(1976, 4, 24), "EST"), (datetime.date(1976, 4, 25), "EDT"),
    (datetime.date(1976, 10, 30), "EDT"), (datetime.date(1976, 10, 31), "EST"),
    (datetime.date(1974, 1, 5), "EST"), (datetime.date(1974, 1, 6), "EDT"),
    (datetime.date(1975, 2, 22), "EST"), (datetime.date(1975, 2, 23), "EDT"),
]
for date, label in labels:
    if ref.zone_label(eastern, date) != label:
        failures.append("zone label of %s: %s, expected %s" % (date, ref.zone_label(eastern, date), label))
if ref.zone_label(ref.Site("X", -13.4, 52.5, -5, 1), datetime.date(2024, 7, 1)) != "-DT":
    failures.append("a zone outside the named ones keeps -DT in summer")
if ref.zone_label(ref.Site("Alaska", 150, 61, 5, 1), datetime.date(1997, 1, 5)) != "AST":
    failures.append("Alaska standard time is AST")
expect("Eastern summer clock (h)", ref.clock_offset_hours(eastern, datetime.date(1992, 7, 1)), -4, 0)
expect("Eastern winter clock (h)", ref.clock_offset_hours(eastern, datetime.date(1992, 1, 1)), -5, 0)

# The Moon's event horizon: geocentric +0.111 degrees is topocentric about
# -0.84 (horizontal parallax between 0.9 and 1.0 degree).
h = ref.moon_horizon(ephem.Date("2000/1/1"))
if not -0.9 < h < -0.78:
    failures.append("Moon horizon %.3f degrees" % h)

for f in failures:
    print("FAIL", f)
sys.exit(1 if failures else 0)
