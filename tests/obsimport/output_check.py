#!/usr/bin/env python3
"""Where the records of obsimport go, run as a user would run it: the
nodes -o may name, signals that end a run, a file-size limit.

    output_check.py OBSIMPORT MAKE_ISD CHECK

CHECK is one of:
  targets          -o onto a device, a FIFO, symbolic links, a file of mode
                   0600, a hard-linked file, a folder; as an unprivileged
                   user a read-only file (refused, untouched), /dev/null and
                   /dev/stdout (written in place). Every node is made in a
                   scratch folder, never the system's own, except for the
                   unprivileged runs, which cannot replace them.
  signals          SIGINT, SIGTERM and SIGHUP during a large import: the
                   temporary file is removed and the run ends by the signal;
                   a SIGHUP ignored from the start stays ignored
  file_size_limit  the output grows past a file-size limit: the write
                   fails with its message and status 1, not the signal

Exit status 0 on success, 1 on a failure, 77 when the check cannot run here.
"""
import os
import shutil
import signal
import stat
import subprocess
import sys
import tempfile
import threading
import time

SKIP = 77
NOBODY = 65534
failures = []


def check(ok, what):
    print(("ok: " if ok else "FAIL: ") + what)
    if not ok:
        failures.append(what)


def read(path):
    with open(path, "rb") as f:
        return f.read()


def write(path, data, mode=None):
    with open(path, "wb") as f:
        f.write(data)
    if mode is not None:
        os.chmod(path, mode)


def link_to(path):
    return os.readlink(path) if os.path.islink(path) else None


def names(folder):
    """Every name under the folder, relative to it."""
    found = set()
    for root, dirs, files in os.walk(folder):
        for n in dirs + files:
            found.add(os.path.relpath(os.path.join(root, n), folder))
    return found


def unprivileged():
    """The prefix that runs a command as an unprivileged user, or None."""
    if os.geteuid() != 0:
        return []
    if shutil.which("setpriv"):
        return ["setpriv", "--reuid=%d" % NOBODY, "--regid=%d" % NOBODY, "--clear-groups"]
    if shutil.which("runuser"):
        return ["runuser", "-u", "nobody", "--"]
    return None


