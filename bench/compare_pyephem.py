#!/usr/bin/env python3
"""Times, in one run, the program against PyEphem computing the same
quantities, and prints the ratios:

1. a ten-year report of one comet at one site, by the classic method (the
   dialogue) and by the precise one (`cometeph report`), on the two-body
   orbit and, for 2P from the catalogue, on the perturbed orbit for the ten
   years after its epoch;
2. the survey of a thousand-comet catalogue (bench/data/CometEls-1000.txt)
   for 30 nights at one site, `cometeph tonight --method classic` on every
   core and on one, against tests/e2e/accuracy/survey_reference.py (the same
   dark window, the same limits, PyEphem's own Sun, comets, Moon and
   constellations);
3. the same survey by the precise method (two-body and perturbed, and
   perturbed four years past the epoch) against PyEphem sampling each
   comet's refracted altitude every 10 minutes of each dark window
   (survey_reference.sampled_survey), as a PyEphem user would write it.

    python3 bench/compare_pyephem.py build/cometeph [YEARS] [--survey-bench build-bench/bench_survey]

For the survey two times of the program are given: the whole command
(process start, reading the catalogue, writing the CSV file), and the survey
itself as the Google Benchmark bench_survey measures it on the same request,
when its path is given.  PyEphem's time is its computation only.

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
import json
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
import survey_reference as survey_ref  # noqa: E402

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


def run_precise_report(program, days, args):
    """The best of REPORT_RUNS runs of `cometeph report` (precise) to a file."""
    with tempfile.TemporaryDirectory(prefix="cometeph-bench-") as work:
        out = os.path.join(work, "report.txt")
        return best_of(REPORT_RUNS, [program, "report", "--days", str(days), "--output", out] + args)


def best_of(runs, command):
    """The shortest wall-clock time of `runs` runs of the command."""
    best = None
    for _ in range(runs):
        start = time.perf_counter()
        done = subprocess.run(command, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
        elapsed = time.perf_counter() - start
        if done.returncode != 0:
            sys.exit("the program failed: " + done.stderr.decode(errors="replace"))
        best = elapsed if best is None else min(best, elapsed)
    return best


PRECISE_REPORT_GOAL = 30
CATALOGUE_EXCERPT = os.path.join(HERE, "..", "tests", "elements", "CometEls-excerpt.txt")


def compare_precise_report(program, years, pyephem_s):
    """The precise method's ten-year reports against PyEphem's time for the
    same table (its cost does not depend on the comet)."""
    days = (datetime.date(FIRST.year + years, 1, 1) - FIRST).days
    site = ["--lat", str(SITE.north_deg), "--lon", str(-SITE.west_deg), "--zone", "-5", "--dst", "yes"]
    two_body = run_precise_report(program, days, ["--elements", COMET, "--from", FIRST.isoformat()] + site)
    perturbed = run_precise_report(program, days, ["--elements", CATALOGUE_EXCERPT, "--comet", "2P", "--from",
                                                   "2026-01-01", "--orbit", "perturbed"] + site)
    print("precise, two-body : %8.3f s  (Encke from %s, the same days; best of %d runs)" % (
        two_body, FIRST.isoformat(), REPORT_RUNS))
    print("precise, perturbed: %8.3f s  (2P from 2026-01-01, ten years past its epoch)" % perturbed)
    print("ratio    : PyEphem takes %.1f and %.1f times as long (goal: at least %d)" % (
        pyephem_s / two_body, pyephem_s / perturbed, PRECISE_REPORT_GOAL))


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
    compare_precise_report(program, years, pyephem_s)
    return ratio


SURVEY_CATALOGUE = os.path.join(HERE, "data", "CometEls-1000.txt")
SURVEY_SITE = (45.5, -73.57)   # north, east positive
SURVEY_FIRST = datetime.date(2026, 1, 15)
SURVEY_NIGHTS = 30
# The program's runs are short and the machine may be shared: the best of a
# few runs is its time.
SURVEY_RUNS = 5


def run_survey_program(program, threads, method=("--method", "classic"), first=SURVEY_FIRST):
    with tempfile.TemporaryDirectory(prefix="cometeph-bench-") as work:
        out = os.path.join(work, "tonight.csv")
        args = [program, "tonight", "--elements", SURVEY_CATALOGUE, "--date", first.isoformat(),
                "--nights", str(SURVEY_NIGHTS), "--lat", str(SURVEY_SITE[0]), "--lon", str(SURVEY_SITE[1]),
                "--zone", "-5", "--format", "csv", "--output", out] + list(method)
        if threads:
            args += ["--threads", str(threads)]
        best = best_of(SURVEY_RUNS, args)
        with open(out) as f:
            listed = sum(1 for _ in f) - 1
    return best, listed


def run_survey_pyephem():
    comets = survey_ref.read_catalogue(SURVEY_CATALOGUE)
    start = time.perf_counter()
    found = survey_ref.survey(comets, SURVEY_SITE[0], SURVEY_SITE[1], SURVEY_FIRST, SURVEY_NIGHTS)
    return time.perf_counter() - start, len(comets), len(found)


def run_survey_bench(bench, which="^BM_SurveyThousand"):
    """Seconds of the survey on one thread and on every core, from Google
    Benchmark's JSON report (its median of a few repetitions)."""
    done = subprocess.run([bench, "--benchmark_filter=" + which, "--benchmark_repetitions=5",
                           "--benchmark_report_aggregates_only=true", "--benchmark_format=json"],
                          stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
    if done.returncode != 0:
        sys.exit("the benchmark failed: " + bench)
    times = {}
    for b in json.loads(done.stdout)["benchmarks"]:
        if b.get("aggregate_name") == "median":
            scale = {"ms": 1e-3, "us": 1e-6, "ns": 1e-9, "s": 1.0}[b["time_unit"]]
            times["one" if "OneThread" in b["run_name"] else "all"] = b["real_time"] * scale
    return times


def compare_survey(program, bench):
    all_s, listed = run_survey_program(program, None)
    one_s, listed_one = run_survey_program(program, 1)
    benched = run_survey_bench(bench) if bench else {}
    pyephem_s, comets, found = run_survey_pyephem()
    nights = comets * SURVEY_NIGHTS
    print()
    print("survey of %d comets for %d nights from %s at 45.5 N, 73.6 W (Sun below -12, comet above 10 degrees)" % (
        comets, SURVEY_NIGHTS, SURVEY_FIRST.isoformat()))
    print("cometeph, %2d cores : %8.4f s  (%d comets listed; best of %d runs, start and file included)" % (
        os.cpu_count(), all_s, listed, SURVEY_RUNS))
    print("cometeph, 1 core   : %8.4f s  (%d comets listed)" % (one_s, listed_one))
    print("PyEphem            : %8.3f s  (%d comets seen; all %d comet-nights computed, %.0f us each)" % (
        pyephem_s, found, nights, 1e6 * pyephem_s / nights))
    print("ratio, all cores   : PyEphem takes %.0f times as long as the whole command" % (pyephem_s / all_s))
    print("ratio, one core    : PyEphem takes %.0f times as long as the whole command" % (pyephem_s / one_s))
    if benched:
        print("survey alone (Google Benchmark median): %.4f s on all cores, %.4f s on one" % (
            benched["all"], benched["one"]))
        print("ratio, all cores   : PyEphem takes %.0f times as long as the survey" % (pyephem_s / benched["all"]))
        print("ratio, one core    : PyEphem takes %.0f times as long as the survey" % (pyephem_s / benched["one"]))


PRECISE_SURVEY_GOALS = (1000, 100)  # all cores, one core
SAMPLE_MINUTES = 10


def compare_precise_survey(program, bench):
    comets = survey_ref.read_catalogue(SURVEY_CATALOGUE)
    start = time.perf_counter()
    seen = survey_ref.sampled_survey(comets, SURVEY_SITE[0], SURVEY_SITE[1], SURVEY_FIRST, SURVEY_NIGHTS,
                                     step_minutes=SAMPLE_MINUTES)
    pyephem_s = time.perf_counter() - start
    print()
    print("precise survey of %d comets for %d nights from %s, against PyEphem sampling every %g minutes" % (
        len(comets), SURVEY_NIGHTS, SURVEY_FIRST.isoformat(), SAMPLE_MINUTES))
    print("PyEphem, sampled   : %8.3f s  (%d comets seen)" % (pyephem_s, len(seen)))
    ahead = SURVEY_FIRST.replace(year=SURVEY_FIRST.year + 4)
    for label, method, first in (("two-body", ("--orbit", "two-body"), SURVEY_FIRST),
                                 ("perturbed", ("--orbit", "perturbed"), SURVEY_FIRST),
                                 ("perturbed, 4 years on", ("--orbit", "perturbed"), ahead)):
        all_s, listed = run_survey_program(program, None, method, first)
        one_s, _ = run_survey_program(program, 1, method, first)
        print("cometeph %-21s: %.4f s on all cores, %.4f s on one (%d listed; whole command)  ratios %.0f and %.0f" % (
            label, all_s, one_s, listed, pyephem_s / all_s, pyephem_s / one_s))
    if bench:
        for label, which in (("two-body", "^BM_PreciseSurveyThousand"), ("perturbed", "^BM_PerturbedSurveyThousand")):
            benched = run_survey_bench(bench, which)
            print("survey alone, %-10s (Google Benchmark median): %.4f s on all cores, %.4f s on one;"
                  " PyEphem takes %.0f and %.0f times as long (goals: %d and %d)" % (
                      label, benched["all"], benched["one"], pyephem_s / benched["all"], pyephem_s / benched["one"],
                      *PRECISE_SURVEY_GOALS))


def main():
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    args = sys.argv[1:]
    bench = None
    if "--survey-bench" in args:
        i = args.index("--survey-bench")
        bench = os.path.abspath(args[i + 1])
        del args[i:i + 2]
    program = os.path.abspath(args[0])
    years = int(args[1]) if len(args) > 1 else 10
    compare_report(program, years)
    compare_survey(program, bench)
    compare_precise_survey(program, bench)


if __name__ == "__main__":
    main()
