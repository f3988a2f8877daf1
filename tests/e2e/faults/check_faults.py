#!/usr/bin/env python3
"""Runs the program as a user would and breaks what it depends on: a report,
site or element file that cannot be completely written, input that ends at
any question, links planted or swapped in at the names it writes, two runs
at once, signals at every stage, closed or full standard streams, and a
print spooler that refuses, stalls, floods or dies.  A write that fails must end the run with one clear line
naming the failure and exit status 1; a failed or broken-off run must leave
every stored file as it was.

    check_faults.py PROGRAM [CHECK ...]
"""

import atexit
import os
import threading
import time
import resource
import shutil
import signal
import subprocess
import sys
import tempfile

OLD_SITE = b'73.5,45.5,1,"Hilltop",1\r\n'

# A whole run that touches every stored file: the site is changed, the
# elements typed and saved, the report written to a file.
FULL_RUN = [
    "Y",                                   # modify the stored site
    "Hilltop", "W", "71,5,0", "N", "42,20,0", "Y", "Y",
    "K", "Encke", "", "1990,10,28.54502", "0.3308859", "0.8502196",
    "186.23352", "334.75006", "11.94524",
    "Y", "saved.txt",                      # save the typed elements
    "", "F", "report.txt", "1990,10,1", "3",
]

failures = []


HERE = os.path.dirname(os.path.abspath(__file__))
ENCKE = os.path.join(HERE, "encke.txt")
# The stored site kept, elements from a file, a report of one day to the
# screen; the prefix up to the destination is shared by the file reports.
TO_DESTINATION = ["N", "F", ENCKE, ""]
SCREEN_REPORT = TO_DESTINATION + ["S", "1990,10,1", "1"]
NEW_SITE = ["Valley", "E", "2,21,0", "N", "48,51,0", "N", "1", "N"]


class Running:
    """A run whose answers are given bit by bit, its screen read meanwhile."""

    def __init__(self, program, work, lines=(), preexec_fn=None, stdout=subprocess.PIPE, env=None,
                 read_screen=True):
        self.proc = subprocess.Popen([program], cwd=work, stdin=subprocess.PIPE, stdout=stdout,
                                     stderr=subprocess.PIPE, preexec_fn=preexec_fn, env=env)
        self.out = b""
        self.err = b""
        self.readers = []
        if self.proc.stdout is not None and read_screen:
            self.readers.append(self._collect(self.proc.stdout, "out"))
        self.readers.append(self._collect(self.proc.stderr, "err"))
        self.send(lines)

    def _collect(self, stream, field):
        def read():
            while True:
                data = os.read(stream.fileno(), 65536)
                if not data:
                    return
                setattr(self, field, getattr(self, field) + data)
        t = threading.Thread(target=read, daemon=True)
        t.start()
        return t

    def send(self, lines):
        try:
            self.proc.stdin.write("".join(l + "\n" for l in lines).encode())
            self.proc.stdin.flush()
        except BrokenPipeError:
            pass

    def wait_for(self, text, timeout=20):
        end = time.time() + timeout
        while time.time() < end:
            if text.encode() in self.out or self.proc.poll() is not None:
                return text.encode() in self.out
            time.sleep(0.01)
        return False

    def finish(self, lines=(), timeout=60):
        self.send(lines)
        try:
            self.proc.stdin.close()
        except BrokenPipeError:
            pass
        try:
            self.proc.wait(timeout=timeout)
        except subprocess.TimeoutExpired:
            self.proc.kill()
            self.proc.wait()
            return None
        for t in self.readers:
            t.join(5)
        return self.proc.returncode


def snapshot(work):
    files = {}
    for name in sorted(os.listdir(work)):
        path = os.path.join(work, name)
        if os.path.isfile(path) and not os.path.islink(path):
            with open(path, "rb") as f:
                files[name] = f.read()
        else:
            files[name] = os.readlink(path) if os.path.islink(path) else "<dir>"
    return files


def child_limits(file_size_limit, ignore_size_signal, close_fds):
    """What the child does before the program starts: a file-size limit and
    descriptors closed."""
    def limit():
        if file_size_limit is not None:
            # Writes past the limit fail with EFBIG instead of killing the
            # run, unless the run is left to deal with the signal itself.
            if ignore_size_signal:
                signal.signal(signal.SIGXFSZ, signal.SIG_IGN)
            resource.setrlimit(resource.RLIMIT_FSIZE, (file_size_limit, file_size_limit))
        for fd in close_fds:
            os.close(fd)
    return limit


def run(program, work, lines, file_size_limit=None, close_input=True, ignore_size_signal=True,
        stdout=subprocess.PIPE, close_fds=(), env=None):
    limit = child_limits(file_size_limit, ignore_size_signal, close_fds)
    text = "".join(l + "\n" for l in lines)
    return subprocess.run([program], input=text.encode(), cwd=work, stdout=stdout,
                          stderr=subprocess.PIPE, timeout=120, preexec_fn=limit, env=env)


# Every scratch folder of this run, removed when the checks end.
work_dirs = []
atexit.register(lambda: [shutil.rmtree(d, ignore_errors=True) for d in work_dirs])


def scratch_dir():
    work = tempfile.mkdtemp(prefix="cometeph-faults-")
    work_dirs.append(work)
    return work


def fresh_dir():
    work = scratch_dir()
    with open(os.path.join(work, "NOCTAVIR.DAT"), "wb") as f:
        f.write(OLD_SITE)
    return work


def last_line(done):
    text = (done.stdout + done.stderr).decode(errors="replace").replace("\r", "")
    lines = [l for l in text.split("\n") if l.strip()]
    return lines[-1] if lines else ""


