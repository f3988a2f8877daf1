#!/usr/bin/env python3
"""Whole runs of the program over a large table of piped sessions, compared
byte for byte: the screen transcript (standard output), standard error, the
exit status, every file left in the working folder and everything handed to
the print spooler.

    check_equivalence.py PROGRAM --against REFERENCE   compare two builds, show differences
    check_equivalence.py PROGRAM --record FILE         write the digest of every run
    check_equivalence.py PROGRAM --digests FILE        compare with recorded digests

The sessions cover every destination (screen with its pager, file, printer
through a stand-in spooler, a spooler that refuses), every kind of orbit,
sites inside and outside the North American zones with and without daylight
saving, days whose steps fail, days without a comet position, output
equinoxes other than 2000, keyboard entry with saving, a new site, files that
exist already and input that ends early.  The element files are copied into
each run's folder and named relatively, so the transcripts do not depend on
where the tree lives.
"""

import argparse
import concurrent.futures
import hashlib
import os
import shutil
import stat
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, "..", "..", ".."))
EXAMPLES = os.path.join(ROOT, "examples")

# Site file records: (name, record).  Zone numbers are -(UT offset) - 4.
SITES = [
    ("hilltop", b'73.5,45.5,1,"Hilltop",1\r\n'),          # Eastern, daylight saving
    ("boulder", b'105.27,40.02,3,"Boulder",1\r\n'),       # Mountain, daylight saving
    ("santiago", b'70.65,-33.45,0,"Santiago",0\r\n'),     # Atlantic, south, none
    ("helsinki", b'-24.95,60.17,-6,"Helsinki",0\r\n'),    # outside, none
    ("paris", b'-2.35,48.85,-5,"Paris",1\r\n'),           # outside, daylight saving
    ("sydney", b'-151.21,-33.87,-14,"Sydney",0\r\n'),     # far east
    ("fairbanks", b'147.72,64.84,5,"Fairbanks",1\r\n'),   # Alaska: summer nights without twilight
    ("tromso", b'-18.95,69.65,-5,"Tromso",0\r\n'),         # polar day and night
    ("stjohns", b'52.71,47.56,-0.5,"St. John\'s",1\r\n'),  # half-hour zone
    ("honolulu", b'157.86,21.31,6,"Honolulu",0\r\n'),     # Hawaii
    ("pole", b'0,90,-4,"North Pole",0\r\n'),              # steps that divide by zero
]

# (comet file, first days); the days sit near perihelion, across the
# daylight-saving switches, the turn of a year and the end of February.
COMETS = [
    ("encke_1990.txt", ["1990,10,1", "1990,10,26", "1990,12,28"]),
    ("halley_1986_b1950.txt", ["1986,2,9", "1986,3,25", "1986,4,1"]),
    ("hale_bopp.txt", ["1997,3,28", "1997,10,24", "1996,12,30"]),
    ("neowise.txt", ["2020,7,10", "2020,3,6", "2020,10,30"]),
    ("stonehouse.txt", ["1998,4,14", "1998,4,1"]),
    ("tsuchinshan_atlas.txt", ["2024,9,27", "2024,11,1", "2024,2,27"]),
    ("borisov.txt", ["2019,11,28", "2019,12,8", "2016,1,1"]),
]

EQUINOXES = ["", "2000", "1950", "1875.5", "2050"]

# A stand-in print spooler that keeps what it is given, and one that refuses.
SPOOLER = "#!/bin/sh\n/bin/cat > \"$COMETEPH_PRINTED\"\n"
REFUSING_SPOOLER = "#!/bin/sh\necho 'no default destination' >&2\nexit 1\n"


def case(name, answers, site=None, files=(), printer=None, days_for_keys=0):
    """answers: lines typed; site: the site record or None; files: example
    files copied in; printer: None (no spooler on PATH), 'keep' or 'refuse'."""
    return {"name": name, "answers": answers, "site": site, "files": list(files),
            "printer": printer, "keys": days_for_keys}


