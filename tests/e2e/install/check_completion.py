#!/usr/bin/env python3
"""The bash completion in bash itself: the file is sourced by a plain bash,
`complete -p cometeph` names its function, and the function, driven through
COMP_WORDS and COMP_CWORD as bash drives it at a Tab, offers what a user
expects at each place of a command line.

The commands, options and values it offers come from the program's help
when it runs, never from a list of its own; a stand-in program with a help
of another command and option proves it."""

import os
import shlex
import stat
import subprocess
import sys
import tempfile
from pathlib import Path

ROOT = Path(__file__).resolve().parents[3]
COMPLETION = ROOT / "tools" / "cometeph.bash"

# A help laid out as the program lays its help out, for a command and an
# option the program does not have.
STAND_IN = """#!/bin/sh
case "$1" in
  --help) printf '%s\\n' 'A stand-in.' 'Usage: x [OPTIONS] SUBCOMMAND' '' 'Options:' \\
            '  -h,--help                   Print this help message and exit' '' \\
            'Subcommands:' '  observe                     Look up' ;;
  observe) printf '%s\\n' 'Look up' 'Usage: x observe [OPTIONS]' '' 'Options:' \\
            '  -h,--help                   Print this help message and exit' \\
            '  --colour red|green|blue     Colour of the ink' \\
            '  --log FILE                  Log file' \\
            '  --mark one|$(>marked)|two   A value list that must stay text' \\
            '  --a-very-long-option-name-indeed NUMBER' \\
            '                              Described on a line of its own' ;;
esac
"""


def complete(program, words, folder):
    """What the completion offers with the cursor at the end of the last word."""
    script = f"""
source {shlex.quote(str(COMPLETION))}
complete -p cometeph
COMP_WORDS=({' '.join(shlex.quote(w) for w in [program, *words])})
COMP_CWORD={len(words)}
COMPREPLY=()
_cometeph
printf '%s\\n' "${{COMPREPLY[@]}}"
"""
    run = subprocess.run(["bash", "--norc", "--noprofile", "-c", script], cwd=folder, capture_output=True,
                         text=True, timeout=60)
    lines = run.stdout.splitlines()
    return run.returncode, lines[0] if lines else "", {line for line in lines[1:] if line}


def main():
    program = os.path.abspath(sys.argv[1])
    faults = []
    with tempfile.TemporaryDirectory() as folder:
        (Path(folder) / "examples").mkdir()
        (Path(folder) / "examples" / "neowise.txt").write_text("")
        (Path(folder) / "CometEls.txt").write_text("")
        stand_in = Path(folder) / "stand-in"
        stand_in.write_text(STAND_IN)
        stand_in.chmod(stand_in.stat().st_mode | stat.S_IXUSR)

        # (words after the program, what must be offered, what must not be)
        cases = [
            ([""], {"report", "chart", "elements", "tonight"}, {"--help"}),
            (["rep"], {"report"}, {"chart"}),
            (["--"], {"--help", "--version"}, set()),
            (["report", "--for"], {"--format"}, set()),
            (["tonight", "--li"], {"--limit-mag"}, set()),
            (["report", "--format", ""], {"text", "csv", "json"}, {"--format"}),
            (["tonight", "--format", "j"], {"json"}, {"csv"}),
            (["report", "--method", ""], {"precise", "classic"}, set()),
            (["chart", "--orbit", "t"], {"two-body"}, {"perturbed"}),
            # --format=c: bash breaks the word at '='.
            (["report", "--format", "=", "c"], {"csv"}, {"text"}),
            (["report", "--format", "="], {"text", "csv", "json"}, set()),
            (["report", "--tz", "Europe/Pa"], {"Europe/Paris"}, set()),
            (["tonight", "--tz", "Australia/Syd"], {"Australia/Sydney"}, set()),
            (["report", "--tz", "posix"], set(), {"posix/Europe/Paris"}),
            (["report", "--tz", "zone"], set(), {"zone.tab", "zone1970.tab"}),
            (["report", "--elements", "exa"], {"examples"}, set()),
            (["chart", "--elements", "examples/n"], {"examples/neowise.txt"}, set()),
            (["elements", "Comet"], {"CometEls.txt"}, set()),
            # A number: neither files nor options.
            (["report", "--days", ""], set(), {"CometEls.txt", "--days"}),
            (["report", "--days", "3", "--fr"], {"--from"}, set()),
        ]
        for words, offered, not_offered in cases:
            status, registered, got = complete(program, words, folder)
            where = "cometeph " + " ".join(words) + "<Tab>"
            if status != 0 or "-F _cometeph" not in registered:
                faults.append(f"{where}: the completion is not registered ({registered!r}, status {status})")
                continue
            if not offered <= got:
                faults.append(f"{where} offers {sorted(got)}, not {sorted(offered - got)}")
            if got & not_offered:
                faults.append(f"{where} offers {sorted(got & not_offered)}")

        for words, offered in [
            ([""], {"observe"}),
            (["observe", "--"], {"--help", "--colour", "--log", "--mark", "--a-very-long-option-name-indeed"}),
            (["observe", "--colour", ""], {"red", "green", "blue"}),
            (["observe", "--log", "Comet"], {"CometEls.txt"}),
            (["observe", "--mark", ""], {"one", "$(>marked)", "two"}),
        ]:
            _, _, got = complete(str(stand_in), words, folder)
            if got != offered:
                faults.append(f"stand-in {' '.join(words)}<Tab> offers {sorted(got)}, not {sorted(offered)}")
        _, _, got = complete(str(stand_in), ["observe", "--a-very-long-option-name-indeed", ""], folder)
        if got:
            faults.append(f"a number after an option described on its own line offers {sorted(got)}")
        if (Path(folder) / "marked").exists():
            faults.append("a word of the help was run as a command")
    for fault in faults:
        print(fault)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