def expect_write_failure(what, done, name_in_message):
    message = (done.stdout + done.stderr).decode(errors="replace")
    if done.returncode != 1:
        failures.append("%s: exit status %d, expected 1" % (what, done.returncode))
    if "End of program." in message:
        failures.append("%s: the run looks successful (End of program.)" % what)
    if name_in_message not in last_line(done):
        failures.append("%s: last line %r does not name %s" % (what, last_line(done), name_in_message))


def report_to_dev_full(program):
    # /dev/full exists, so the program asks to overwrite it.
    work = fresh_dir()
    lines = ["N", "F", os.path.join(os.path.dirname(os.path.abspath(__file__)), "encke.txt"),
             "", "F", "/dev/full", "Y", "1990,10,1", "30"]
    done = run(program, work, lines)
    expect_write_failure("report to /dev/full", done, "/dev/full")
    if snapshot(work) != {"NOCTAVIR.DAT": OLD_SITE}:
        failures.append("report to /dev/full: files changed: %s" % sorted(snapshot(work)))


def elements_to_dev_full(program):
    # The typed elements cannot be saved: the run ends with one line naming
    # the file and status 1, and never goes on as if they were saved.  The
    # answers go on as they would after a good save.
    work = fresh_dir()
    lines = ["N"] + FULL_RUN[8:17] + ["Y", "/dev/full", "Y"] + FULL_RUN[19:]
    done = run(program, work, lines)
    expect_write_failure("element file to /dev/full", done, "/dev/full")
    output = (done.stdout + done.stderr).decode(errors="replace")
    if "Equinox of output coordinates" in output:
        failures.append("element file to /dev/full: the run went on as if the elements were saved")
    if snapshot(work) != {"NOCTAVIR.DAT": OLD_SITE}:
        failures.append("element file to /dev/full: files changed: %s" % sorted(snapshot(work)))


def site_write_fails(program):
    # The site record is 27 bytes; allow 10: the disk fills in mid-record.
    work = fresh_dir()
    done = run(program, work, FULL_RUN, file_size_limit=10)
    expect_write_failure("site file on a full disk", done, "NOCTAVIR.DAT")
    after = snapshot(work)
    if after.get("NOCTAVIR.DAT") != OLD_SITE:
        failures.append("site file on a full disk: the old site file was not kept: %r" % after.get("NOCTAVIR.DAT"))
    if set(after) - {"NOCTAVIR.DAT"}:
        failures.append("site file on a full disk: other files left: %s" % sorted(set(after) - {"NOCTAVIR.DAT"}))


def site_file_is_dev_full(program):
    # A site "file" that reads as endless zero bytes: no site is read from
    # it, the entry dialogue runs, and the new site replaces the link.
    work = scratch_dir()
    os.symlink("/dev/full", os.path.join(work, "NOCTAVIR.DAT"))
    done = run(program, work, FULL_RUN[1:])
    path = os.path.join(work, "NOCTAVIR.DAT")
    if done.returncode != 0 or os.path.islink(path) or not open(path, "rb").read().endswith(b'"Hilltop",1\r\n'):
        failures.append("site file linked to /dev/full: exit %d, site file %s" % (
            done.returncode, "still a link" if os.path.islink(path) else repr(open(path, "rb").read())))


def end_of_input_everywhere(program):
    # The whole run first, so that every question below is one that is asked.
    work = fresh_dir()
    done = run(program, work, FULL_RUN)
    if done.returncode != 0 or sorted(os.listdir(work)) != ["NOCTAVIR.DAT", "report.txt", "saved.txt"]:
        failures.append("full run: exit %d, files %s" % (done.returncode, sorted(os.listdir(work))))
        return
    completed = snapshot(work)
    del completed["report.txt"]
    for k in range(len(FULL_RUN)):
        work = fresh_dir()
        before = snapshot(work)
        done = run(program, work, FULL_RUN[:k])
        where = "end of input after %d answers (before %r)" % (k, FULL_RUN[k])
        if done.returncode != 1:
            failures.append("%s: exit status %d" % (where, done.returncode))
        # A file is as it was before the run, or as a step that finished
        # before the input ended wrote it: never empty, half written or new
        # for a step that did not finish.  No report exists.
        after = snapshot(work)
        for name in set(before) | set(after):
            if after.get(name) not in (before.get(name), completed.get(name)):
                failures.append("%s: %s is %r" % (where, name, after.get(name)))


def leftovers(work, allowed):
    return sorted(set(os.listdir(work)) - set(allowed))


def planted_link_at_the_temporary_name(program):
    # Links planted at every name the site write could use for its new
    # record: the file outside the folder stays untouched and the site file
    # becomes a file of its own.
    top = scratch_dir()
    work = os.path.join(top, "run")
    os.mkdir(work)
    victim = os.path.join(top, "victim")
    with open(victim, "wb") as f:
        f.write(b"precious\n")
    for name in ("NOCTAVIR.DAT.new", "NOCTAVIR.DAT.tmp", ".NOCTAVIR.DAT.new"):
        os.symlink("../victim", os.path.join(work, name))
    done = run(program, work, NEW_SITE + SCREEN_REPORT[1:])
    site = os.path.join(work, "NOCTAVIR.DAT")
    if open(victim, "rb").read() != b"precious\n":
        failures.append("planted link: the file it points to was overwritten")
    if done.returncode != 0 or os.path.islink(site) or not os.path.isfile(site) \
            or b'"Valley"' not in open(site, "rb").read():
        failures.append("planted link: exit %d, site file %s" % (
            done.returncode, "a link" if os.path.islink(site) else "missing or wrong"))


