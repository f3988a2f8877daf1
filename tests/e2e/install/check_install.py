#!/usr/bin/env python3
"""`cmake --install` as a user runs it, into a scratch prefix: the program,
its manual page and its bash completion where the system looks for them,
and the README with the pages and the picture it links to, so that the
installed README reads as the checkout's does.

The manual page is held to the program's help: every command `cometeph
--help` lists has its section, every option of every command's help is in
the page, with the hand-written sections beside them, and groff reads the
page without a warning.

The program draws a chart and reaches its fetcher from the installation,
where it finds its modules in lib/cometeph, while it starts without loading
cairo or libcurl."""

import re
import shutil
import subprocess
import sys
import tempfile
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parents[1] / "readme"))
from doc_pages import listed_commands  # noqa: E402

README_LINK = re.compile(r"!?\[[^\]]*\]\(([^)\s#]+)(?:#[^)]*)?\)")
SECTIONS = ("NAME", "SYNOPSIS", "DESCRIPTION", "OPTIONS", "COMMANDS", "EXIT STATUS", "FILES",
            "ENVIRONMENT", "EXAMPLES")


def help_of(program, *words):
    return subprocess.run([str(program), *words, "--help"], capture_output=True, text=True,
                          timeout=60, check=True).stdout


def options_of(help_text):
    """Every long option the help names: --elements, --help ..."""
    return set(re.findall(r"^  (?:-\w,)?(--[a-z][a-z-]*)", help_text, flags=re.M))


def roff_text(page):
    """The page's words as a reader sees them, near enough for a search."""
    return page.replace("\\-", "-").replace("\\fB", "").replace("\\fI", "").replace("\\fR", "")


def module_faults(program, checkout):
    faults = []
    linked = subprocess.run(["ldd", str(program)], capture_output=True, text=True, timeout=60).stdout
    for library in ("libcairo", "libcurl"):
        if library in linked:
            faults.append(f"the installed program loads {library} at every start")
    with tempfile.TemporaryDirectory() as work:
        chart = Path(work) / "chart.svg"
        drawn = subprocess.run([str(program), "chart", "--elements", str(checkout / "examples" / "neowise.txt"),
                                "--from", "2020-07-10", "--days", "3", "--lat", "45.5", "--lon", "-73.57", "--zone", "-4",
                                "--output", str(chart)], capture_output=True, text=True, timeout=120)
        if drawn.returncode != 0 or not chart.is_file():
            faults.append(f"the installed program draws no chart: {drawn.stderr.strip()}")
    # An address the fetcher refuses: a usage error (2) once the module is
    # open, where a missing module stops the command first (1).
    refused = subprocess.run([str(program), "update", "--url", "ftp://example.org/CometEls.txt"],
                             capture_output=True, text=True, timeout=60)
    if refused.returncode != 2 or "only http:// and https://" not in refused.stderr:
        faults.append(f"the installed program cannot use its fetcher: {refused.stderr.strip()}")
    return faults


def main():
    build = Path(sys.argv[1])
    faults = []
    with tempfile.TemporaryDirectory() as prefix:
        run = subprocess.run(["cmake", "--install", str(build), "--prefix", prefix],
                             capture_output=True, text=True, timeout=120)
        if run.returncode != 0:
            print(f"cmake --install ends with status {run.returncode}: {run.stderr.strip()}")
            return 1
        root = Path(prefix)
        program = root / "bin" / "cometeph"
        page_file = root / "share" / "man" / "man1" / "cometeph.1"
        completion = root / "share" / "bash-completion" / "completions" / "cometeph"
        doc = root / "share" / "doc" / "cometeph"
        for path in (program, page_file, completion, doc / "README.md", doc / "docs" / "neowise-2020-07.png"):
            if not path.is_file():
                faults.append(f"{path.relative_to(root)} is not installed")
        if faults:
            print("\n".join(faults))
            return 1

        faults += module_faults(program, Path(__file__).resolve().parents[3])

        readme = (doc / "README.md").read_text(encoding="utf-8")
        for target in README_LINK.findall(readme):
            if not re.match(r"[a-z]+:", target) and not (doc / target).exists():
                faults.append(f"the installed README links to {target}, which is not installed beside it")

        page = page_file.read_text(encoding="utf-8")
        headings = set(re.findall(r'^\.SH "?([A-Z ]+?)"?$', page, flags=re.M))
        for section in SECTIONS:
            if section not in headings:
                faults.append(f"the manual page has no {section} section")
        text = roff_text(page)
        main_help = help_of(program)
        for option in options_of(main_help):
            if option not in text:
                faults.append(f"the manual page does not name {option}")
        commands = listed_commands(main_help)
        if not commands:
            faults.append("cometeph --help lists no commands")
        for command in commands:
            part = text.split(f'.SS "cometeph {command}"', 1)
            if len(part) < 2:
                faults.append(f"the manual page has no section for cometeph {command}")
                continue
            own = part[1].split(".SS ", 1)[0].split(".SH ", 1)[0]
            for option in options_of(help_of(program, command)):
                if not re.search(rf"^(?:-\w,)?{re.escape(option)}\b", own, flags=re.M):
                    faults.append(f"the manual page's cometeph {command} has no entry for {option}")

        groff = shutil.which("groff")
        if groff is None:
            faults.append("groff is not installed: the manual page cannot be checked")
        else:
            lint = subprocess.run([groff, "-man", "-ww", "-z", str(page_file)], capture_output=True, text=True,
                                  timeout=60)
            if lint.returncode != 0 or lint.stderr.strip():
                faults.append(f"groff warns on the manual page: {lint.stderr.strip()}")
    for fault in faults:
        print(fault)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
