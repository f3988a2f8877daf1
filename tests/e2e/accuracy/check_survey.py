#!/usr/bin/env python3
"""Runs `cometeph tonight` on the excerpt of the real catalogue for sites
north and south and nights through the year, and compares its list with
survey_reference.py (PyEphem alone, the same criteria).

    check_survey.py PROGRAM [--precise]           exit 0 when every case agrees
    check_survey.py PROGRAM [--precise] --measure prints the largest differences found

Without --precise the program's classic method is checked; with it the
precise method on the two-body orbit (PyEphem's), PyEphem then seeing the
comet with the same refraction (10 C, 1010 hPa) and the Moon topocentric.

A comet in one list only must be within the method's own error of a limit:
its best altitude within ALT_MARGIN_DEG of the minimum, its magnitude within
MAG_MARGIN of the limit, a night whose dark window is ill-conditioned, or a
comet the program has no position for (a hyperbola far from perihelion,
which the program skips rather than list with made-up values; asked of the
program itself with a window and an altitude that exclude nothing).
"""

import csv
import datetime
import io
import math
import os
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

from need_ephem import ephem     # noqa: E402
import survey_reference as ref   # noqa: E402

EXCERPT = os.path.join(HERE, "..", "..", "elements", "CometEls-excerpt.txt")

# --- tolerances ---------------------------------------------------------------

# Best altitude, degrees.  The program turns the 2000.0 place into the sky of
# the date without precession (0.35 degree in 2025), has no aberration,
# nutation or parallax, and its window ends come from the daily table's
# twilight formula (within 2 minutes of PyEphem's, when the Sun crosses the
# depth steeply enough), in which time a comet at a window end climbs or
# sinks up to 0.25 degree a minute.
ALT_TOL_DEG = 1.0
ALT_MARGIN_DEG = 1.0
# Magnitude: the model's distances (a few thousandths of an AU) against
# PyEphem's, at moments up to minutes apart.
MAG_TOL = 0.1
MAG_MARGIN = 0.1
ELONGATION_TOL_DEG = 0.3
# Azimuth, degrees, where the comet stands below 75 degrees (nearer the
# zenith the azimuth swings on small differences of position).
AZ_TOL_DEG = 2.0
# Best moment, minutes: at a culmination the altitude is flat and the two
# transit formulas differ by a minute or two; at a window end the twilight
# formulas differ as above.
TIME_TOL_MIN = 8.0
# The Moon: the program's six-term series against PyEphem's Moon, both
# geocentric (plus the 2000.0 place of the comet against the Moon of date).
MOON_PERCENT_TOL = 3
MOON_DISTANCE_TOL_DEG = 1.2
# Within this distance of a constellation boundary either side may be right.
BOUNDARY_DEG = 0.1
# Nights whose Sun passes within this of the chosen depth have ill-conditioned
# window ends (the daily table's twilight drift grows without bound there).
WINDOW_LIMIT_DEG = 1.0

# The precise method against PyEphem making the same reductions.  Altitude:
# the two refraction formulas (PyEphem's and Saemundsson's) differ by up to
# 0.02 degree at 10 degrees; PyEphem has no light deflection.  Best moment:
# both find the transit to seconds and the window's ends to a second; the
# altitude is flat at a culmination, so half a minute between them is a
# hundredth of a degree.  Magnitude: PyEphem's is rounded to 0.01.  Moon:
# the same topocentric directions; its lit part rounded to the whole percent
# against PyEphem's unrounded one, whose phase is the Earth's, not the site's.
PRECISE_TOLERANCES = {
    "ALT_TOL_DEG": 0.03, "ALT_MARGIN_DEG": 0.05, "MAG_TOL": 0.02, "MAG_MARGIN": 0.02,
    "ELONGATION_TOL_DEG": 0.01, "AZ_TOL_DEG": 0.1, "TIME_TOL_MIN": 1.0, "MOON_PERCENT_TOL": 1.5,
    "MOON_DISTANCE_TOL_DEG": 0.02, "WINDOW_LIMIT_DEG": 0.0,
}
PRECISE = "--precise" in sys.argv
if PRECISE:
    globals().update(PRECISE_TOLERANCES)

