#!/usr/bin/env python3
"""Writes the thousand-comet catalogue of the survey benchmark from the real
lines of the excerpt: forty copies of each, every copy with its own
provisional designation, its perihelion moved by 73.05 days a copy and its
node turned by 37 degrees a copy, so the copies stand all over the sky and
at all distances.

    python3 bench/make_catalogue.py > bench/data/CometEls-1000.txt
    python3 bench/make_catalogue.py --copies 800 > CometEls-20000.txt

Past 2,376 comets the designations go on into the years after 2030.
"""

import datetime
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
EXCERPT = os.path.join(HERE, "..", "tests", "elements", "CometEls-excerpt.txt")
COPIES = 40
HALF_MONTHS = "ABCDEFGHJKLMNOPQRSTUVWXY"


# Designations of one year: 24 half-months of 99 cycles each.
PER_YEAR = len(HALF_MONTHS) * 99


def packed(n):
    """C/2030 A1 ... as the packed provisional designation K30A010."""
    letter = HALF_MONTHS[n % len(HALF_MONTHS)]
    cycle = n % PER_YEAR // len(HALF_MONTHS) + 1
    return "K%02d%s%02d0" % (30 + n // PER_YEAR, letter, cycle)


def moved_perihelion(field, days):
    year, month, day = int(field[0:4]), int(field[5:7]), float(field[8:15])
    whole = int(day)
    when = datetime.datetime(year, month, 1) + datetime.timedelta(days=whole - 1 + (day - whole) + days)
    start = datetime.datetime(when.year, when.month, 1)
    day = 1 + (when - start).total_seconds() / 86400.0
    return "%04d %02d %07.4f" % (when.year, when.month, day)


def main():
    args = sys.argv[1:]
    copies = COPIES
    if args[:1] == ["--copies"] and len(args) > 1:
        copies = int(args[1])
        args = args[2:]
    path = args[0] if args else EXCERPT
    with open(path, newline="") as f:
        lines = [l.rstrip("\r\n") for l in f if l.strip()]
    out = []
    n = 0
    for copy in range(copies):
        for line in lines:
            line = line.ljust(168)
            kind = line[4]
            name = ("%s/%d %s%d (copy %d of %s)" % (
                kind, 2030 + n // PER_YEAR, HALF_MONTHS[n % len(HALF_MONTHS)], n % PER_YEAR // len(HALF_MONTHS) + 1, copy,
                line[102:158].strip()))[:56]
            node = (float(line[61:69]) + 37.0 * copy) % 360.0
            new = ("    " + kind + packed(n) + line[12:14] + moved_perihelion(line[14:29], 73.05 * copy) +
                   line[29:61] + "%8.4f" % node + line[69:102] + name.ljust(56) + line[158:])
            out.append(new.rstrip())
            n += 1
    sys.stdout.write("\n".join(out) + "\n")


if __name__ == "__main__":
    main()
