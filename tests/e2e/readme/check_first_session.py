#!/usr/bin/env python3
"""The README's first session as a reader meets it: the answers of its
transcript, typed into the program in an empty folder, give that transcript
line for line and the report file the guide (docs/guide.md) shows under
"Reading the report" byte for byte (line ends aside).  The installed example path of the
transcript stands for the checkout's examples/."""

import os
import re
import subprocess
import sys
import tempfile
from pathlib import Path

ROOT = Path(__file__).resolve().parents[3]
INSTALLED_EXAMPLES = "/home/ann/.local/share/doc/cometeph/examples"


def code_blocks(text):
    return re.findall(r"^```\n(.*?)^```$", text, flags=re.S | re.M)


def answers_of(transcript):
    answers = []
    for line in transcript.splitlines():
        # An empty answer leaves the question mark at the end of the line.
        parts = (line.rstrip() + " ").split("? ") if line.rstrip().endswith("?") else line.split("? ")
        if len(parts) < 2:
            continue
        # A same-line question: its answer, six blanks, then the next prompt.
        for middle in parts[1:-1]:
            answers.append(middle.split("      ")[0])
        answers.append(parts[-1])
    return answers


def main():
    program = os.path.abspath(sys.argv[1])
    readme = (ROOT / "README.md").read_text(encoding="utf-8")
    session = next(b for b in code_blocks(readme) if b.startswith("   COMETEPH") and "Location? " in b)
    guide = (ROOT / "docs" / "guide.md").read_text(encoding="utf-8")
    report_block = guide.split("The file `hale-bopp.txt` of the README's first session holds:", 1)[1]
    report = code_blocks(report_block)[0]
    examples = str(ROOT / "examples")
    answers = [a.replace(INSTALLED_EXAMPLES, examples) for a in answers_of(session)]
    faults = []
    with tempfile.TemporaryDirectory() as folder:
        run = subprocess.run([program], cwd=folder, input=("\n".join(answers) + "\n").encode(),
                             capture_output=True, timeout=60)
        if run.returncode != 0:
            faults.append(f"the session ends with status {run.returncode}: {run.stderr.decode()}")
        screen = run.stdout.decode("utf-8", "replace").replace(examples, INSTALLED_EXAMPLES)
        shown = [line.rstrip() for line in session.splitlines()]
        printed = [line.rstrip() for line in screen.splitlines()][:len(shown)]
        for number, (want, got) in enumerate(zip(shown, printed), 1):
            if want != got:
                faults.append(f"transcript line {number}: the README shows {want!r}, the program prints {got!r}")
        if len(printed) < len(shown):
            faults.append(f"the program prints {len(printed)} of the transcript's {len(shown)} lines")
        written = Path(folder) / "hale-bopp.txt"
        if not written.exists():
            faults.append("the session writes no hale-bopp.txt")
        else:
            got = written.read_bytes().decode().replace("\r\n", "\n").rstrip("\n")
            if got != report.rstrip("\n"):
                faults.append("hale-bopp.txt differs from the report docs/guide.md shows")
    for fault in faults:
        print(fault)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
