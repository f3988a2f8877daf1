#!/usr/bin/env python3
"""Every command line the README shows, run as a reader would type it: in a
folder laid out as the checkout (`examples/`, `docs/`) holding the example
site file and a catalogue of comet lines as `CometEls.txt`, with `FILE`
standing for an element file; `build/cometeph` is the program too.  Each must end with status 0."""

import os
import shlex
import shutil
import subprocess
import sys
import tempfile
from pathlib import Path

ROOT = Path(__file__).resolve().parents[3]


def readme_commands():
    commands, in_code, pending = [], False, ""
    for line in (ROOT / "README.md").read_text(encoding="utf-8").splitlines():
        if line.startswith("```"):
            in_code = not in_code
            continue
        if not in_code:
            continue
        if pending or line.startswith(("cometeph ", "build/cometeph ")):
            pending += line.rstrip("\\").rstrip() + " "
            if not line.endswith("\\"):
                commands.append(pending.strip())
                pending = ""
    return commands


def main():
    program = os.path.abspath(sys.argv[1])
    commands = readme_commands()
    if not commands:
        print("no cometeph command found in the README")
        return 1
    faults = []
    with tempfile.TemporaryDirectory() as folder:
        shutil.copytree(ROOT / "examples", Path(folder) / "examples")
        (Path(folder) / "docs").mkdir()
        shutil.copy(ROOT / "examples" / "NOCTAVIR.DAT", folder)
        shutil.copy(ROOT / "examples" / "neowise.txt", Path(folder) / "FILE")
        shutil.copy(ROOT / "tests" / "elements" / "CometEls-excerpt.txt", Path(folder) / "CometEls.txt")
        for command in commands:
            words = shlex.split(command)
            run = subprocess.run([program] + words[1:], cwd=folder, stdin=subprocess.DEVNULL,
                                 capture_output=True, timeout=120)
            if run.returncode != 0:
                said = run.stderr.decode("utf-8", "replace").strip()
                faults.append(f"{command}\n  ends with status {run.returncode}: {said}")
    for fault in faults:
        print(fault)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