def destination_answers(dest):
    if dest == "S":
        return ["S"]
    if dest == "F":
        return ["F", "report.txt"]
    return ["P"]


def build_cases():
    cases = []
    # Every comet, site, destination and equinox, in a spread that keeps the
    # table a few hundred runs long.
    dests = ["F", "S", "P"]
    i = 0
    for comet, days in COMETS:
        for d, first in enumerate(days):
            for s, (site_name, record) in enumerate(SITES):
                i += 1
                dest = dests[(s + d) % 3]
                equinox = EQUINOXES[(s + 2 * d + len(comet)) % len(EQUINOXES)]
                count = ["9", "15", "40"][(s + d) % 3]
                answers = (["N", "F", comet, equinox] + destination_answers(dest) + [first, count])
                if dest == "S":
                    answers.append("x" * 8)  # keys for the pager
                cases.append(case(f"{comet[:-4]}-{first.replace(',', '')}-{site_name}-{dest}-eq{equinox or 'cr'}",
                                  answers, record, [comet], "keep" if dest == "P" else None))
    # Long runs over a switch of daylight saving, the pager and the printer pages.
    for dest in ["S", "F", "P"]:
        for site_name, record in [SITES[0], SITES[4], SITES[6]]:
            answers = ["N", "F", "encke_1990.txt", "1950"] + destination_answers(dest) + ["2007,2,20", "60"]
            if dest == "S":
                answers.append("k" * 12)
            cases.append(case(f"long-{site_name}-{dest}", answers, record, ["encke_1990.txt"],
                              "keep" if dest == "P" else None))
    # Leap-year switch days before 2007 and years far from today.
    for first, count in [("1992,3,25", "14"), ("1996,10,20", "14"), ("2000,2,25", "8"),
                         ("1900,2,25", "8"), ("2100,2,25", "8"), ("1582,10,1", "20"),
                         ("1990,12,30", "5"), ("1991,13,1", "4"), ("1991,2,30", "4"),
                         ("1991,0,5", "3"), ("1991,2,0", "3"), ("-50,6,1", "3"),
                         ("1991,6,1.5", "3"), ("1991,6,1", "0"), ("1991,6,1", "-2"),
                         ("1991,6,1", "2.5")]:
        # A date the calendar does not have is refused and typed again.
        impossible = first in ("1991,13,1", "1991,2,30", "1991,0,5", "1991,2,0", "1991,6,1.5")
        for site_name, record in [SITES[0], SITES[3], SITES[8]]:
            cases.append(case(f"dates-{first.replace(',', '_')}-{count}-{site_name}",
                              ["N", "F", "encke_1990.txt", "", "F", "report.txt", first] +
                              (["1991,3,1"] if impossible else []) + [count],
                              record, ["encke_1990.txt"]))
    # Keyboard entry with saving, every kind of orbit, typed equinoxes.
    typed = [
        ("ellipse", ["Encke typed", "", "1990,10,28.54502", "0.3308859", "0.8502196", "186.23352",
                     "334.75006", "11.94524"]),
        ("circle", ["Round", "1950", "2001,1,1", "1.5", "0", "0", "0", "0"]),
        ("near-parabola", ["Almost", "2000", "1997,4,1.1373", "0.914142", "0.99999", "130.5887",
                           "282.4707", "89.43"]),
        ("parabola", ["Stonehouse typed", "2000", "1998,4,14.4", "1.7", "1", "100", "200", "30"]),
        ("hyperbola", ["Wide", "2000", "2019,12,8.5", "2.0", "3.3565", "209.12", "308.15", "44.053"]),
        ("zero-q", ["Sungrazer", "2000", "2011,12,16", "0", "0.0055", "1", "80", "0", "144"]),  # 0 refused
        ("comma, name", ['"Mount, comet"', "1900", "1910,4,20", "0.587", "0.967", "111.7", "57.8", "162.2"]),
        ("retro", ["Retro", "2000", "2000,1,1", "0.5", "0.5", "0", "0", "180"]),
    ]
    for n, (label, values) in enumerate(typed):
        site_name, record = SITES[n % len(SITES)]
        dest = ["F", "S", "P"][n % 3]
        answers = ["N", "K"] + values + ["Y", f"saved{n}.txt", ["", "1950", "1980.25"][n % 3]]
        answers += destination_answers(dest) + [values[2].split(".")[0].rsplit(",", 1)[0] + ",1", "12"]
        if dest == "S":
            answers.append("kk")
        cases.append(case(f"typed-{label.replace(' ', '').replace(',', '')}-{site_name}-{dest}", answers,
                          record, [], "keep" if dest == "P" else None))
    # Typed without saving; the save asked over an existing file (N, then Y);
    # a save to a folder that is not there, then a good name.
    base = ["Encke typed", "", "1990,10,28.54502", "0.3308859", "0.8502196", "186.23352", "334.75006",
            "11.94524"]
    cases.append(case("typed-nosave", ["N", "K"] + base + ["N", "", "F", "r.txt", "1990,10,1", "3"],
                      SITES[0][1]))
    cases.append(case("typed-overwrite", ["N", "K"] + base + ["Y", "encke_1990.txt", "N", "encke_1990.txt", "Y", "",
                                                              "F", "r.txt", "1990,10,1", "3"],
                      SITES[0][1], ["encke_1990.txt"]))
    cases.append(case("typed-badfolder", ["N", "K"] + base + ["Y", "nofolder/e.txt", "good.txt", "", "F",
                                                              "r.txt", "1990,10,1", "3"], SITES[0][1]))
    # A new site: no site file, the guessed zone taken or refused, east and
    # south, a zone outside the named ones, a quote in the name.
    new_sites = [
        ["Hilltop", "W", "73,34,5", "N", "45,30,0", "Y", "Y"],
        ["Hilltop", "w", "73,34,5", "n", "45,30,0", "n", "-5", "n"],
        ["Paris", "E", "2,21,0", "N", "48,51,0", "Y", "1", "Y"],
        ["Sydney", "E", "151,12,36", "S", "33,52,12", "N", "10", "N"],
        ['Joe"s "yard"', "W", "157,51,36", "N", "21,18,36", "Y", "10", "N"],
        ["Newfoundland", "W", "52,42,36", "N", "47,33,36", "N", "-3.5", "Y"],
        ["Mixed", "W", "-10,5,5", "N", "-5,0,0", "y", "-1", "y"],
        ["", "x", "0,0,0", "x", "0,0,0", "Y", "0", "Y"],
        # Whole words, slips refused and typed again, a named zone.
        ["Sydney", " East ", "151,12,36", "south", "91,0,0", "33,52,12", "no", "Australia/Sidney",
         "Australia/Sydney"],
        ["Paris", "EAST", "2,21,60", "2,21,0", "North", "48,51,0", "yes", "Europe/Paris"],
    ]
    for n, site_answers in enumerate(new_sites):
        dest = ["F", "S", "P"][n % 3]
        answers = site_answers + ["F", "hale_bopp.txt", ""] + destination_answers(dest) + ["1997,3,28", "9"]
        if dest == "S":
            answers.append("kk")
        cases.append(case(f"newsite-{n}-{dest}", answers, None, ["hale_bopp.txt"],
                          "keep" if dest == "P" else None))
    # The stored site modified; answers refused and asked again.
    cases.append(case("modify-site", ["Y", "Elsewhere", "E", "13,24,0", "N", "52,31,0", "N", "1", "Y",
                                      "F", "neowise.txt", "", "F", "r.txt", "2020,7,10", "5"],
                      SITES[0][1], ["neowise.txt"]))
    cases.append(case("redo-answers", ["N", "F", "missing.txt", "F", "neowise.txt", "abc", "1950x", "",
                                       "Q", "F", "r.txt", "2020,7", "2020,7,10,1", "2020,7,10", "x", "3"],
                      SITES[1][1], ["neowise.txt"]))
    # A report file that exists (N, then Y), one in a missing folder.
    cases.append(case("report-exists", ["N", "F", "neowise.txt", "", "F", "neowise.txt", "N", "r.txt", "",
                                        "2020,7,10", "3"], SITES[1][1], ["neowise.txt"]))
    cases.append(case("report-overwrite", ["N", "F", "neowise.txt", "", "F", "old.txt", "Y", "2020,7,10", "3"],
                      SITES[1][1], ["neowise.txt", "old.txt"]))
    cases.append(case("report-badfolder", ["N", "F", "neowise.txt", "", "F", "no/r.txt", "S", "2020,7,10", "3",
                                           "k"], SITES[1][1], ["neowise.txt"]))
    # The printer: no spooler on PATH, a spooler that refuses; then the file.
    cases.append(case("printer-missing", ["N", "F", "neowise.txt", "", "P", "F", "r.txt", "2020,7,10", "3"],
                      SITES[1][1], ["neowise.txt"], None))
    cases.append(case("printer-refuses", ["N", "F", "neowise.txt", "", "P", "F", "r.txt", "2020,7,10", "3"],
                      SITES[1][1], ["neowise.txt"], "refuse"))
    # Broken and odd site files.
    entered = ["Here", "W", "73,30,0", "N", "45,30,0", "Y", "Y"]
    for n, (record, readable) in enumerate([(b"", False), (b"73.5,45.5\r\n", False),
                                            (b'1e40,45,1,"Big",1\r\n', False), (b'73.5,45.5,1,Hill,7\r\n', True),
                                            (b'73.5,45.5,1,"Hill"', False), (b"abc\r\n", False),
                                            (b'73.5,45.5,4.5,"Half",1\r\n', True),
                                            (b'-73.5,-45.5,-3,"Minus",0\n', True),
                                            (b'-2.35,48.85,-5,"Paris",0,"Europe/Paris"\r\n', True),
                                            (b'-2.35,48.85,-5,"Paris",0,""\r\n', True),
                                            (b'-2.35,48.85,-5,"Paris",0,"Europe/Nowhere"\r\n', False)]):
        cases.append(case(f"sitefile-{n}", (["N"] if readable else entered) +
                          ["F", "encke_1990.txt", "", "F", "r.txt", "1990,10,1", "3"], record, ["encke_1990.txt"]))
    # Input that ends at every question of a full run.
    full = ["Y", "Here", "W", "73,30,0", "N", "45,30,0", "Y", "Y", "K"] + base + \
           ["Y", "saved.txt", "", "F", "report.txt", "1990,10,1", "3"]
    for cut in range(len(full)):
        cases.append(case(f"ends-after-{cut}", full[:cut], SITES[0][1]))
    # Input that ends at the pager.
    cases.append(case("ends-at-pager", ["N", "F", "encke_1990.txt", "", "S", "1990,10,1", "20"],
                      SITES[0][1], ["encke_1990.txt"]))
    # Broken element files.
    broken = [b"", b"Name\r\n2000\r\n1990\r\n", b'"Quoted, name",2000,1990,10,28.5,0.33,0.85,186,334,11\r\n',
              b"X\r\n2000\r\n1990\r\n10\r\nabc\r\n0.3\r\n0.8\r\n1\r\n2\r\n3\r\n"]
    for n, content in enumerate(broken):
        cases.append(case(f"elementfile-{n}", ["N", "F", "given.txt", "F", "encke_1990.txt", "", "F", "r.txt",
                                               "1990,10,1", "2"], SITES[0][1], ["encke_1990.txt",
                                                                                ("given.txt", content)]))
    return cases


