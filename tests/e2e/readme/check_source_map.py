#!/usr/bin/env python3
"""The map of the source tree in CONTRIBUTING.md against the tree itself: every folder
of src/ has its row, and the row's "includes" column names exactly the other
folders whose headers the folder's files include, so that a reader can trust
the map to say what a change may touch.  The layering the page states is
checked with it: folders include one way (no folder reaches itself round a
loop of includes); no computing folder includes a front end, a sink or the
console; report includes no front end; console and numeric include none of
ours."""

import re
import sys
from pathlib import Path

ROOT = Path(__file__).resolve().parents[3]
SRC = ROOT / "src"
FRONT_ENDS = {"dialogue", "cli"}
# Folder -> the folders it must never include.
FORBIDDEN = {name: FRONT_ENDS | {"console", "report", "site", "elements"}
             for name in ("civil", "orbit", "sky", "daily", "tz")}
FORBIDDEN["report"] = FRONT_ENDS
INCLUDE = re.compile(r'^\s*#\s*include\s+"([a-z_]+)/', re.MULTILINE)


def included_folders(folder):
    found = set()
    for path in folder.rglob("*"):
        if path.suffix in (".cpp", ".hpp", ".inc") and path.is_file():
            found.update(INCLUDE.findall(path.read_text(encoding="utf-8")))
    found.discard(folder.name)
    return found


def map_rows(page):
    """Folder name -> set of folders its row's includes column names."""
    section = page.split("## The source tree", 1)[1].split("\n## ", 1)[0]
    rows = {}
    for line in section.splitlines():
        cells = [c.strip() for c in line.strip().strip("|").split("|")]
        if len(cells) != 3:
            continue
        name = re.fullmatch(r"`([a-z_]+)/`", cells[0])
        if not name:
            continue
        named = set()
        for item in cells[2].split(","):
            word = re.match(r"\s*([a-z_]+)", item)
            if word and word.group(1) != "nothing":
                named.add(word.group(1))
        rows[name.group(1)] = named
    return rows


def loops(graph):
    """Each loop of folders once, as the folders round it (a -> b -> a)."""
    found, seen = [], set()

    def visit(name, path):
        for nxt in sorted(graph.get(name, ())):
            if nxt in path:
                loop = path[path.index(nxt):]
                start = loop.index(min(loop))
                key = tuple(loop[start:] + loop[:start])
                if key not in seen:
                    seen.add(key)
                    found.append(list(key) + [key[0]])
            elif nxt not in done:
                visit(nxt, path + [nxt])
        done.add(name)

    done = set()
    for name in sorted(graph):
        if name not in done:
            visit(name, [name])
    return found


def main():
    rows = map_rows((ROOT / "CONTRIBUTING.md").read_text(encoding="utf-8"))
    faults = []
    graph = {p.name: included_folders(p) for p in SRC.iterdir() if p.is_dir()}
    for loop in loops(graph):
        faults.append("folders include each other round a loop: " + " -> ".join(loop))
    for folder in sorted(p for p in SRC.iterdir() if p.is_dir()):
        if folder.name not in rows:
            faults.append(f"src/{folder.name}/ has no row in the source map of CONTRIBUTING.md")
            continue
        actual, listed = included_folders(folder), rows[folder.name]
        if folder.name in ("console", "numeric") and actual:
            faults.append(f"src/{folder.name}/ includes {', '.join(sorted(actual))}; it includes none of ours")
        if actual & FORBIDDEN.get(folder.name, set()):
            faults.append(f"src/{folder.name}/ includes {', '.join(sorted(actual & FORBIDDEN[folder.name]))}, "
                          "against the layering")
        if actual != listed:
            faults.append(f"src/{folder.name}/ includes {', '.join(sorted(actual)) or 'nothing of ours'}; "
                          f"the map lists {', '.join(sorted(listed)) or 'nothing of ours'}")
    for name in sorted(set(rows) - {p.name for p in SRC.iterdir() if p.is_dir()}):
        faults.append(f"the source map of CONTRIBUTING.md has a row for src/{name}/, which does not exist")
    for fault in faults:
        print(fault)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
