#!/usr/bin/env python3
"""Times the program against PyEphem computing the same quantities, in one
run, and prints each ratio.

    python3 bench/compare_pyephem.py build/cometeph [YEARS]

The ten-year report: a report of one comet at one site for YEARS years
(default 10) written by the program, against the same columns from PyEphem.
Both sides compute, for every day: the comet's right ascension, declination
and distances at 0h UT, its rising and setting, the Moon's rising and setting
and phase, the four twilight moments and the comet's altitude and azimuth at
each.  The program's time includes its start, the dialogue and writing the
report file (the median of REPORT_RUNS runs: one run lasts a few hundredths of
a second, which a busy machine easily doubles); PyEphem's, one run of several
seconds, includes only the computation.  The ratio is of wall-clock times; the
ratio of CPU times beside it moves less on a machine that others share.
"""
import datetime
import os
import resource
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
# Runs of the program whose median is its time; the goal for the ratio.
REPORT_RUNS = 5
REPORT_GOAL = 100


def children_cpu():
    """CPU seconds (user and system) of the finished child processes."""
    usage = resource.getrusage(resource.RUSAGE_CHILDREN)
    return usage.ru_utime + usage.ru_stime


def run_program(program, days):
    with tempfile.TemporaryDirectory(prefix="cometeph-bench-") as work:
        with open(os.path.join(work, ref.SITE_FILE), "w", newline="") as f:
            f.write(SITE.record())
        with open(COMET, "rb") as src, open(os.path.join(work, "comet.txt"), "wb") as dst:
            dst.write(src.read())
        answers = "N\nF\ncomet.txt\n\nF\nreport.txt\n%d,%d,%d\n%d\n" % (FIRST.year, FIRST.month, FIRST.day, days)
        start, cpu_start = time.perf_counter(), children_cpu()
        done = subprocess.run([program], input=answers.encode(), cwd=work,
                              stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
        elapsed, cpu = time.perf_counter() - start, children_cpu() - cpu_start
        size = os.path.getsize(os.path.join(work, "report.txt"))
    if done.returncode != 0:
        sys.exit("the program failed: " + done.stderr.decode(errors="replace"))
    return elapsed, cpu, size


def run_pyephem(days):
    elements = ref.Elements(COMET)
    body = elements.body()
    moon = ephem.Moon()
    rows = 0
    start, cpu_start = time.perf_counter(), time.process_time()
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
    return time.perf_counter() - start, time.process_time() - cpu_start, rows


def compare_report(program, years):
    """The ten-year report: the program's time, PyEphem's, and the ratio."""
    days = (datetime.date(FIRST.year + years, 1, 1) - FIRST).days
    runs = [run_program(program, days) for _ in range(REPORT_RUNS)]
    sizes = {size for _, _, size in runs}
    if len(sizes) != 1:
        sys.exit("the program wrote reports of different sizes: %s" % sorted(sizes))
    program_s = sorted(elapsed for elapsed, _, _ in runs)[REPORT_RUNS // 2]
    program_cpu = sorted(cpu for _, cpu, _ in runs)[REPORT_RUNS // 2]
    pyephem_s, pyephem_cpu, rows = run_pyephem(days)
    ratio = pyephem_s / program_s
    print("%d days of Encke at 42.3 N, 71.1 W from %s" % (days, FIRST.isoformat()))
    print("cometeph : %8.3f s, %.3f s of CPU  (median of %d runs; report of %d bytes)"
          % (program_s, program_cpu, REPORT_RUNS, sizes.pop()))
    print("PyEphem  : %8.3f s, %.3f s of CPU  (%d days of the same columns)" % (pyephem_s, pyephem_cpu, rows))
    print("ratio    : PyEphem takes %.1f times as long as cometeph (goal: at least %d); %.1f times its CPU time"
          % (ratio, REPORT_GOAL, pyephem_cpu / program_cpu))
    return ratio


def main():
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    program = os.path.abspath(sys.argv[1])
    years = int(sys.argv[2]) if len(sys.argv) > 2 else 10
    compare_report(program, years)


if __name__ == "__main__":
    main()
