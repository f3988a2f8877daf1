#!/usr/bin/env python3
"""Times a ten-year report of one comet at one site written by the program
against the same columns computed by PyEphem, in one run, and prints the
ratio.

    python3 bench/compare_pyephem.py build/cometeph [YEARS]

Both sides compute, for every day: the comet's right ascension, declination
and distances at 0h UT, its rising and setting, the Moon's rising and setting
and phase, the four twilight moments and the comet's altitude and azimuth at
each.  The program's time includes its start, the dialogue and writing the
report file; PyEphem's includes only the computation.
"""

import datetime
import os
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
ACCURACY = os.path.join(HERE, "..", "tests", "e2e", "accuracy")
sys.path.insert(0, ACCURACY)

from need_ephem import ephem    # noqa: E402
import reference as ref         # noqa: E402

SITE = ref.Site("Hilltop", 71.0833, 42.3333, 1, 1)
COMET = os.path.join(ACCURACY, "comets", "encke_1990.txt")
FIRST = datetime.date(1990, 1, 1)


def run_program(program, days):
    with tempfile.TemporaryDirectory(prefix="cometeph-bench-") as work:
        with open(os.path.join(work, ref.SITE_FILE), "w", newline="") as f:
            f.write(SITE.record())
        with open(COMET, "rb") as src, open(os.path.join(work, "comet.txt"), "wb") as dst:
            dst.write(src.read())
        answers = "N\nF\ncomet.txt\n\nF\nreport.txt\n%d,%d,%d\n%d\n" % (FIRST.year, FIRST.month, FIRST.day, days)
        start = time.perf_counter()
        done = subprocess.run([program], input=answers.encode(), cwd=work,
                              stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
        elapsed = time.perf_counter() - start
        size = os.path.getsize(os.path.join(work, "report.txt"))
    if done.returncode != 0:
        sys.exit("the program failed: " + done.stderr.decode(errors="replace"))
    return elapsed, size


def run_pyephem(days):
    elements = ref.Elements(COMET)
    body = elements.body()
    moon = ephem.Moon()
    rows = 0
    start = time.perf_counter()
    for k in range(days):
        date = FIRST + datetime.timedelta(days=k)
        midnight = ephem.Date(date.strftime("%Y/%m/%d"))
        ref.comet_place(body, date, 2000)
        ref.events(body, SITE, midnight, midnight + 1)
        day_start = ref.ut_of_clock(SITE, date, 0)
        ref.events(moon, SITE, day_start, day_start + 1, horizon_of=ref.moon_horizon)
        ref.moon_percent(midnight + 0.5 + SITE.west_deg / 360.0)
        for depth in (18, 12):
            for moment in ref.twilight(SITE, date, depth):
                if moment is not None:
                    ref.alt_az(body, SITE, moment)
        rows += 1
    return time.perf_counter() - start, rows


def main():
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    program = os.path.abspath(sys.argv[1])
    years = int(sys.argv[2]) if len(sys.argv) > 2 else 10
    days = (datetime.date(FIRST.year + years, 1, 1) - FIRST).days
    program_s, size = run_program(program, days)
    pyephem_s, rows = run_pyephem(days)
    print("%d days of Encke at 42.3 N, 71.1 W from %s" % (days, FIRST.isoformat()))
    print("cometeph : %8.3f s  (report of %d bytes)" % (program_s, size))
    print("PyEphem  : %8.3f s  (%d days of the same columns)" % (pyephem_s, rows))
    print("ratio    : PyEphem takes %.1f times as long as cometeph" % (pyephem_s / program_s))


if __name__ == "__main__":
    main()
