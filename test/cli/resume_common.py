# What the resume tests share: their puzzles with published counts, running the program, and
# reading a text listing.
import collections
import os
import signal
import subprocess
import time

# Searches of a few seconds in a Debug build, longer than the checkpoint interval (about a
# second), so that checkpoints are written during them.
#   the 12 pentominoes in 6 x 10, every placement: 2339 solutions up to symmetry (Haselgrove and
#   Haselgrove, 1960), each in 4 placements (the rectangle's symmetries)
#   the 12 pentominoes and the square tetromino in 8 x 8, up to symmetry: 16146 (Knuth, Dancing
#   Links, 2000, after Dana Scott's search of 1958)
RAW = {"name": "6x10 raw", "count": 9356,
       "args": ["--pieces", "pentominoes", "--board", "6x10", "--raw"]}
UP_TO_SYMMETRY = {"name": "8x8 with the square", "count": 16146,
                  "args": ["--pieces", "pentominoes", "--pieces", "tetrominoes:O",
                           "--board", "8x8"]}


def _default_signals():
    # A shell may start a background job with SIGINT ignored; the program must see the signals as
    # a user's terminal sends them.
    signal.signal(signal.SIGINT, signal.SIG_DFL)
    signal.signal(signal.SIGTERM, signal.SIG_DFL)


class Run:
    """The program started in folder with arguments; standard output and error go to files there
    (a pipe left unread would stall it)."""

    def __init__(self, program, folder, args, name="run"):
        # A path from here, not from folder.
        self.command = [os.path.abspath(program) if os.sep in program else program, *args]
        self.stdout_path = os.path.join(folder, name + ".stdout")
        self.stderr_path = os.path.join(folder, name + ".stderr")
        with open(self.stdout_path, "wb") as out, open(self.stderr_path, "wb") as err:
            self.started = time.monotonic()
            self.process = subprocess.Popen(self.command, cwd=folder, stdin=subprocess.DEVNULL,
                                            stdout=out, stderr=err, preexec_fn=_default_signals)

    def wait(self, timeout):
        """The exit status, or None when the program still runs after timeout seconds."""
        try:
            status = self.process.wait(timeout=timeout)
        except subprocess.TimeoutExpired:
            return None
        self.seconds = time.monotonic() - self.started
        return status

    def until(self, event, what, timeout=600):
        """Waits for event() to hold while the program runs; fails, the program killed, when it
        ends first (or after timeout seconds, a hang)."""
        deadline = time.monotonic() + timeout
        while not event():
            if self.wait(0.01) is not None or time.monotonic() > deadline:
                self.process.kill()
                self.process.wait()
                raise Failure(f"{what}: the program ended first", self)

    def finish(self, timeout):
        status = self.wait(timeout)
        if status is None:
            self.process.kill()
            self.process.wait()
            raise Failure(f"still running after {timeout:.0f} s", self)
        return status

    def stdout(self):
        with open(self.stdout_path, encoding="utf-8") as file:
            return file.read()

    def stderr(self):
        with open(self.stderr_path, encoding="utf-8") as file:
            return file.read()

    def describe(self):
        status = self.process.returncode
        return (f"-- command: {subprocess.list2cmdline(self.command)}\n-- exit status: {status}\n"
                f"-- standard output:\n{self.stdout()}\n-- standard error:\n{self.stderr()}")


class Failure(Exception):
    def __init__(self, message, run=None):
        super().__init__(message + ("\n" + run.describe() if run else ""))


def run(program, folder, args, timeout, name="run"):
    """Runs the program to its end: (exit status, the Run)."""
    started = Run(program, folder, args, name)
    return started.finish(timeout), started


def listing(text):
    """A text listing's solution drawings (a multiset) and its closing line."""
    blocks = text.split("\n\n")
    if len(blocks) < 2 or not blocks[-1].endswith("\n"):
        raise Failure(f"not a whole text listing; it ends with {text[-200:]!r}")
    return collections.Counter(blocks[:-1]), blocks[-1]