def run_case(program, c, work_root):
    work = tempfile.mkdtemp(dir=work_root)
    try:
        if c["site"] is not None:
            with open(os.path.join(work, "NOCTAVIR.DAT"), "wb") as f:
                f.write(c["site"])
        for item in c["files"]:
            if isinstance(item, tuple):
                name, content = item
                with open(os.path.join(work, name), "wb") as f:
                    f.write(content)
            elif item == "old.txt":
                with open(os.path.join(work, item), "wb") as f:
                    f.write(b"an older report\r\n")
            else:
                shutil.copy(os.path.join(EXAMPLES, item), os.path.join(work, item))
        bindir = tempfile.mkdtemp(dir=work_root)
        printed = os.path.join(bindir, "printed")
        env = {"LC_ALL": "C", "HOME": work, "COMETEPH_PRINTED": printed}
        # No spooler: PATH holds only a folder without lp, and the shell the
        # stand-ins need is named by its full path.
        env["PATH"] = bindir
        if c["printer"]:
            lp = os.path.join(bindir, "lp")
            with open(lp, "w") as f:
                f.write(SPOOLER if c["printer"] == "keep" else REFUSING_SPOOLER)
            os.chmod(lp, stat.S_IRWXU)
        text = "".join(line + "\n" for line in c["answers"])
        proc = subprocess.run([program], input=text.encode(), cwd=work, env=env, stdout=subprocess.PIPE,
                              stderr=subprocess.PIPE, timeout=120)
        result = {"status": str(proc.returncode).encode(), "stdout": proc.stdout, "stderr": proc.stderr}
        for name in sorted(os.listdir(work)):
            path = os.path.join(work, name)
            with open(path, "rb") as f:
                result["file " + name] = f.read()
        if os.path.exists(printed):
            with open(printed, "rb") as f:
                result["printed"] = f.read()
        shutil.rmtree(bindir, ignore_errors=True)
        return result
    finally:
        shutil.rmtree(work, ignore_errors=True)