def two_runs_rewrite_the_site(program):
    # B begins its change first, A changes the site and finishes, then B
    # finishes: both succeed and the site file is B's whole record.
    work = fresh_dir()
    b = Running(program, work, ["Y"])
    if not b.wait_for("Location? "):
        failures.append("two runs: B never reached the site entry")
    a = run(program, work, ["Y"] + NEW_SITE + SCREEN_REPORT[1:])
    b_status = b.finish(["Hilltop", "W", "71,5,0", "N", "42,20,0", "Y", "Y"] + SCREEN_REPORT[1:])
    site = open(os.path.join(work, "NOCTAVIR.DAT"), "rb").read()
    if a.returncode != 0 or b_status != 0:
        failures.append("two runs: exit statuses %s and %s: %r" % (a.returncode, b_status, last_line_of(b)))
    if site != b'71.08334,42.33333,1,"Hilltop",1\r\n':
        failures.append("two runs: site file is %r" % site)
    if leftovers(work, ["NOCTAVIR.DAT"]):
        failures.append("two runs: files left: %s" % leftovers(work, ["NOCTAVIR.DAT"]))


def last_line_of(running):
    text = (running.out + running.err).decode(errors="replace").replace("\r", "")
    lines = [l for l in text.split("\n") if l.strip()]
    return lines[-1] if lines else ""


def link_swapped_in_while_asking_to_overwrite(program):
    top = scratch_dir()
    work = os.path.join(top, "run")
    os.mkdir(work)
    with open(os.path.join(work, "NOCTAVIR.DAT"), "wb") as f:
        f.write(OLD_SITE)
    victim = os.path.join(top, "victim")
    with open(victim, "wb") as f:
        f.write(b"precious\n")
    out = os.path.join(work, "out.txt")
    with open(out, "wb") as f:
        f.write(b"old report\n")
    r = Running(program, work, TO_DESTINATION + ["F", "out.txt"])
    if not r.wait_for("Overwrite (Y/N)? "):
        failures.append("link swapped in: no overwrite question")
    os.remove(out)
    os.symlink("../victim", out)
    status = r.finish(["Y", "1990,10,1", "2"])
    if open(victim, "rb").read() != b"precious\n":
        failures.append("link swapped in: the file the link points to was overwritten")
    if status != 0 or os.path.islink(out) or b"1990" not in open(out, "rb").read():
        failures.append("link swapped in: exit %s, out.txt %s" % (status, "still a link" if os.path.islink(out) else "wrong"))


def names_that_cannot_be_read_still_exist(program):
    # A link that leads nowhere exists as a name too; so does a write-only
    # file (only for a user other than root, who reads any file).
    cases = [("dangling link", lambda p: os.symlink("nowhere", p))]
    if os.geteuid() != 0:
        cases.append(("write-only file", lambda p: (open(p, "wb").write(b"old\n"), os.chmod(p, 0o200))))
    for what, make in cases:
        work = fresh_dir()
        make(os.path.join(work, "out.txt"))
        done = run(program, work, TO_DESTINATION + ["F", "out.txt", "N", "other.txt", "1990,10,1", "1"])
        text = done.stdout.decode(errors="replace")
        if "File already exists" not in text:
            failures.append("%s: no overwrite question" % what)
        if os.path.exists(os.path.join(work, "nowhere")):
            failures.append("%s: written through the link" % what)


def clean_up_removes_only_its_own_file(program):
    # A long report to out.txt; meanwhile another file of that name appears
    # (another run finished it); the interrupt must not remove it.
    work = fresh_dir()
    r = Running(program, work, TO_DESTINATION + ["F", "out.txt", "1990,10,1", "1000000"])
    if not r.wait_for("Writing to file"):
        failures.append("clean-up: the report never started")
    # The report is under way once its temporary file is there.
    wait_until(lambda: any(n.startswith(".out.txt.new-") for n in os.listdir(work)))
    out = os.path.join(work, "out.txt")
    if os.path.exists(out):
        os.rename(out, os.path.join(work, "kept"))
    with open(out, "wb") as f:
        f.write(b"other\n")
    r.proc.send_signal(signal.SIGINT)
    r.finish()
    if not os.path.exists(out) or open(out, "rb").read() != b"other\n":
        failures.append("clean-up: the other out.txt was removed or changed")
    if leftovers(work, ["NOCTAVIR.DAT", "out.txt"]):
        failures.append("clean-up: files left: %s" % leftovers(work, ["NOCTAVIR.DAT", "out.txt"]))
    # The same with a second run that writes out.txt whole meanwhile.  Its
    # "Y" answers an overwrite question if one comes, else it is refused as
    # a first day and the date follows.
    work = fresh_dir()
    a = Running(program, work, TO_DESTINATION + ["F", "out.txt", "1990,10,1", "1000000"])
    a.wait_for("Writing to file")
    b = run(program, work, TO_DESTINATION + ["F", "out.txt", "Y", "1990,10,1", "5"])
    out = os.path.join(work, "out.txt")
    finished = open(out, "rb").read() if b.returncode == 0 else None
    a.proc.send_signal(signal.SIGINT)
    a.finish()
    if finished is None or not os.path.exists(out) or open(out, "rb").read() != finished:
        failures.append("clean-up: the second run's finished report was removed or changed")