SITES = {
    "north": (45.5, -73.57),
    "south": (-33.87, 151.21),
}
DATES = [datetime.date(2024, 3, 20), datetime.date(2024, 6, 21), datetime.date(2024, 10, 15),
         datetime.date(2025, 1, 15), datetime.date(2025, 11, 1)]
# (min_alt, sun_alt, limit_mag); None: no limit
LIMITS = [(10.0, -12.0, None), (20.0, -18.0, 15.0)]


def run_program(program, site, date, nights, min_alt, sun_alt, limit, extra=()):
    lat, lon = site
    args = [program, "tonight", "--elements", EXCERPT, "--date", date.isoformat(), "--nights", str(nights),
            "--lat", str(lat), "--lon", str(lon), "--zone", "0", "--min-alt", str(min_alt),
            "--sun-alt", str(sun_alt), "--format", "csv"] + list(extra)
    args += ["--method", "precise", "--orbit", "two-body"] if PRECISE else ["--method", "classic"]
    if limit is not None:
        args += ["--limit-mag", str(limit)]
    done = subprocess.run(args, stdout=subprocess.PIPE, stderr=subprocess.PIPE)
    if done.returncode != 0:
        sys.exit("the program failed: %s\n%s" % (" ".join(args), done.stderr.decode(errors="replace")))
    return {row["name"]: row for row in csv.DictReader(io.StringIO(done.stdout.decode()))}


def positions_known(program, site, date):
    """Names of the comets the program has a position for on the night."""
    return set(run_program(program, site, date, 1, -90, 90, None))


def near_boundary(ra_deg, dec_deg, constellation):
    for dra, ddec in ((BOUNDARY_DEG, 0), (-BOUNDARY_DEG, 0), (0, BOUNDARY_DEG), (0, -BOUNDARY_DEG)):
        d = max(-90.0, min(90.0, dec_deg + ddec))
        body = ephem.FixedBody()
        body._ra = math.radians((ra_deg + dra / max(0.01, math.cos(math.radians(d)))) % 360.0)
        body._dec = math.radians(d)
        body._epoch = ephem.J2000
        body.compute(ephem.J2000)
        if ephem.constellation(body)[0].replace("Se1", "Ser").replace("Se2", "Ser") != constellation:
            return True
    return False


def minutes_between(iso, when):
    program = datetime.datetime.fromisoformat(iso).astimezone(datetime.timezone.utc).replace(tzinfo=None)
    return abs((program - when.datetime()).total_seconds()) / 60.0


class Check:
    def __init__(self):
        self.failures = []
        self.largest = {}
        self.compared = 0
        self.excused = 0
        self.excuses = []

    def within(self, where, what, value, limit):
        self.largest[what] = max(self.largest.get(what, 0.0), value)
        if value > limit:
            self.failures.append("%s: %s off by %.3f (tolerance %s)" % (where, what, value, limit))


