#!/usr/bin/env python3
"""Picking one comet by --comet, or at the dialogue's comet question, from a
catalogue twenty times larger takes hardly more memory: the file is read as a stream and only the comets the
query may name (or, when it names none, those near it) are kept.

    check_comet_memory.py PROGRAM    exit 0 when the memory stays flat

The catalogues are made by bench/make_catalogue.py (1,000 and 20,000
comets); each query names one comet of both, or none at all, so that what
the answer itself needs does not weigh.  The peak resident size of each run
is read from the kernel by GNU time.
"""

import os
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(os.path.dirname(HERE)))
MAKE_CATALOGUE = os.path.join(ROOT, "bench", "make_catalogue.py")
GNU_TIME = "/usr/bin/time"

# Kilobytes a run may grow by from 1,000 comets to 20,000.  Holding the
# 19,000 more comets' elements took about 7 MB; the few kept here, and the
# designations of lines a query may name, are a few kilobytes.
GROWTH_KB = 2048

# (query, exit status): one comet by its designation, one by a word of its
# name, and none at all (the hint's second reading of the file).
QUERIES = [("C/2030 B1", 0), ("copy 0 of 2P", 0), ("Wirtanen", 2)]


# The dialogue at a site kept in its folder: the elements from a file, the
# comet by its designation; the input then ends at the next question.
SITE = b'73.5,45.5,1,"Hilltop",1\r\n'
DIALOGUE_STATUS = 1


def peak_kb(args, tmp, status, answers=None):
    """Peak resident set size of one run of the program, kilobytes."""
    report = os.path.join(tmp, "peak.txt")
    done = subprocess.run([GNU_TIME, "-f", "%M", "-o", report] + args, stdout=subprocess.DEVNULL,
                          stderr=subprocess.PIPE, cwd=tmp, input=answers)
    if done.returncode != status:
        sys.exit("status %d, not %d: %s\n%s" % (done.returncode, status, " ".join(args),
                                                done.stderr.decode(errors="replace")))
    with open(report) as f:
        return int(f.read().split()[-1])


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    program = os.path.abspath(sys.argv[1])
    if not os.access(GNU_TIME, os.X_OK):
        sys.exit("GNU time is missing: install Debian's time (sudo apt-get install time)")
    failures = []
    with tempfile.TemporaryDirectory() as tmp:
        files = {}
        for copies in (40, 800):
            path = os.path.join(tmp, "CometEls-%d.txt" % (copies * 25))
            with open(path, "wb") as out:
                subprocess.run([sys.executable, MAKE_CATALOGUE, "--copies", str(copies)], stdout=out, check=True)
            files[copies * 25] = path
        for query, status in QUERIES:
            small, large = [peak_kb([program, "elements", "--comet", query, files[n]], tmp, status)
                            for n in (1000, 20000)]
            print("--comet %r: 1,000 comets %d kB; 20,000 comets %d kB" % (query, small, large))
            if large - small > GROWTH_KB:
                failures.append("--comet %r: 20,000 comets take %d kB more than 1,000 (at most %d)" % (
                    query, large - small, GROWTH_KB))
        with open(os.path.join(tmp, "NOCTAVIR.DAT"), "wb") as f:
            f.write(SITE)
        small, large = [peak_kb([program], tmp, DIALOGUE_STATUS, b"N\nF\n%s\nC/2030 B1\n" % files[n].encode())
                        for n in (1000, 20000)]
        print("the dialogue's comet question: 1,000 comets %d kB; 20,000 comets %d kB" % (small, large))
        if large - small > GROWTH_KB:
            failures.append("the dialogue: 20,000 comets take %d kB more than 1,000 (at most %d)" % (
                large - small, GROWTH_KB))
    if failures:
        print("\n".join(failures))
        sys.exit(1)


if __name__ == "__main__":
    main()