def report_replaced_and_broken_off(program):
    # "Overwrite? Y", then the run is broken off: by an interrupt at several
    # moments, by a disk that fills, by the end of input.  The old report
    # stays byte for byte and no partial file is left.
    old = b"old report\r\n" * 100
    ways = [("interrupt after %.2f s" % t, t, None) for t in (0.0, 0.05, 0.3)]
    ways += [("file size limit", None, 50000), ("end of input", None, None)]
    for what, delay, limit in ways:
        work = fresh_dir()
        out = os.path.join(work, "out.txt")
        with open(out, "wb") as f:
            f.write(old)
        answers = TO_DESTINATION + ["F", "out.txt", "Y", "1990,10,1"]
        if delay is not None:
            r = Running(program, work, answers + ["1000000"])
            r.wait_for("Writing to file")
            time.sleep(delay)
            r.proc.send_signal(signal.SIGINT)
            status = r.finish()
        elif limit is not None:
            status = run(program, work, answers + ["1000"], file_size_limit=limit).returncode
        else:
            status = run(program, work, answers).returncode
        if status == 0:
            failures.append("report broken off (%s): exit status 0" % what)
        if open(out, "rb").read() != old:
            failures.append("report broken off (%s): the old report was changed" % what)
        if leftovers(work, ["NOCTAVIR.DAT", "out.txt"]):
            failures.append("report broken off (%s): files left: %s" % (what, leftovers(work, ["NOCTAVIR.DAT", "out.txt"])))


def directory_named_like_the_site_file(program):
    work = scratch_dir()
    os.mkdir(os.path.join(work, "NOCTAVIR.DAT"))
    done = run(program, work, NEW_SITE + SCREEN_REPORT[1:])
    text = done.stdout.decode(errors="replace")
    if done.returncode != 1 or "Location?" in text or "NOCTAVIR.DAT" not in last_line(done):
        failures.append("directory NOCTAVIR.DAT: exit %d, last line %r, site questions %s" % (
            done.returncode, last_line(done), "asked" if "Location?" in text else "not asked"))


def closed_standard_streams(program):
    # Started with standard output (and error) closed: no file the run
    # opens may take their place.
    for closed in ((1,), (1, 2)):
        work = fresh_dir()
        done = run(program, work, ["Y"] + NEW_SITE + SCREEN_REPORT[1:], stdout=None, close_fds=closed)
        site = open(os.path.join(work, "NOCTAVIR.DAT"), "rb").read()
        if done.returncode != 0 or site != b'-2.35,48.85,-5,"Valley",0\r\n':
            failures.append("descriptors %s closed: exit %d, site file %r" % (closed, done.returncode, site[:60]))
        if leftovers(work, ["NOCTAVIR.DAT"]):
            failures.append("descriptors %s closed: files left: %s" % (closed, leftovers(work, ["NOCTAVIR.DAT"])))


def screen_that_cannot_be_written(program):
    # A full device, a full disk (a size limit on the file standard output
    # goes to): one line on standard error, status 1.
    work = fresh_dir()
    with open("/dev/full", "wb") as full:
        done = run(program, work, SCREEN_REPORT, stdout=full)
    err = done.stderr.decode(errors="replace").strip()
    if done.returncode != 1 or len(err.split("\n")) != 1 or "screen" not in err:
        failures.append("screen to /dev/full: exit %d, standard error %r" % (done.returncode, err))
    work = fresh_dir()
    with open(os.path.join(scratch_dir(), "screen.txt"), "wb") as screen:
        done = run(program, work, SCREEN_REPORT[:-1] + ["300"] + ["x"] * 60, stdout=screen,
                   file_size_limit=12288)
    err = done.stderr.decode(errors="replace").strip()
    if done.returncode != 1 or "screen" not in err:
        failures.append("screen to a full disk: exit %d, standard error %r" % (done.returncode, err))
    # A reader that stops reading (head): quiet, status 1.  The screen of
    # 2000 days is several times what a pipe holds, so the run is still
    # writing when the reader goes, however fast it is.
    work = fresh_dir()
    r = Running(program, work, SCREEN_REPORT[:-1] + ["2000"] + ["x"] * 400, read_screen=False)
    r.proc.stdout.read(1000)
    r.proc.stdout.close()
    status = r.finish()
    if status != 1 or r.err.strip():
        failures.append("screen reader gone: exit %s, standard error %r" % (status, r.err))


def size_limit_without_ignoring_the_signal(program):
    # ulimit -f 48 in a shell: the signal is not ignored by whoever starts us.
    for what, answers in (("report", TO_DESTINATION + ["F", "out.txt", "1990,10,1", "1000"]),
                          ("site", ["Y"] + NEW_SITE + SCREEN_REPORT[1:])):
        work = fresh_dir()
        limit = 49152 if what == "report" else 10
        done = run(program, work, answers, file_size_limit=limit, ignore_size_signal=False)
        if done.returncode != 1 or not last_line(done).startswith("Cannot"):
            failures.append("size limit (%s): exit %d, last line %r" % (what, done.returncode, last_line(done)))
        if snapshot(work) != {"NOCTAVIR.DAT": OLD_SITE}:
            failures.append("size limit (%s): files now %s" % (what, sorted(snapshot(work))))


ENDING_SIGNALS = [signal.SIGINT, signal.SIGTERM, signal.SIGHUP, signal.SIGQUIT, signal.SIGUSR1,
                  signal.SIGUSR2, signal.SIGALRM, signal.SIGVTALRM, signal.SIGPROF]


