#!/usr/bin/env python3
"""Runs the program as a user would and breaks what it depends on: a report,
site or element file that cannot be completely written, and input that ends
at any question.  A write that fails must end the run with one clear line
naming the failure and exit status 1; a failed or broken-off run must leave
every stored file as it was.

    check_faults.py PROGRAM
"""

import atexit
import os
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


def run(program, work, lines, file_size_limit=None, close_input=True):
    def limit():
        if file_size_limit is not None:
            # Writes past the limit fail with EFBIG instead of killing the run.
            signal.signal(signal.SIGXFSZ, signal.SIG_IGN)
            resource.setrlimit(resource.RLIMIT_FSIZE, (file_size_limit, file_size_limit))
    text = "".join(l + "\n" for l in lines)
    return subprocess.run([program], input=text.encode(), cwd=work, stdout=subprocess.PIPE,
                          stderr=subprocess.PIPE, timeout=60, preexec_fn=limit)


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


def main():
    program = os.path.abspath(sys.argv[1])
    for check in (report_to_dev_full, elements_to_dev_full, site_write_fails, site_file_is_dev_full,
                  end_of_input_everywhere):
        check(program)
    for f in failures:
        print("FAIL", f)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
