#!/usr/bin/env python3
"""Runs the program as an observer would (answers piped in, report to a
file) and compares every column of the daily table with PyEphem.

    check_accuracy.py PROGRAM CASE      one case; exit 0 pass, 1 fail
    check_accuracy.py PROGRAM --measure every case; prints the largest
                                        differences found, column by column

The tolerances below are what the program's low-precision methods cost
(measured once over all cases, then given a margin); each says why it is
what it is.  They are wide enough for the closed-form theories and the
rounding of the printed fields, and narrow enough that the faults these tests
exist for cannot pass: an hour of daylight saving (60 min), a longitude of
the wrong sign (hours), rising and setting swapped (hours), a wrong equinox
(0.7 degree between 1950 and 2000).
"""

import datetime
import math
import os
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

from need_ephem import ephem     # noqa: E402

import reference as ref          # noqa: E402
import report_table as table     # noqa: E402

# --- tolerances ----------------------------------------------------------------

# Comet RA/Dec against PyEphem's astrometric place, arcminutes of sky.  The
# printed fields round to 0.1 minute of time (up to 0.75') and to 1' of
# declination (0.5'); the short solar theory, the two-body orbit without
# light-time and the fixed 1950-to-2000 rotation add the rest for a comet
# within about 2 AU of the Earth.  First-order precession to 1950 adds up to
# a further 1' or so.
COMET_POSITION_ARCMIN = 2.5
# Distances: printed to 0.01 AU (0.005 of rounding) plus the model.
DISTANCE_AU = 0.007
# Comet rising and setting, minutes: the position is held fixed for each
# estimate and refined twice; sidereal time by the pocket-calculator formula.
COMET_RISE_SET_MIN = 6
# Within this many degrees of being circumpolar (or never up) the comet
# grazes the horizon and its rising and setting times are ill-conditioned.
COMET_GRAZE_DEG = 1.5
# Moon rising and setting, minutes: a six-term lunar longitude series and a
# four-term latitude series (errors up to a few tenths of a degree, a degree
# of the Moon's motion being two minutes of time), five trials at most.
MOON_RISE_SET_MIN = 8
# Illuminated percentage: printed as the whole percentage below the true one;
# the phase comes from the elongation in longitude only.
MOON_PHASE_PERCENT = 2
# Twilight times, minutes, on days where the Sun's lowest (or highest) point
# is at least TWILIGHT_LIMIT_DEG away from the twilight's depth.  Nearer the
# polar limit the time of a shallow crossing runs away and the program's
# declination-drift term grows without bound.
TWILIGHT_MIN = 2
TWILIGHT_LIMIT_DEG = 1.0
# Comet altitude and azimuth at a twilight moment, degrees of sky between the
# printed and the true direction: the program turns the 2000.0 place into the
# sky of the date without precession (up to 0.35 degree over these spans),
# prints the azimuth to the whole degree and the altitude to 0.1 degree.
ALT_AZ_DEG = 1.0

SITES = {
    # A mid-northern site in the Eastern zone that keeps daylight saving time.
    "north": ref.Site("Hilltop", 71.0833, 42.3333, 1, 1),
    # 60 degrees north in the Alaska zone: short summer nights, twilight limits.
    "sixty": ref.Site("Sixty North", 149.9, 60.0, 5, 1),
    # South of the equator, Atlantic zone, no daylight saving.
    "south": ref.Site("La Silla", 70.7333, -29.2567, 0, 0),
    # East of Greenwich, one hour ahead of UT, daylight saving by the rule.
    "east": ref.Site("Spreeufer", -13.4, 52.5, -5, 1),
    # Named zones of the time zone database, through the command line: Paris
    # across the end of its summer time, Sydney across the start of its own.
    "paris_tz": ref.Site("Paris", -2.35, 48.85, None, None, tz="Europe/Paris"),
    "sydney_tz": ref.Site("Sydney", -151.21, -33.87, None, None, tz="Australia/Sydney"),
}