def every_ending_signal_at_every_stage(program):
    # A signal while the site is being changed, while an element file is
    # asked for after typed elements, and while a report replaces an old
    # one: every stored file as it was, nothing left behind.
    old_report = b"old report\r\n"
    stages = [
        ("site entry", ["Y"], "Location? "),
        ("element save", ["N", "K", "Encke", "", "1990,10,28.54502", "0.3308859", "0.8502196",
                          "186.23352", "334.75006", "11.94524", "Y"], "File name? "),
        ("report", TO_DESTINATION + ["F", "out.txt", "Y", "1990,10,1", "1000000"], "Writing to file"),
    ]
    for sig in ENDING_SIGNALS:
        for stage, answers, mark in stages:
            work = fresh_dir()
            with open(os.path.join(work, "out.txt"), "wb") as f:
                f.write(old_report)
            before = snapshot(work)
            # No core file of SIGQUIT in the folder.
            r = Running(program, work, answers,
                        preexec_fn=lambda: resource.setrlimit(resource.RLIMIT_CORE, (0, 0)))
            reached = r.wait_for(mark)
            time.sleep(0.05)
            r.proc.send_signal(sig)
            status = r.finish(timeout=20)
            where = "%s during the %s" % (signal.Signals(sig).name, stage)
            if not reached:
                failures.append("%s: the stage was never reached" % where)
            if status is None or status == 0:
                failures.append("%s: exit status %s" % (where, status))
            if snapshot(work) != before:
                failures.append("%s: files now %s" % (where, sorted(snapshot(work))))


def signal_at_the_pager_restores_the_terminal(program):
    # At "Press any key" the terminal is in single-key mode; a signal there
    # must hand it back in its line mode.
    import pty
    import termios
    work = fresh_dir()
    master, slave = pty.openpty()
    proc = subprocess.Popen([program], cwd=work, stdin=slave, stdout=slave, stderr=slave,
                            start_new_session=True)
    seen = b""
    answers = SCREEN_REPORT[:-1] + ["30"]
    end = time.time() + 20
    while time.time() < end and b"Press any key" not in seen:
        import select
        ready, _, _ = select.select([master], [], [], 0.1)
        if ready:
            seen += os.read(master, 65536)
            if answers and seen.rstrip().endswith(b"?"):
                os.write(master, (answers.pop(0) + "\n").encode())
    time.sleep(0.1)
    raw = not (termios.tcgetattr(slave)[3] & termios.ICANON)
    proc.send_signal(signal.SIGUSR1)
    try:
        proc.wait(timeout=10)
    except subprocess.TimeoutExpired:
        proc.kill()
        proc.wait()
    lflag = termios.tcgetattr(slave)[3]
    os.close(master)
    os.close(slave)
    if not raw:
        failures.append("pager: the terminal was not in single-key mode (cannot test)")
    if not (lflag & termios.ICANON and lflag & termios.ECHO):
        failures.append("pager: SIGUSR1 left the terminal in single-key mode")


def wait_until(condition, timeout=10):
    # Waits for an event the run makes (a file appears, a process ends),
    # looking often; false when it did not come in time.
    end = time.time() + timeout
    while time.time() < end:
        if condition():
            return True
        time.sleep(0.005)
    return condition()


def fake_spooler(folder, script):
    path = os.path.join(folder, "lp")
    with open(path, "w") as f:
        f.write("#!/bin/sh\n" + script + "\n")
    os.chmod(path, 0o755)
    return dict(os.environ, PATH=folder + ":" + os.environ.get("PATH", ""))


def spooler_that_refuses_floods_or_dies(program):
    bin_dir = scratch_dir()
    # Refuses at once with a reason of its own: shown, and the question again.
    env = fake_spooler(bin_dir, 'echo "lp: The printer or class does not exist." >&2; exit 1')
    work = fresh_dir()
    done = run(program, work, TO_DESTINATION + ["P", "S", "1990,10,1", "1"], env=env)
    text = (done.stdout + done.stderr).decode(errors="replace")
    if done.returncode != 0 or "The printer or class does not exist." not in text:
        failures.append("spooler refuses: exit %d, its reason %s" % (
            done.returncode, "shown" if "class does not exist" in text else "not shown"))
    # Talks without end on its standard error while it prints: no stall.
    bin_dir = scratch_dir()
    env = fake_spooler(bin_dir, "cat >/dev/null; head -c 5000000 /dev/zero | tr '\\\\0' x >&2")
    done = run(program, fresh_dir(), TO_DESTINATION + ["P", "1990,10,1", "40"], env=env)
    if done.returncode != 0:
        failures.append("spooler floods: exit %d, %r" % (done.returncode, last_line(done)))
    # Takes the whole job, ends, and leaves a child of its own talking on
    # its standard error without end: the run still ends.
    bin_dir = scratch_dir()
    env = fake_spooler(bin_dir, 'cat >/dev/null; (yes chatter >&2) & echo $! > "$(dirname "$0")/pid"; exit 0')
    r = Running(program, fresh_dir(), TO_DESTINATION + ["P", "1990,10,1", "3"], env=env)
    status = r.finish(timeout=20)
    if status != 0:
        failures.append("spooler's child floods: exit %s, %r" % (status, last_line_of(r)))
    try:
        os.kill(int(open(os.path.join(bin_dir, "pid")).read()), signal.SIGKILL)
    except (OSError, ValueError):
        pass
    # Dies after taking part of the report: named, status 1.
    bin_dir = scratch_dir()
    env = fake_spooler(bin_dir, "head -c 1000 >/dev/null; echo 'lp: out of paper' >&2; exit 3")
    done = run(program, fresh_dir(), TO_DESTINATION + ["P", "1990,10,1", "400"], env=env)
    lines = [l for l in (done.stdout + done.stderr).decode(errors="replace").split("\n") if l.strip()]
    if done.returncode != 1 or "printer" not in lines[-2] or "out of paper" not in lines[-1]:
        failures.append("spooler dies: exit %d, last lines %r" % (done.returncode, lines[-2:]))


