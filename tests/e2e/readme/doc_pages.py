"""What the documentation checks share: the pages a reader is sent to, and
the commands the program's own help lists."""

import re
from pathlib import Path

ROOT = Path(__file__).resolve().parents[3]


def pages():
    """The README, CONTRIBUTING.md and the pages of docs/, bench/ and examples/."""
    found = [ROOT / "README.md", ROOT / "CONTRIBUTING.md", ROOT / "bench" / "README.md",
             ROOT / "examples" / "README.md"]
    found += sorted((ROOT / "docs").glob("*.md"))
    return [page for page in found if page.exists()]


def listed_commands(help_text):
    """The commands of the "Subcommands:" list of `cometeph --help`, in its order."""
    section = help_text.split("\nSubcommands:\n", 1)
    names = []
    for line in section[1].splitlines() if len(section) == 2 else []:
        word = re.match(r"  ([a-z][a-z-]*)\s", line)
        if not word:
            break
        names.append(word.group(1))
    return names