# name: (site, element file, output equinox, first day, number of days)
CASES = {
    "encke_1990_north": ("north", "encke_1990.txt", 2000, datetime.date(1990, 10, 1), 40),
    "halley_1986_south_b1950": ("south", "halley_1986_b1950.txt", 1950, datetime.date(1986, 3, 1), 45),
    "hale_bopp_1997_sixty": ("sixty", "hale_bopp.txt", 2000, datetime.date(1997, 3, 20), 30),
    "neowise_2020_sixty": ("sixty", "neowise.txt", 2000, datetime.date(2020, 7, 1), 40),
    "neowise_2020_north": ("north", "neowise.txt", 2000, datetime.date(2020, 7, 10), 25),
    "stonehouse_1998_east": ("east", "stonehouse.txt", 2000, datetime.date(1998, 3, 25), 30),
    "tsuchinshan_2024_north": ("north", "tsuchinshan_atlas.txt", 2000, datetime.date(2024, 10, 10), 30),
    "tsuchinshan_2024_east_b1950": ("east", "tsuchinshan_atlas.txt", 1950, datetime.date(2024, 10, 12), 20),
    "borisov_2019_south": ("south", "borisov.txt", 2000, datetime.date(2019, 12, 1), 20),
    # From beyond the reach of the near-parabolic method into it.
    "borisov_2019_no_position": ("north", "borisov.txt", 2000, datetime.date(2019, 7, 5), 15),
    "tsuchinshan_2024_paris_tz": ("paris_tz", "tsuchinshan_atlas.txt", 2000, datetime.date(2024, 10, 14), 30),
    "tsuchinshan_2024_sydney_tz": ("sydney_tz", "tsuchinshan_atlas.txt", 2000, datetime.date(2024, 9, 20), 30),
}

WEEKDAYS = ("Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun")


# --- running the program ---------------------------------------------------------

def answers(case):
    site_key, comet_file, equinox, first, count = case
    return "\n".join([
        "N",                     # keep the stored site
        "F", "comet.txt",        # elements from the file
        "" if equinox == 2000 else str(equinox),
        "F", "report.txt",       # report to a file
        "%d,%d,%d" % (first.year, first.month, first.day),
        str(count),
    ]) + "\n"


def run_program(program, case, workdir):
    site_key, comet_file, equinox, first, count = case
    if not SITES[site_key].tz:
        with open(os.path.join(workdir, ref.SITE_FILE), "w", newline="") as f:
            f.write(SITES[site_key].record())
    with open(os.path.join(HERE, "comets", comet_file), "rb") as src, \
            open(os.path.join(workdir, "comet.txt"), "wb") as dst:
        dst.write(src.read())
    site = SITES[site_key]
    if site.tz:
        # A named zone is a command-line run; it writes the same report file.
        first, count = case[3], case[4]
        command = [program, "report", "--elements", "comet.txt", "--from", first.isoformat(),
                   "--days", str(count), "--equinox", str(equinox), "--lat", str(site.north_deg),
                   "--lon", str(-site.west_deg), "--tz", site.tz, "--name", site.name, "--output", "report.txt",
                   "--method", "classic"]
        done = subprocess.run(command, cwd=workdir, stdout=subprocess.PIPE, stderr=subprocess.PIPE, timeout=600)
    else:
        done = subprocess.run([program], input=answers(case).encode(), cwd=workdir,
                              stdout=subprocess.PIPE, stderr=subprocess.PIPE, timeout=600)
    path = os.path.join(workdir, "report.txt")
    report = open(path, "rb").read().decode("latin-1") if os.path.exists(path) else None
    return done, report


# --- comparison ---------------------------------------------------------------------

class Checker:
    def __init__(self):
        self.failures = []
        self.worst = {}

    def measure(self, column, value, limit, where):
        if value is None:
            return
        if value > self.worst.get(column, (-1, ""))[0]:
            self.worst[column] = (value, where)
        if value > limit:
            self.failures.append("%s: %s off by %.2f (tolerance %s)" % (where, column, value, limit))

    def fail(self, where, text):
        self.failures.append("%s: %s" % (where, text))


def nearest(minutes_list, value, period=None):
    best = None
    for m in minutes_list:
        diff = abs(m - value)
        if period:
            diff = min(diff % period, period - diff % period)
        best = diff if best is None or diff < best else best
    return best