def signal_while_printing(program):
    # The print job is cancelled: the spooler never sees the end of the
    # report, so it never prints half of one.
    bin_dir = scratch_dir()
    # The spooler says when it ended, whichever way it ends.
    env = fake_spooler(bin_dir, 'd="$(dirname "$0")"; trap \'echo > "$d/ended"; exit 1\' TERM; '
                                'trap \'echo > "$d/ended"\' EXIT; cat > "$d/job"; echo printed > "$d/printed"')
    job, ended = os.path.join(bin_dir, "job"), os.path.join(bin_dir, "ended")
    for sig in ENDING_SIGNALS:
        for name in (job, ended):
            if os.path.exists(name):
                os.remove(name)
        r = Running(program, fresh_dir(), TO_DESTINATION + ["P", "1990,10,1", "1000000"], env=env,
                    preexec_fn=lambda: resource.setrlimit(resource.RLIMIT_CORE, (0, 0)))
        reached = r.wait_for("Printing...")
        # Part of the report is with the spooler.
        wait_until(lambda: os.path.exists(job) and os.path.getsize(job) > 0)
        r.proc.send_signal(sig)
        status = r.finish(timeout=20)
        if not wait_until(lambda: os.path.exists(ended)):
            failures.append("%s while printing: the spooler did not end" % signal.Signals(sig).name)
        where = "%s while printing" % signal.Signals(sig).name
        if not reached or status is None or status == 0:
            failures.append("%s: printing %s, exit status %s" % (where, "reached" if reached else "never reached", status))
        if os.path.exists(os.path.join(bin_dir, "printed")):
            failures.append("%s: the spooler was handed the whole job" % where)
            os.remove(os.path.join(bin_dir, "printed"))


def spooler_that_never_reads(program):
    # It takes nothing and waits for what never comes: the screen is up to
    # date meanwhile, and an interrupt cancels the job and stops the spooler.
    # (Giving the job up after the spooler's patience is tested with a short
    # patience in tests/console/print_job_test.cpp.)
    bin_dir = scratch_dir()
    env = fake_spooler(bin_dir, 'echo $$ > "$(dirname "$0")/pid"; exec tail -f /dev/null')
    work = fresh_dir()
    r = Running(program, work, TO_DESTINATION + ["P", "1990,10,1", "3000"], env=env)
    shown = r.wait_for("Printing...", timeout=10)
    r.proc.send_signal(signal.SIGINT)
    status = r.finish(timeout=20)
    if not shown:
        failures.append("stalled spooler: the screen was not flushed before waiting on it")
    if status is None or status == 0:
        failures.append("stalled spooler: exit %s after the interrupt" % status)
    try:
        pid = int(open(os.path.join(bin_dir, "pid")).read())
        deadline = time.time() + 5
        while time.time() < deadline:
            os.kill(pid, 0)
            time.sleep(0.01)
        failures.append("stalled spooler: still running after the run ended")
        os.kill(pid, signal.SIGKILL)
    except (OSError, ValueError):
        pass


def element_file(work, name, values):
    lines = ["Encke", " 2000.0000000", "1990", "10", "28.54502", " 0.3308859", "0.8502196",
             "186.23352", "334.75006", " 11.94524"]
    for index, text in values.items():
        lines[index] = text
    with open(os.path.join(work, name), "wb") as f:
        f.write("".join(l + "\r\n" for l in lines).encode())


def control_characters_in_names(program):
    # A comet name from a file and a typed location name that hold escape
    # sequences and a tab: none reaches the screen, the site file or the
    # report, and the next run's screen neither.
    work = fresh_dir()
    element_file(work, "evil.txt", {0: "\x1b]0;PWNED\x07Comet\tX"})
    site = ["Y", "Val\x1b[2Jley\t", "E", "2,21,0", "N", "48,51,0", "N", "1", "N"]
    first = run(program, work, site + ["F", "evil.txt", "", "F", "out.txt", "1990,10,1", "1"])
    second = run(program, work, SCREEN_REPORT)
    shown = {
        "screen": first.stdout + second.stdout,
        "site file": open(os.path.join(work, "NOCTAVIR.DAT"), "rb").read(),
        "report": open(os.path.join(work, "out.txt"), "rb").read() if os.path.exists(os.path.join(work, "out.txt")) else b"",
    }
    for what, data in shown.items():
        bad = sorted({b for b in data if b < 32 and b not in (10, 13, 12)} | ({127} & set(data)))
        if bad:
            failures.append("control characters in names: %s holds bytes %s" % (what, bad))
    if b"?]0;PWNED?Comet?X" not in shown["report"] or b'"Val?[2Jley?"' not in shown["site file"]:
        failures.append("control characters in names: not shown as '?' (report %r...)" % shown["report"][:200])


def saved_elements_read_back(program):
    # Typed values too wide for their pictures are saved behind "%" and read
    # back as the same values.
    work = fresh_dir()
    typed = ["N", "K", "Wide", "", "1990,10,28.5", "150", "10", "-100", "334.75006", "11.94524",
             "Y", "wide.txt"]
    done = run(program, work, typed + ["", "S", "1990,10,1", "1"])
    saved = open(os.path.join(work, "wide.txt"), "rb").read()
    if done.returncode != 0 or b"%150.0000000" not in saved or b"%10.0000000" not in saved:
        failures.append("wide elements: exit %d, saved %r" % (done.returncode, saved))
    again = run(program, work, ["N", "F", "wide.txt", "", "S", "1990,10,1", "1"])
    header = again.stdout.decode(errors="replace")
    if again.returncode != 0 or "File not found" in header or "%150.0000000" not in header \
            or "%10.0000000" not in header or "%-100.00000" not in header:
        failures.append("wide elements read back: exit %d, %r" % (again.returncode, last_line(again)))