def targets(obsimport, work):
    os.chmod(work, 0o777)  # the unprivileged runs make their files here too
    ref = subprocess.run([obsimport, "station.isd"], cwd=work, capture_output=True)
    check(ref.returncode == 0 and len(ref.stdout) > 0, "the reference run")
    records = ref.stdout
    program = obsimport
    before = names(work)

    def run(target, prefix=(), stdout=subprocess.DEVNULL):
        return subprocess.run(list(prefix) + [program, "station.isd", "-o", target], cwd=work,
                              stdout=stdout, stderr=subprocess.PIPE)

    def no_leftovers(what, made=()):
        extra = names(work) - before - set(made)
        check(not extra, "%s: no other file left (%s)" % (what, sorted(extra)))

    # A device node: as root only, since only root makes one.
    if os.geteuid() == 0:
        dev = os.path.join(work, "null")
        os.mknod(dev, 0o666 | stat.S_IFCHR, os.makedev(1, 3))
        try:
            open(dev, "wb").close()
            usable = True
        except OSError:  # a scratch file system mounted without devices
            usable = False
            print("skipped: -o a device node, the scratch folder's file system allows none")
        if usable:
            r = run("null")
            st = os.lstat(dev)
            check(r.returncode == 0 and stat.S_ISCHR(st.st_mode) and st.st_rdev == os.makedev(1, 3),
                  "-o a character device: written, still the device (status %d)" % r.returncode)
        os.remove(dev)
    else:
        print("skipped: -o a device node made with mknod needs root")

    # A FIFO: its reader gets the records, the FIFO stays.
    fifo = os.path.join(work, "pipe")
    os.mkfifo(fifo)
    got = []
    reader = threading.Thread(target=lambda: got.append(read(fifo)), daemon=True)
    reader.start()
    r = run("pipe")
    reader.join(timeout=30)
    check(r.returncode == 0 and got == [records] and stat.S_ISFIFO(os.lstat(fifo).st_mode),
          "-o a FIFO: its reader gets the records, still a FIFO")
    os.remove(fifo)

    # Links: the link stays, its final target is replaced, keeping its mode.
    os.mkdir(os.path.join(work, "sub"))
    write(os.path.join(work, "sub", "old.cmp"), b"old contents\r\n", 0o640)
    os.symlink("old.cmp", os.path.join(work, "sub", "hop"))
    os.symlink("sub/hop", os.path.join(work, "link.cmp"))
    os.symlink("sub/new.cmp", os.path.join(work, "dangling.cmp"))
    write(os.path.join(work, "private.cmp"), b"old contents\r\n", 0o600)
    write(os.path.join(work, "linked.cmp"), b"old contents\r\n")
    os.link(os.path.join(work, "linked.cmp"), os.path.join(work, "other.cmp"))
    before = names(work)
    r = run("link.cmp")
    check(r.returncode == 0 and link_to(os.path.join(work, "link.cmp")) == "sub/hop"
          and link_to(os.path.join(work, "sub", "hop")) == "old.cmp"
          and read(os.path.join(work, "sub", "old.cmp")) == records,
          "-o a link to a link: both links stay, the file they lead to has the records")
    check(stat.S_IMODE(os.stat(os.path.join(work, "sub", "old.cmp")).st_mode) == 0o640,
          "the linked file keeps its mode 0640")
    r = run("dangling.cmp")
    check(r.returncode == 0 and os.path.islink(os.path.join(work, "dangling.cmp"))
          and read(os.path.join(work, "sub", "new.cmp")) == records,
          "-o a link to no file yet: the link stays, its target is made")
    r = run("private.cmp")
    check(r.returncode == 0 and read(os.path.join(work, "private.cmp")) == records
          and stat.S_IMODE(os.stat(os.path.join(work, "private.cmp")).st_mode) == 0o600,
          "-o a file of mode 0600: replaced, still 0600")
    r = run("linked.cmp")
    check(r.returncode == 0 and read(os.path.join(work, "linked.cmp")) == records
          and read(os.path.join(work, "other.cmp")) == b"old contents\r\n",
          "-o a file with two links: the name given has the records, the other link the old file")
    no_leftovers("links and modes", ["sub/new.cmp"])

    os.mkdir(os.path.join(work, "folder"))
    before = names(work)
    r = run("folder")
    check(r.returncode == 1 and r.stderr == b"obsimport: folder: is a directory\n",
          "-o a folder: refused (%r)" % r.stderr)
    no_leftovers("-o a folder")

    # What an unprivileged user may not replace, and may write in place.
    prefix = unprivileged()
    if prefix is None:
        print("skipped: no setpriv or runuser to run the unprivileged cases as root")
        return
    # A copy the user may run wherever the build is.
    own = os.path.join(work, "obsimport")
    shutil.copy(obsimport, own)
    os.chmod(own, 0o755)
    program = own
    write(os.path.join(work, "readonly.cmp"), b"old contents\r\n", 0o444)
    before = names(work)
    r = run("readonly.cmp", prefix)
    check(r.returncode == 1 and r.stderr == b"obsimport: readonly.cmp: cannot be written: Permission denied\n"
          and read(os.path.join(work, "readonly.cmp")) == b"old contents\r\n",
          "-o a read-only file: refused, the file untouched (status %d, %r)" % (r.returncode, r.stderr))
    no_leftovers("-o a read-only file")
    r = run("/dev/null", prefix)
    check(r.returncode == 0 and stat.S_ISCHR(os.stat("/dev/null").st_mode),
          "-o /dev/null as an unprivileged user (status %d, %r)" % (r.returncode, r.stderr[:200]))
    out = os.path.join(work, "appended.out")
    write(out, b"before\r\n", 0o666)
    with open(out, "ab") as f:
        r = run("/dev/stdout", prefix, stdout=f)
    check(r.returncode == 0 and read(out) == b"before\r\n" + records,
          "-o /dev/stdout: written through the run's standard output, appended")
    no_leftovers("unprivileged runs", ["appended.out"])


