#!/usr/bin/env python3
# A search with --checkpoint ended by SIGNAL as soon as it runs (before its first periodic save)
# exits STATUS, saying that its count is partial, with the checkpoint saved; run again, it
# finishes with the uninterrupted count; run once more, the checkpoint records the end and the
# answer is the same, the checkpoint still there.
#     python3 resume_interrupt.py PROGRAM WORK_DIR SIGNAL STATUS     (SIGNAL: INT or TERM)
import os
import re
import shutil
import signal
import sys

# The shared module is imported from the source tree: no bytecode left there.
sys.dont_write_bytecode = True
from resume_common import UP_TO_SYMMETRY, Failure, Run

CHECKPOINT = "search.checkpoint"


def main(program, work_dir, signal_name, expected_status):
    shutil.rmtree(work_dir, ignore_errors=True)
    os.makedirs(work_dir)
    checkpoint = os.path.join(work_dir, CHECKPOINT)
    args = ["solve", *UP_TO_SYMMETRY["args"], "--count", "--checkpoint", CHECKPOINT]

    # The progress on standard error shows that the search has begun; on one thread, it has
    # most of its work still to do.
    started = Run(program, work_dir, [*args, "--progress", "--threads", "1"], "interrupted")
    started.until(lambda: "%" in started.stderr(), "no progress shown")
    saved_before = os.path.exists(checkpoint)
    started.process.send_signal(getattr(signal, "SIG" + signal_name))
    status = started.finish(60)
    if status != expected_status:
        raise Failure(f"expected exit status {expected_status}", started)
    if not re.search(f"tazu: interrupted by SIG{signal_name}: [0-9]+ solutions? [^\n]*partial",
                     started.stderr()):
        raise Failure("standard error must say that the count is partial", started)
    if started.stdout():
        raise Failure("nothing may reach standard output", started)
    if not os.path.exists(checkpoint):
        raise Failure(f"no checkpoint saved at SIG{signal_name}", started)
    print(f"SIG{signal_name} after {started.seconds:.2f} s: exit status {status}, checkpoint of "
          f"{os.path.getsize(checkpoint)} bytes ("
          + ("one existed before the signal" if saved_before else "none before the signal") + ")")

    expected = f"{UP_TO_SYMMETRY['count']}\n"
    for run_name in ("resumed", "rerun"):
        again = Run(program, work_dir, args, run_name)
        status = again.finish(600)
        if status != 0 or again.stdout() != expected:
            raise Failure(f"the {run_name} run must print {expected.strip()}", again)
        if not os.path.exists(checkpoint):
            raise Failure("the checkpoint must stay once the search is complete", again)
        print(f"{run_name}: {again.stdout().strip()} in {again.seconds:.2f} s")


if __name__ == "__main__":
    try:
        main(sys.argv[1], sys.argv[2], sys.argv[3], int(sys.argv[4]))
    except Failure as failure:
        print(f"FAILED: {failure}", file=sys.stderr)
        sys.exit(1)