def impossible_element_values(program):
    # Each makes the file "not an element file" with its reason, and the
    # elements question is asked again.
    cases = [("perihelion day 1e300", {4: "1e300"}, "perihelion day"),
             ("month 13", {3: "13"}, "perihelion month"),
             ("year 10000", {2: "%10000"}, "perihelion year"),
             ("q of 0", {5: "0"}, "perihelion distance"),
             ("negative e", {6: "-0.5"}, "eccentricity")]
    for what, values, reason in cases:
        work = fresh_dir()
        element_file(work, "bad.txt", values)
        done = run(program, work, ["N", "F", "bad.txt"])
        text = done.stdout.decode(errors="replace")
        after = text[text.find("File name? bad.txt"):]
        if "not an element file" not in after or reason not in after \
                or after.count("Comet elements to be input from file or keyboard") != 1:
            failures.append("impossible elements (%s): %r" % (what, after[:300]))


def endless_day_count(program):
    # 2^53 days could never be counted down: refused with the reason.
    work = fresh_dir()
    answers = TO_DESTINATION + ["F", "out.txt", "1990,10,1", "9007199254740992", "2"]
    done = run(program, work, answers, file_size_limit=10 ** 7)
    text = done.stdout.decode(errors="replace")
    if done.returncode != 0 or "Redo from start (more than 1,000,000 days)\nHow many days? 2" not in text:
        failures.append("endless day count: exit %d, last line %r" % (done.returncode, last_line(done)))


def site_file_off_the_globe(program):
    for what, record in (("latitude 95", b'73.5,95,1,"Hilltop",1\r\n'),
                         ("longitude -200", b'-200,45.5,1,"Hilltop",1\r\n'),
                         ("zone beyond 32 bits", b'73.5,45.5,1e39,"Hilltop",1\r\n')):
        work = scratch_dir()
        with open(os.path.join(work, "NOCTAVIR.DAT"), "wb") as f:
            f.write(record)
        done = run(program, work, NEW_SITE + SCREEN_REPORT[1:])
        text = done.stdout.decode(errors="replace")
        first = text[:text.find("Location? ")]
        if done.returncode != 0 or "NOCTAVIR.DAT cannot be read" not in first or "Modify" in first:
            failures.append("site file with %s: exit %d, before the entry %r" % (what, done.returncode, first))


# The command line's outputs: a file given by --output, or standard output.
EXCERPT = os.path.join(HERE, "..", "..", "elements", "CometEls-excerpt.txt")
REPORT_ARGS = ["report", "--elements", ENCKE, "--from", "1990-10-01", "--lat", "45.5", "--lon", "-73.5",
               "--zone", "-5"]
ELEMENTS_ARGS = ["elements", "--comet", "2P", EXCERPT]
CHART_ARGS = ["chart"] + REPORT_ARGS[1:]
TONIGHT_ARGS = ["tonight", "--elements", EXCERPT, "--date", "2024-10-01", "--lat", "45.5", "--lon", "-73.5",
                "--zone", "-5", "--threads", "2"]


def command(program, work, args, file_size_limit=None, ignore_size_signal=True, stdout=subprocess.PIPE,
            close_fds=()):
    limit = child_limits(file_size_limit, ignore_size_signal, close_fds)
    return subprocess.run([program] + args, cwd=work, stdout=stdout, stderr=subprocess.PIPE,
                          stdin=subprocess.DEVNULL, timeout=120, preexec_fn=limit)


