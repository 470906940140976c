#!/usr/bin/env python3
# Checkpoints that do not belong to the search, or are damaged, are refused: exit status 2, one
# message naming the file on standard error, nothing on standard output, the file byte for byte
# as it was and no file added beside it. A second run of a search whose first run still writes
# its solutions is refused too, and takes over once the first has stopped.
#     python3 resume_refusals.py PROGRAM WORK_DIR
import os
import shutil
import signal
import sys
import time

# The shared module is imported from the source tree: no bytecode left there.
sys.dont_write_bytecode = True
from resume_common import RAW, UP_TO_SYMMETRY, Failure, Run, run

CHECKPOINT = "search.checkpoint"
PUZZLE = ["solve", *UP_TO_SYMMETRY["args"], "--count"]


def stopped_checkpoint(program, folder, args):
    """The checkpoint of args once the search has saved one, ended by SIGINT."""
    os.makedirs(folder)
    path = os.path.join(folder, CHECKPOINT)
    # Saved every 20 ms on one thread: the first save comes long before the search's end.
    started = Run(program, folder, [*args, "--checkpoint", CHECKPOINT, "--threads", "1",
                                    "--checkpoint-interval", "20"], "stopped")
    started.until(lambda: os.path.exists(path), "no checkpoint saved")
    started.process.send_signal(signal.SIGINT)
    started.finish(60)
    with open(path, "rb") as file:
        return file.read()


def complete_checkpoint(program, folder, args):
    os.makedirs(folder)
    status, done = run(program, folder, [*args, "--checkpoint", CHECKPOINT], 600, "complete")
    if status != 0:
        raise Failure("a search with --checkpoint failed", done)
    with open(os.path.join(folder, CHECKPOINT), "rb") as file:
        return file.read()


def digit_changed(content):
    """content with one digit, the nearest its middle, made another: still well-formed wherever
    digits are, so only a check of the whole content finds it."""
    digits = [i for i, byte in enumerate(content) if chr(byte).isdigit()]
    if not digits:
        i = len(content) // 2
        return content[:i] + bytes([content[i] ^ 1]) + content[i + 1:]
    i = min(digits, key=lambda i: abs(i - len(content) // 2))
    return content[:i] + str((int(chr(content[i])) + 1) % 10).encode() + content[i + 1:]


def second_run_refused(program, folder):
    """Two runs writing the same -o file: the second is refused while the first runs, and not
    once it has stopped. The search, every placement of the 8 x 8 puzzle on one thread, lasts
    far longer than the test waits."""
    os.makedirs(folder)
    args = ["solve", *UP_TO_SYMMETRY["args"], "--raw", "--threads", "1", "-o", "solutions.txt",
            "--checkpoint", CHECKPOINT]
    partial = os.path.join(folder, "solutions.txt.tazu-partial")
    first = Run(program, folder, args, "first")
    first.until(lambda: os.path.exists(partial) and os.path.getsize(partial) > 0,
                "the first run wrote no solutions")
    status, second = run(program, folder, args, 600, "second")
    if status != 2 or "another run is writing" not in second.stderr():
        first.process.kill()
        raise Failure("a second run beside the first was not refused", second)
    first.process.send_signal(signal.SIGTERM)
    if first.finish(60) != 128 + signal.SIGTERM:
        raise Failure("the first run did not end as SIGTERM ends it", first)
    # A run that took over shows its progress; a refused one ends at once.
    third = Run(program, folder, [*args, "--progress"], "third")
    third.until(lambda: "%" in third.stderr(),
                "once the first run stopped, the next did not take over")
    third.process.send_signal(signal.SIGTERM)
    if third.finish(60) != 128 + signal.SIGTERM:
        raise Failure("the run that took over did not end as SIGTERM ends it", third)
    print("a second run while the first writes: " + second.stderr().strip())


def main(program, work_dir):
    shutil.rmtree(work_dir, ignore_errors=True)
    os.makedirs(work_dir)
    stopped = stopped_checkpoint(program, os.path.join(work_dir, "stopped"), PUZZLE)
    stopped_part = stopped_checkpoint(program, os.path.join(work_dir, "stopped-part"),
                                      [*PUZZLE, "--part=1/2"])
    other_complete = complete_checkpoint(program, os.path.join(work_dir, "complete"),
                                         ["solve", *RAW["args"], "--count"])
    status, listed = run(program, work_dir, [*PUZZLE[:-1], "--limit", "1", "--format", "json"],
                         600, "listing")
    if status != 0:
        raise Failure("the JSON listing failed", listed)
    listing = listed.stdout().encode()

    board = PUZZLE.index("--board")
    other_board = [*PUZZLE[:board], "--board", "4x16", "--count"]
    other_pieces = [*PUZZLE[:board - 1], "tetrominoes:L", *PUZZLE[board:]]
    truncated = stopped[:len(stopped) // 2]
    #        case                           the file        the search that reads it
    cases = [("truncated",                  truncated,      PUZZLE),
             ("a digit changed",            digit_changed(stopped), PUZZLE),
             ("empty",                      b"",            PUZZLE),
             ("a JSON listing",             listing,        PUZZLE),
             ("another board",              stopped,        other_board),
             ("other pieces",               stopped,        other_pieces),
             ("--raw added",                stopped,        [*PUZZLE, "--raw"]),
             ("--kind one-sided added",     stopped,        [*PUZZLE, "--kind", "one-sided"]),
             ("--part added",               stopped,        [*PUZZLE, "--part=1/2"]),
             ("another --part",             stopped_part,   [*PUZZLE, "--part=2/2"]),
             ("--part dropped",             stopped_part,   PUZZLE),
             ("another puzzle's, complete", other_complete, PUZZLE)]
    failures = []
    for name, content, args in cases:
        folder = os.path.join(work_dir, name.replace(" ", "-").replace("'", ""))
        os.makedirs(folder)
        path = os.path.join(folder, CHECKPOINT)
        with open(path, "wb") as file:
            file.write(content)
        status, done = run(program, folder, [*args, "--checkpoint", CHECKPOINT], 600, "refused")
        err = done.stderr()
        with open(path, "rb") as file:
            unchanged = file.read() == content
        added = sorted(set(os.listdir(folder)) - {CHECKPOINT, "refused.stdout", "refused.stderr"})
        wrong = [what for what, bad in (
            (f"exit status {status}, not 2", status != 2),
            ("standard error does not name the file",
             not err.startswith("tazu: ") or CHECKPOINT not in err),
            (f"{err.count(chr(10))} lines on standard error", err.count("\n") != 1),
            ("standard output not empty", done.stdout() != ""),
            ("the file changed", not unchanged),
            (f"files added: {', '.join(added)}", bool(added))) if bad]
        print(f"{name} ({len(content)} bytes): " + ("; ".join(wrong) if wrong else err.strip()))
        if wrong:
            failures.append(f"{name}: {'; '.join(wrong)}\n{done.describe()}")
    if failures:
        raise Failure(f"{len(failures)} of {len(cases)} checkpoints not refused as they must be:\n"
                      + "\n".join(failures))
    second_run_refused(program, os.path.join(work_dir, "second-run"))


if __name__ == "__main__":
    try:
        main(sys.argv[1], sys.argv[2])
    except Failure as failure:
        print(f"FAILED: {failure}", file=sys.stderr)
        sys.exit(1)