def check_case(name, case, days, checker):
    site_key, comet_file, equinox, first, count = case
    site = SITES[site_key]
    elements = ref.Elements(os.path.join(HERE, "comets", comet_file))
    body = elements.body()
    expected_days = max(1, count)
    if len(days) != expected_days:
        checker.fail(name, "%d days printed, %d asked for" % (len(days), expected_days))
    previous_moon_missing = {"rise": False, "set": False}
    for k, day in enumerate(days):
        date = first + datetime.timedelta(days=k)
        where = "%s %s" % (name, date.isoformat())
        # Calendar and clock: exact.
        if (day.yy, day.mm, day.dd) != (date.year % 100, date.month, date.day):
            checker.fail(where, "date printed as %02d%02d%02d" % (day.yy, day.mm, day.dd))
        if day.weekday != WEEKDAYS[date.weekday()]:
            checker.fail(where, "weekday %s, expected %s" % (day.weekday, WEEKDAYS[date.weekday()]))
        if day.zone != ref.zone_label(site, date):
            checker.fail(where, "zone label %s, expected %s" % (day.zone, ref.zone_label(site, date)))
        # A day is marked ERROR only when the orbit gives no position (a
        # hyperbola far from perihelion, beyond the near-parabolic method).
        if day.error and (day.has_position or elements.e < 1):
            checker.fail(where, "day marked ERROR")

        midnight = ephem.Date(date.strftime("%Y/%m/%d"))
        # Comet position at 0h UT.
        ra, dec, earth, sun = ref.comet_place(body, date, equinox)
        if day.has_position:
            sep = math.degrees(ephem.separation((math.radians(day.ra_hours * 15), math.radians(day.dec_deg)),
                                                (math.radians(ra * 15), math.radians(dec)))) * 60
            checker.measure("comet position (arcmin)", sep, COMET_POSITION_ARCMIN, where)
            checker.measure("comet-Earth distance (AU)", abs(day.earth_distance - earth), DISTANCE_AU, where)
            checker.measure("comet-Sun distance (AU)", abs(day.sun_distance - sun), DISTANCE_AU, where)
        elif elements.e < 1:
            checker.fail(where, "no comet position printed for an elliptic orbit")

        # Comet rising and setting: the program takes both in the sidereal
        # day that begins at 0h UT, so a printed clock time is matched with
        # the nearest true event of that time of day within a day around it.
        if day.has_position:
            _, _, dec_now = ref.alt_az(body, site, midnight + 0.5)
            graze = abs(abs(site.north_deg) + abs(dec_now) - 90) < COMET_GRAZE_DEG
            rises, sets = ref.events(body, site, midnight - 1, midnight + 2)
            offset = ref.clock_offset_hours(site, date) * 60
            for label, printed, truth in (("comet rise", day.comet_rise, rises), ("comet set", day.comet_set, sets)):
                true_minutes = [ref.clock_minutes(site, date, t) for t in truth]
                if printed is None:
                    if truth and not graze and abs(site.north_deg) + abs(dec_now) < 90:
                        checker.fail(where, "%s printed --:-- but the comet crosses the horizon" % label)
                    continue
                if not truth:
                    if not graze:
                        checker.fail(where, "%s printed but the comet does not cross the horizon" % label)
                    continue
                if not graze:
                    checker.measure("comet rise/set (min)", nearest(true_minutes, printed, 1440),
                                    COMET_RISE_SET_MIN, where + " " + label)
            del offset

        # Moon rising and setting in the clock day of the date.
        day_start = ref.ut_of_clock(site, date, 0)
        rises, sets = ref.events(ephem.Moon(), site, day_start - 1, day_start + 2, horizon_of=ref.moon_horizon)
        for label, printed, truth in (("rise", day.moon_rise, rises), ("set", day.moon_set, sets)):
            in_day = [ref.clock_minutes(site, date, t) for t in truth]
            inside = [m for m in in_day if MOON_RISE_SET_MIN <= m <= 1440 - MOON_RISE_SET_MIN]
            if printed is None:
                if inside:
                    checker.fail(where, "Moon %s printed --:-- but the Moon %ss at %.0f min" % (label, label, inside[0]))
                previous_moon_missing[label] = True
                continue
            diff = nearest(in_day, printed)
            if diff is not None and diff <= MOON_RISE_SET_MIN or not previous_moon_missing[label]:
                checker.measure("Moon rise/set (min)", diff if diff is not None else 9999, MOON_RISE_SET_MIN,
                                where + " Moon " + label)
            # else: the second missing day in a row prints a time carried on
            # from the days before; it is not a real event to compare.
            previous_moon_missing[label] = False

        # Phase at the local mean noon of the date.
        noon = midnight + 0.5 + site.west_deg / 360.0
        true_phase = ref.moon_percent(noon)
        checker.measure("Moon phase (%)", abs(day.phase - true_phase), MOON_PHASE_PERCENT, where)

        # Twilights.
        for depth, (morning_col, evening_col) in ((18, (0, 3)), (12, (1, 2))):
            morning, evening = ref.twilight(site, date, depth)
            margin = ref.sun_depth_margin(site, date, depth)
            near_limit = margin < TWILIGHT_LIMIT_DEG
            for col, truth in ((morning_col, morning), (evening_col, evening)):
                clock, alt, az, alt_text, az_text = day.twilights[col]
                label = ("dawn", "nautical dawn", "nautical twilight", "twilight")[col]
                if clock is None:
                    if alt_text != "  0.0" or az_text != "  0":
                        checker.fail(where, "%s --:-- without 0.0 and 0" % label)
                    if truth is not None and not near_limit:
                        checker.fail(where, "%s printed --:-- but the Sun reaches -%d" % (label, depth))
                    continue
                if truth is None:
                    if not near_limit:
                        checker.fail(where, "%s printed but the Sun does not reach -%d" % (label, depth))
                    continue
                true_minutes = ref.clock_minutes(site, date, truth)
                checker.measure("twilight (min)" if not near_limit else "twilight near the polar limit (min)",
                                nearest([true_minutes], clock, 1440), TWILIGHT_MIN if not near_limit else 1e9,
                                where + " " + label)
                # The comet's direction at the printed moment of the night of
                # the date (an evening time after midnight belongs to the next
                # calendar day, a morning one before midnight to the day before).
                if day.has_position and alt is not None and az is not None:
                    when = min((ref.ut_of_clock(site, date, clock + 1440 * k) for k in (-1, 0, 1)),
                               key=lambda w: abs(w - truth))
                    true_alt, true_az, _ = ref.alt_az(elements.body(), site, when)
                    sep = math.degrees(ephem.separation((math.radians(az), math.radians(alt)),
                                                        (math.radians(true_az), math.radians(true_alt))))
                    checker.measure("comet alt/az (deg)", sep, ALT_AZ_DEG, where + " " + label)


def run_case(program, name, checker):
    case = CASES[name]
    with tempfile.TemporaryDirectory(prefix="cometeph-accuracy-") as workdir:
        done, report = run_program(program, case, workdir)
        days = table.read_table(report) if report is not None else None
        if days is None:
            return None, done
        if done.returncode != 0:
            checker.fail(name, "exit status %d: %s" % (done.returncode, done.stderr.decode(errors="replace")[-400:]))
        check_case(name, case, days, checker)
        return days, done


def main(argv):
    if len(argv) != 3:
        print(__doc__)
        return 2
    program = os.path.abspath(argv[1])
    names = list(CASES) if argv[2] == "--measure" else [argv[2]]
    checker = Checker()
    for name in names:
        try:
            days, done = run_case(program, name, checker)
        except table.TableError as e:
            checker.fail(name, "report table: %s" % e)
            continue
        if days is None:
            checker.fail(name, "no daily table in the report (exit %d): %s"
                         % (done.returncode, done.stderr.decode(errors="replace")[-400:]))
    for column, (value, where) in sorted(checker.worst.items()):
        print("largest %-28s %8.3f  at %s" % (column, value, where))
    for f in checker.failures:
        print("FAIL", f)
    return 1 if checker.failures else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