def command_line_outputs(program):
    outputs = [("report", REPORT_ARGS + ["--days", "1000"], "out.txt"), ("elements", ELEMENTS_ARGS, "out.txt"),
               ("tonight", TONIGHT_ARGS, "out.txt"), ("chart", CHART_ARGS + ["--days", "30"], "out.png")]
    for what, args, name in outputs:
        # A file size limit set by a shell (ulimit -f), the signal not
        # ignored: the old file stays, one line, status 1.
        work = fresh_dir()
        with open(os.path.join(work, name), "wb") as f:
            f.write(b"old\n")
        before = snapshot(work)
        done = command(program, work, args + ["--output", name], file_size_limit=10, ignore_size_signal=False)
        # The command's own line: a sanitizer build may add its statistics after it.
        said = [l for l in done.stderr.decode(errors="replace").split("\n") if l.startswith("cometeph:")]
        if done.returncode != 1 or not said or not said[-1].lower().startswith("cometeph: cannot write"):
            failures.append("%s --output, size limit: exit %d, standard error %r" % (what, done.returncode, done.stderr))
        if snapshot(work) != before:
            failures.append("%s --output, size limit: files now %s" % (what, sorted(snapshot(work))))
        # A link at the output name is replaced, never followed.
        top = scratch_dir()
        work = os.path.join(top, "run")
        os.mkdir(work)
        victim = os.path.join(top, "victim")
        with open(victim, "wb") as f:
            f.write(b"precious\n")
        os.symlink("../victim", os.path.join(work, name))
        done = command(program, work, args + ["--output", name])
        out = os.path.join(work, name)
        if open(victim, "rb").read() != b"precious\n" or done.returncode != 0 or os.path.islink(out):
            failures.append("%s --output at a link: exit %d, victim %s, out.txt %s" % (
                what, done.returncode, "kept" if open(victim, "rb").read() == b"precious\n" else "overwritten",
                "a link" if os.path.islink(out) else "a file"))
        # A link to a named pipe (as /dev/stdout may lead to one): written
        # through in place, the link kept, what was written read at the far end.
        work = scratch_dir()
        pipe = os.path.join(work, "pipe")
        os.mkfifo(pipe)
        os.symlink("pipe", os.path.join(work, name))
        received = []
        reader = threading.Thread(target=lambda: received.append(open(pipe, "rb").read()))
        reader.start()
        # The reader is there once a writer may open the pipe without waiting.
        probe = []

        def reader_is_there():
            try:
                probe.append(os.open(pipe, os.O_WRONLY | os.O_NONBLOCK))
                return True
            except OSError:
                return False
        wait_until(reader_is_there)
        done = command(program, work, args + ["--output", name])
        for fd in probe:
            os.close(fd)
        reader.join(timeout=60)
        if done.returncode != 0 or not received or not received[0] or not os.path.islink(os.path.join(work, name)):
            failures.append("%s --output at a link to a pipe: exit %d, %s, link %s" % (
                what, done.returncode, "%d bytes read" % len(received[0]) if received else "nothing read",
                "kept" if os.path.islink(os.path.join(work, name)) else "replaced"))
        if reader.is_alive():
            open(pipe, "wb").close()  # the reader's partner, so that it ends
        # An output name with a terminal escape sequence in it, in a
        # folder that is not there: the error line shows it harmless.
        done = command(program, scratch_dir(), args + ["--output", "x\x1b]0;PWNED\x07/" + name])
        bad = sorted({b for b in done.stderr if b < 32 and b != 10} | ({127} & set(done.stderr)))
        if done.returncode != 1 or bad or b"x?]0;PWNED?" not in done.stderr:
            failures.append("%s --output with control characters: exit %d, standard error %r" % (
                what, done.returncode, done.stderr))
        if what == "chart":
            continue  # a chart is written to a file only
        # Standard output full, or closed by whoever started us: what the
        # command makes is lost, so the run fails with one line.
        for how, options in (("full", {"stdout": open("/dev/full", "wb")}),
                             ("closed", {"stdout": None, "close_fds": (1,)})):
            work = scratch_dir()
            done = command(program, work, args, **options)
            err = done.stderr.decode(errors="replace").strip()
            if done.returncode != 1 or len(err.split("\n")) != 1 or "standard output" not in err:
                failures.append("%s to standard output %s: exit %d, standard error %r" % (
                    what, how, done.returncode, err))
            if os.listdir(work):
                failures.append("%s to standard output %s: files made %s" % (what, how, os.listdir(work)))
    # A signal while the chart is drawn into its temporary file: the old
    # chart stays and nothing is left beside it.
    for sig in ENDING_SIGNALS:
        work = fresh_dir()
        with open(os.path.join(work, "out.svg"), "wb") as f:
            f.write(b"old\n")
        before = snapshot(work)
        proc = subprocess.Popen([program] + CHART_ARGS + ["--days", "20000", "--output", "out.svg"], cwd=work,
                                stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                                preexec_fn=lambda: resource.setrlimit(resource.RLIMIT_CORE, (0, 0)))
        end = time.time() + 30
        while time.time() < end and proc.poll() is None and len(os.listdir(work)) == len(before):
            time.sleep(0.001)
        drawing = proc.poll() is None
        proc.send_signal(sig)
        proc.wait(timeout=30)
        where = "chart, %s while it is drawn" % signal.Signals(sig).name
        if not drawing:
            failures.append("%s: the drawing never started or ended first" % where)
        if snapshot(work) != before:
            failures.append("%s: files now %s" % (where, sorted(snapshot(work))))
    # A reader that stops reading (head): quiet, status 1.
    work = scratch_dir()
    line = [l for l in open(EXCERPT, "rb").read().split(b"\n") if l.startswith(b"0002P")][0].rstrip(b"\r")
    with open(os.path.join(work, "many.txt"), "wb") as f:
        for number in range(1, 2000):
            f.write(b"%04dP" % number + line[5:] + b"\n")
    for what, args in (("report", REPORT_ARGS + ["--days", "3000"]), ("elements", ["elements", "--list", "many.txt"])):
        proc = subprocess.Popen([program] + args, cwd=work, stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                                stdin=subprocess.DEVNULL)
        proc.stdout.read(1000)
        proc.stdout.close()
        err = proc.stderr.read()
        proc.wait(timeout=60)
        if proc.returncode != 1 or err.strip():
            failures.append("%s, reader gone: exit %d, standard error %r" % (what, proc.returncode, err[:200]))


CHECKS = [report_to_dev_full, elements_to_dev_full, site_write_fails, site_file_is_dev_full,
          end_of_input_everywhere, planted_link_at_the_temporary_name, two_runs_rewrite_the_site,
          link_swapped_in_while_asking_to_overwrite, names_that_cannot_be_read_still_exist,
          clean_up_removes_only_its_own_file, report_replaced_and_broken_off,
          directory_named_like_the_site_file, closed_standard_streams,
          screen_that_cannot_be_written, size_limit_without_ignoring_the_signal,
          every_ending_signal_at_every_stage, signal_at_the_pager_restores_the_terminal,
          spooler_that_refuses_floods_or_dies, control_characters_in_names,
          saved_elements_read_back, impossible_element_values, endless_day_count,
          site_file_off_the_globe, command_line_outputs, signal_while_printing, spooler_that_never_reads]


def main():
    # check_faults.py PROGRAM [CHECK ...]: the named checks only, else all.
    program = os.path.abspath(sys.argv[1])
    if len(sys.argv) < 3:
        chosen = CHECKS
    else:
        chosen = [c for c in CHECKS if c.__name__ in sys.argv[2:]]
    for check in chosen:
        check(program)
    for f in failures:
        print("FAIL", f)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