def digest(result):
    h = hashlib.sha256()
    for key in sorted(result):
        h.update(key.encode() + b"\0" + str(len(result[key])).encode() + b"\0" + result[key])
    return h.hexdigest()


def run_all(program, cases):
    work_root = tempfile.mkdtemp(prefix="cometeph-equiv-")
    try:
        with concurrent.futures.ThreadPoolExecutor(max_workers=4) as pool:
            return list(pool.map(lambda c: run_case(program, c, work_root), cases))
    finally:
        shutil.rmtree(work_root, ignore_errors=True)


def first_difference(a, b):
    for i, (x, y) in enumerate(zip(a, b)):
        if x != y:
            break
    else:
        i = min(len(a), len(b))
    start = max(0, i - 120)
    return f"at byte {i}:\n  got:  {a[start:i + 120]!r}\n  want: {b[start:i + 120]!r}"


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("program")
    group = parser.add_mutually_exclusive_group(required=True)
    group.add_argument("--against")
    group.add_argument("--record")
    group.add_argument("--digests")
    args = parser.parse_args()
    cases = build_cases()
    names = [c["name"] for c in cases]
    if len(set(names)) != len(names):
        sys.exit("two sessions share a name")
    got = run_all(os.path.abspath(args.program), cases)
    if args.record:
        with open(args.record, "w") as f:
            for c, r in zip(cases, got):
                f.write(f"{digest(r)} {c['name']}\n")
        print(f"recorded {len(cases)} runs in {args.record}")
        return
    failures = 0
    if args.against:
        want = run_all(os.path.abspath(args.against), cases)
        for c, r, w in zip(cases, got, want):
            if r == w:
                continue
            failures += 1
            print(f"DIFFERENT: {c['name']}")
            for key in sorted(set(r) | set(w)):
                if r.get(key) != w.get(key):
                    if key not in r or key not in w:
                        print(f"  {key}: only in {'reference' if key in w else 'this build'}")
                    else:
                        print(f"  {key} {first_difference(r[key], w[key])}")
    else:
        with open(args.digests) as f:
            recorded = dict(reversed(line.split()) for line in f if line.strip())
        for c, r in zip(cases, got):
            if recorded.get(c["name"]) != digest(r):
                failures += 1
                print(f"DIFFERENT: {c['name']} (compare with a reference build: --against)")
        missing = set(recorded) - set(names)
        if missing:
            failures += len(missing)
            print("recorded runs no longer made: " + ", ".join(sorted(missing)))
    print(f"{len(cases) - failures} of {len(cases)} runs identical")
    sys.exit(1 if failures else 0)


if __name__ == "__main__":
    main()
