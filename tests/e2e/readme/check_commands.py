#!/usr/bin/env python3
"""Every command line the documentation shows, run as a reader would type it.

The pages are the README, CONTRIBUTING.md and the pages of docs/, bench/ and
examples/.  A command is a line of a code block that starts with `cometeph `
or `build/cometeph ` (with its continuation lines).  All of them run in one
folder laid out as the checkout (`examples/`, `docs/`) holding the example
site file, a catalogue of comet lines as `CometEls.txt` and `FILE` standing
for an element file, with HOME and the XDG folders pointed inside it, so that
nothing of the user's is read or written.  `cometeph update` fetches from a
server this script starts on 127.0.0.1 (`--url` added), never from the
network.  Each command must end with status 0.

A command of a subcommand the program does not have is not run, nor are the
commands after it in its code block, which build on it; the script then ends
with status 77, which CTest reports as skipped, so that a page showing a
command before it exists cannot pass for a page whose commands all ran."""

import functools
import http.server
import os
import shlex
import shutil
import subprocess
import sys
import tempfile
import threading
from pathlib import Path

from doc_pages import ROOT, listed_commands, pages

SKIPPED = 77


def command_blocks(text):
    """The command lines of each code block, continuation lines joined."""
    blocks, block, in_code, pending = [], [], False, ""
    for line in text.splitlines():
        if line.startswith("```"):
            if in_code and block:
                blocks.append(block)
            block, in_code = [], not in_code
            continue
        if not in_code:
            continue
        if pending or line.startswith(("cometeph ", "build/cometeph ")):
            pending += line.rstrip("\\").rstrip() + " "
            if not line.endswith("\\"):
                block.append(pending.strip())
                pending = ""
    return blocks


class QuietHandler(http.server.SimpleHTTPRequestHandler):
    def log_message(self, *args):
        pass


def catalogue_server(folder):
    handler = functools.partial(QuietHandler, directory=str(folder))
    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler)
    threading.Thread(target=server.serve_forever, daemon=True).start()
    return server


def main():
    program = os.path.abspath(sys.argv[1])
    blocks = [(page, block) for page in pages() for block in command_blocks(page.read_text(encoding="utf-8"))]
    if not blocks:
        print("no cometeph command found in the documentation")
        return 1
    known = set(listed_commands(subprocess.run([program, "--help"], capture_output=True, text=True,
                                               timeout=60).stdout))
    faults, skipped = [], []
    with tempfile.TemporaryDirectory() as folder:
        work = Path(folder) / "work"
        shutil.copytree(ROOT / "examples", work / "examples")
        (work / "docs").mkdir()
        shutil.copy(ROOT / "examples" / "NOCTAVIR.DAT", work)
        shutil.copy(ROOT / "examples" / "neowise.txt", work / "FILE")
        catalogue = ROOT / "tests" / "elements" / "CometEls-excerpt.txt"
        shutil.copy(catalogue, work / "CometEls.txt")
        served = Path(folder) / "served"
        served.mkdir()
        shutil.copy(catalogue, served / "CometEls.txt")
        home = Path(folder) / "home"
        env = dict(os.environ, HOME=str(home), XDG_CONFIG_HOME=str(home / ".config"),
                   XDG_CACHE_HOME=str(home / ".cache"))
        server = catalogue_server(served)
        url = f"http://127.0.0.1:{server.server_address[1]}/CometEls.txt"
        try:
            for page, block in blocks:
                for number, command in enumerate(block):
                    words = shlex.split(command)
                    name = words[1] if len(words) > 1 and not words[1].startswith("-") else None
                    if name is not None and name not in known:
                        skipped.append(f"{page.relative_to(ROOT)}: {command} (no command {name!r} yet)"
                                       + (f", and the {len(block) - number - 1} after it" if number + 1 < len(block) else ""))
                        break
                    if name == "update" and "--url" not in words:
                        words += ["--url", url]
                    run = subprocess.run([program] + words[1:], cwd=work, env=env, stdin=subprocess.DEVNULL,
                                         capture_output=True, timeout=120)
                    if run.returncode != 0:
                        said = run.stderr.decode("utf-8", "replace").strip()
                        faults.append(f"{page.relative_to(ROOT)}: {command}\n  ends with status {run.returncode}: {said}")
        finally:
            server.shutdown()
    for fault in faults:
        print(fault)
    for skip in skipped:
        print("not run:", skip)
    if faults:
        return 1
    return SKIPPED if skipped else 0


if __name__ == "__main__":
    sys.exit(main())