def signals(obsimport, work):
    big = read(os.path.join(work, "large.isd"))
    fifo = os.path.join(work, "in.isd")
    os.mkfifo(fifo)
    for sig, ignored in [(signal.SIGINT, False), (signal.SIGTERM, False), (signal.SIGHUP, False),
                         (signal.SIGHUP, True)]:
        name = signal.Signals(sig).name + (" ignored from the start" if ignored else "")
        # The import's input comes through a pipe that stays open: the run is
        # in the middle of it when the signal comes.
        p = subprocess.Popen([obsimport, "in.isd", "-o", "out.cmp"], cwd=work, stdout=subprocess.DEVNULL,
                             stderr=subprocess.DEVNULL,
                             preexec_fn=(lambda: signal.signal(signal.SIGHUP, signal.SIG_IGN)) if ignored else None)
        try:
            with open(fifo, "wb") as feed:
                feed.write(big[: len(big) // 2])
                feed.flush()
                deadline = time.monotonic() + 30
                while not any(n.startswith("out.cmp.") for n in os.listdir(work)) and time.monotonic() < deadline:
                    time.sleep(0.01)
                check(any(n.startswith("out.cmp.") for n in os.listdir(work)), name + ": the temporary file is begun")
                time.sleep(0.2)
                p.send_signal(sig)
                if ignored:
                    time.sleep(0.2)
                    feed.write(big[len(big) // 2:])
        except BrokenPipeError:
            pass
        status = p.wait(timeout=60)
        left = sorted(n for n in os.listdir(work) if n.startswith("out.cmp"))
        if ignored:
            check(status == 0 and left == ["out.cmp"], "%s: the run goes on to its end (status %d)" % (name, status))
            os.remove(os.path.join(work, "out.cmp"))
        else:
            check(status == -sig, "%s: the run ends by the signal (status %d)" % (name, status))
            check(left == [], "%s: no temporary file left (%s)" % (name, left))


def file_size_limit(obsimport, work):
    import resource

    ref = subprocess.run([obsimport, "month.isd"], cwd=work, capture_output=True)
    limit = 8192
    check(ref.returncode == 0 and len(ref.stdout) > 2 * limit, "the reference run, beyond the limit")

    def limited():
        resource.setrlimit(resource.RLIMIT_FSIZE, (limit, limit))

    write(os.path.join(work, "out.cmp"), b"old contents\r\n")
    r = subprocess.run([obsimport, "month.isd", "-o", "out.cmp"], cwd=work, capture_output=True,
                       preexec_fn=limited)
    check(r.returncode == 1 and r.stderr == b"obsimport: out.cmp: write failed: File too large\n",
          "-o under a file-size limit: status 1 and the message, not a signal (status %d, %r)"
          % (r.returncode, r.stderr))
    check(sorted(n for n in os.listdir(work) if n.startswith("out.cmp")) == ["out.cmp"]
          and read(os.path.join(work, "out.cmp")) == b"old contents\r\n",
          "the old file as it was, no temporary file left")

    with open(os.path.join(work, "limited.out"), "wb") as f:
        r = subprocess.run([obsimport, "month.isd"], cwd=work, stdout=f, stderr=subprocess.PIPE,
                           preexec_fn=limited)
    whole = limit // 30
    check(r.returncode == 1 and r.stderr == b"obsimport: standard output: write failed: File too large\n"
          b"obsimport: %d records had been written to standard output before the failure\n" % whole,
          "standard output under the limit: the message and the records written (%r)" % r.stderr)
    check(read(os.path.join(work, "limited.out")) == ref.stdout[:limit], "every byte up to the limit is kept")


def main():
    obsimport, make_isd, which = os.path.abspath(sys.argv[1]), sys.argv[2], sys.argv[3]
    work = tempfile.mkdtemp()
    try:
        inputs = {"targets": ("station.isd", ["--days", "2"]), "signals": ("large.isd", ["--years", "2011-2020"]),
                  "file_size_limit": ("month.isd", ["--days", "30"])}
        name, args = inputs[which]
        subprocess.run([sys.executable, make_isd] + args + [os.path.join(work, name)], check=True)
        os.chmod(os.path.join(work, name), 0o644)
        globals()[which](obsimport, work)
    finally:
        shutil.rmtree(work)
    for f in failures:
        print("FAIL: " + f)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