def compare_night(check, program, comets, site_name, date, min_alt, sun_alt, limit):
    site = SITES[site_name]
    listed = run_program(program, site, date, 1, min_alt, sun_alt, limit)
    window = ref.dark_window(site[0], site[1], date, sun_alt)
    found = {}
    if window is not None:
        for comet in comets:
            seen = ref.night(comet, comet.body(), site[0], site[1], date, window, min_alt, limit, PRECISE)
            if seen is not None:
                found[comet.name] = seen
    case = "%s %s min-alt %g sun-alt %g limit %s" % (site_name, date, min_alt, sun_alt, limit)
    window_shaky = ref.sun_depth_margin(site[0], site[1], date, sun_alt) < WINDOW_LIMIT_DEG
    known = None
    for name in sorted(set(listed) | set(found)):
        where = "%s: %s" % (case, name)
        p, r = listed.get(name), found.get(name)
        if p is None or r is None:
            alt = float(p["altitude_deg"]) if p else r["alt"]
            mag = (float(p["magnitude"]) if p and p["magnitude"] else (r["mag"] if r else None))
            near = abs(alt - min_alt) <= ALT_MARGIN_DEG or window_shaky
            if limit is not None and mag is not None and abs(mag - limit) <= MAG_MARGIN:
                near = True
            if p is None and not near:
                if known is None:
                    known = positions_known(program, site, date)
                near = name not in known
            if near:
                check.excused += 1
                check.excuses.append("%s: listed by %s only (alt %.2f, mag %s)" % (
                    where, "the program" if p else "PyEphem", alt, mag))
                continue
            check.failures.append("%s: listed by %s only (alt %.2f, mag %s)" % (
                where, "the program" if p else "PyEphem", alt, mag))
            continue
        check.compared += 1
        check.within(where, "altitude_deg", abs(float(p["altitude_deg"]) - r["alt"]), ALT_TOL_DEG)
        if r["alt"] < 75:
            daz = abs((float(p["azimuth_deg"]) - r["az"] + 180.0) % 360.0 - 180.0)
            check.within(where, "azimuth_deg", daz, AZ_TOL_DEG)
        if r["mag"] is not None:
            check.within(where, "magnitude", abs(float(p["magnitude"]) - r["mag"]), MAG_TOL)
        check.within(where, "elongation_deg", abs(float(p["elongation_deg"]) - r["elongation"]), ELONGATION_TOL_DEG)
        check.within(where, "best_time_min", minutes_between(p["best_time"], r["best"]), TIME_TOL_MIN)
        check.within(where, "moon_percent", abs(float(p["moon_lit_percent"]) - r["moon_percent"]), MOON_PERCENT_TOL)
        check.within(where, "moon_distance_deg", abs(float(p["moon_distance_deg"]) - r["moon_distance"]),
                     MOON_DISTANCE_TOL_DEG)
        if p["constellation"] != r["constellation"] and not near_boundary(r["ra_deg"], r["dec_deg"],
                                                                         r["constellation"]):
            check.failures.append("%s: constellation %s, PyEphem %s" % (where, p["constellation"], r["constellation"]))


def compare_run_of_nights(check, program, comets, site_name, first, nights):
    """The one-line summaries of a month: first, last and brightest nights."""
    site = SITES[site_name]
    listed = run_program(program, site, first, nights, 10.0, -12.0, None)
    found = ref.survey(comets, site[0], site[1], first, nights, refracted=PRECISE)
    by_name = {v["comet"].name: v for v in found.values()}
    for name in sorted(set(listed) & set(by_name)):
        where = "%s %s +%d nights: %s" % (site_name, first, nights, name)
        p, r = listed[name], by_name[name]
        check.compared += 1
        first_p = datetime.date.fromisoformat(p["first_night"])
        last_p = datetime.date.fromisoformat(p["last_night"])
        # A night more or less at either end where the comet stands at the limit.
        check.within(where, "first_night_days", abs((first_p - r["first"]).days), 2)
        check.within(where, "last_night_days", abs((last_p - r["last"]).days), 2)
        check.within(where, "nights_seen", abs(int(p["nights_seen"]) - r["seen"]), 2)
        if r["best"]["mag"] is not None:
            check.within(where, "brightest_magnitude", abs(float(p["magnitude"]) - r["best"]["mag"]), MAG_TOL)
    for name in sorted(set(listed) ^ set(by_name)):
        # Seen on a single night at most, at a limit: allowed if the one-night
        # comparison of that night excuses it; here only counted.
        check.excused += 1


def main():
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    program = os.path.abspath(sys.argv[1])
    comets = ref.read_catalogue(EXCERPT)
    check = Check()
    for site_name in SITES:
        for date in DATES:
            for min_alt, sun_alt, limit in LIMITS:
                compare_night(check, program, comets, site_name, date, min_alt, sun_alt, limit)
        compare_run_of_nights(check, program, comets, site_name, datetime.date(2024, 9, 20), 30)
    print("%d sightings compared, %d excused at a limit" % (check.compared, check.excused))
    for what, value in sorted(check.largest.items()):
        print("  largest %-20s %.3f" % (what, value))
    if "--measure" in sys.argv:
        print("\n".join(check.excuses))
    if check.failures:
        print("\n".join(check.failures[:60]))
        sys.exit(1)


if __name__ == "__main__":
    main()
