#!/usr/bin/env python3
"""The documentation as a reader follows it: the README stays a short front
door (250 lines at most), and every relative link of the README,
CONTRIBUTING.md and the pages of docs/, bench/ and examples/ leads to a file
of the checkout and, where it names a section (`guide.md#charts`), to a
heading of that page, as the repository's web view makes its anchors."""

import re
import sys

from doc_pages import ROOT, pages

README_MOST_LINES = 250
LINK = re.compile(r"!?\[[^\]]*\]\(([^)\s]+)\)")


def anchor(heading):
    """The anchor of a heading: lower case, punctuation dropped, blanks to hyphens."""
    text = re.sub(r"[^\w\- ]", "", heading.strip().lower())
    return text.replace(" ", "-")


def anchors(page):
    text = re.sub(r"^```.*?^```$", "", page.read_text(encoding="utf-8"), flags=re.S | re.M)
    return {anchor(m.group(1)) for m in re.finditer(r"^#+ (.*)$", text, flags=re.M)}


def main():
    faults = []
    lines = len((ROOT / "README.md").read_text(encoding="utf-8").splitlines())
    if lines > README_MOST_LINES:
        faults.append(f"README.md has {lines} lines; it promises at most {README_MOST_LINES}")
    for page in pages():
        text = re.sub(r"^```.*?^```$", "", page.read_text(encoding="utf-8"), flags=re.S | re.M)
        for target in LINK.findall(text):
            if re.match(r"[a-z]+:", target):
                continue
            path, _, section = target.partition("#")
            file = (page.parent / path).resolve() if path else page
            where = f"{page.relative_to(ROOT)}: link {target}"
            if not file.exists():
                faults.append(f"{where} leads to no file")
            elif section and (file.suffix != ".md" or section not in anchors(file)):
                faults.append(f"{where} names no heading of {file.relative_to(ROOT)}")
    for fault in faults:
        print(fault)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
