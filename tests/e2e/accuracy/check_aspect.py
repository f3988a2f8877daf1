#!/usr/bin/env python3
"""Runs `cometeph report --format csv` for real comets of the Minor Planet
Center's catalogue and compares the columns magnitude, elongation_deg,
phase_angle_deg, tail_pa_deg and constellation, day by day, with PyEphem at
0h UT of each date (the instant of the RA and DEC columns), whatever the
site's clock.

    check_aspect.py PROGRAM            exit 0 pass, 1 fail
    check_aspect.py PROGRAM --measure  prints the largest differences

The comets run from 0.09 AU (C/2024 G3 at perihelion) to 6.2 AU (29P) from
the Sun, at sites whose clocks are hours from UT.
"""

import csv
import io
import math
import os
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(os.path.dirname(HERE)))
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.join(ROOT, "tests", "orbit"))

from need_ephem import ephem                 # noqa: E402

import make_comet_aspect_cases as aspect      # noqa: E402
import survey_reference as cat                # noqa: E402

EXCERPT = os.path.join(ROOT, "tests", "elements", "CometEls-excerpt.txt")

# Magnitude: measured 0.007 over these runs, half of it PyEphem's rounding to
# 0.01; the rest is the position (no light-time, the short solar theory).
MAGNITUDE_TOL = 0.02
# Elongation and phase angle: measured 0.013 and 0.090 deg (the phase angle
# of C/2024 G3 a day after perihelion, 0.1 AU from the Sun, where the angle
# moves fastest with the position's arcminute).
ANGLE_TOL_DEG = 0.1
# Tail position angle: the direction of the Sun seen from the comet swings
# fast when the comet stands nearly in line with the Sun and the Earth, so
# the tolerance grows as 1 / sin of the smaller of the phase angle and the
# elongation.  Measured 0.05 deg where both exceed 10 deg, 0.34 deg at an
# elongation of 2.0 deg (2P two days before perihelion; 2.8 deg allowed).
TAIL_PA_TOL_DEG = 0.1

# Comet (--comet), first date, days, site and clock, --magnitude or None.
RUNS = [
    ("12P", "2024-03-01", 120, ["--lat", "48.85", "--lon", "2.35", "--tz", "Europe/Paris"], None),
    ("C/2023 A3", "2024-09-15", 60, ["--lat", "-33.9", "--lon", "18.4", "--tz", "Africa/Johannesburg"], None),
    ("C/2024 G3", "2025-01-01", 30, ["--lat", "-30.2", "--lon", "-70.7", "--tz", "America/Santiago"], None),
    ("29P", "2024-01-01", 365, ["--lat", "45.5", "--lon", "-73.57", "--tz", "America/Toronto"], None),
    ("2P", "2027-01-01", 60, ["--lat", "35.68", "--lon", "139.69", "--tz", "Asia/Tokyo"], None),
    ("A/2019 T1", "2021-01-01", 60, ["--lat", "52.5", "--lon", "13.4", "--zone", "1"], None),
    # H and k of the command line in place of the catalogue's.
    ("13P", "2024-06-01", 60, ["--lat", "45.5", "--lon", "-73.57", "--zone", "-5"], (7.0, 4.0)),
]


def run_csv(program, comet, first, days, site, magnitude):
    args = [program, "report", "--elements", EXCERPT, "--comet", comet, "--from", first,
            "--days", str(days), "--format", "csv", "--method", "classic"] + site
    if magnitude:
        args += ["--magnitude", "%g,%g" % magnitude]
    done = subprocess.run(args, capture_output=True, text=True)
    if done.returncode != 0:
        sys.exit("%s: exit %d: %s" % (comet, done.returncode, done.stderr.strip()))
    return list(csv.DictReader(io.StringIO(done.stdout, newline="")))


def catalogue_comet(designation):
    for comet in cat.read_catalogue(EXCERPT):
        if comet.name.startswith(designation):
            return comet
    sys.exit("%s is not in %s" % (designation, EXCERPT))


def main():
    program, measure = sys.argv[1], "--measure" in sys.argv[2:]
    failures, worst, compared = [], {}, 0

    def check(where, column, difference, tolerance):
        worst[column] = max(worst.get(column, 0.0), difference)
        if difference > tolerance:
            failures.append("%s %s: off by %.4f (tolerance %.4f)" % (where, column, difference, tolerance))

    for designation, first, days, site, magnitude in RUNS:
        comet = catalogue_comet(designation)
        rows = run_csv(program, designation, first, days, site, magnitude)
        if len(rows) != days:
            failures.append("%s: %d rows for %d days" % (designation, len(rows), days))
        for row in rows:
            where = "%s %s" % (designation, row["date"])
            body = comet.body()
            if magnitude:
                body._g, body._k = magnitude
            when = ephem.Date(row["date"].replace("-", "/"))
            body.compute(when)
            sun = ephem.Sun(when)
            if row["error"] != "0" or row["elongation_deg"] == "":
                failures.append("%s: no position (error %s)" % (where, row["error"]))
                continue
            compared += 1
            check(where, "magnitude", abs(float(row["magnitude"]) - body.mag), MAGNITUDE_TOL)
            elongation = abs(math.degrees(body.elong))
            check(where, "elongation_deg", abs(float(row["elongation_deg"]) - elongation), ANGLE_TOL_DEG)
            phase = math.degrees(math.acos(max(-1.0, min(1.0, 2.0 * body.phase / 100.0 - 1.0))))
            check(where, "phase_angle_deg", abs(float(row["phase_angle_deg"]) - phase), ANGLE_TOL_DEG)
            if row["tail_pa_deg"] != "":
                turn = (float(row["tail_pa_deg"]) - aspect.tail_position_angle(body, sun) + 180.0) % 360.0 - 180.0
                lever = max(min(math.sin(math.radians(phase)), math.sin(math.radians(elongation))), 1e-3)
                check(where, "tail_pa_deg", abs(turn), TAIL_PA_TOL_DEG / lever)
            expected = ephem.constellation(body)[0].replace("Se1", "Ser").replace("Se2", "Ser")
            if row["constellation"] != expected and not aspect.near_boundary(body.a_ra, body.a_dec, expected):
                failures.append("%s constellation: %s, PyEphem %s" % (where, row["constellation"], expected))

    if measure:
        for column, value in sorted(worst.items()):
            print("%-16s %.4f" % (column, value))
        print("%d days compared" % compared)
    for line in failures:
        print(line)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
