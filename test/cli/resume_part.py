#!/usr/bin/env python3
# A part's JSON result written by a run stopped by SIGTERM once it has saved a checkpoint, and
# resumed, is byte for byte the result of an uninterrupted run of the part: its closing digest
# covers the solutions the first run wrote too, so that tazu merge reads it whole and then
# only misses the other parts. The puzzle is the 6 x 10 one, every placement, half of it on one
# thread, saved every 20 ms: the first save comes long before the part's end.
#     python3 resume_part.py PROGRAM WORK_DIR
import os
import shutil
import signal
import sys

# The shared module is imported from the source tree: no bytecode left there.
sys.dont_write_bytecode = True
from resume_common import RAW, Failure, Run, run

CHECKPOINT = "part.checkpoint"
PARTS = 2


def part_args(index, output):
    return ["solve", *RAW["args"], "--threads", "1",
            "--part", f"{index}/{PARTS}", "--format", "json", "-o", output]


def main(program, work_dir):
    shutil.rmtree(work_dir, ignore_errors=True)
    os.makedirs(work_dir)
    checkpoint = os.path.join(work_dir, CHECKPOINT)
    whole = Run(program, work_dir, part_args(1, "whole-1.json"), "whole")
    args = [*part_args(1, "resumed-1.json"), "--checkpoint", CHECKPOINT,
            "--checkpoint-interval", "20"]
    stopped = Run(program, work_dir, args, "stopped")
    stopped.until(lambda: os.path.exists(checkpoint), "no checkpoint saved")
    stopped.process.send_signal(signal.SIGTERM)
    if stopped.finish(60) != 128 + signal.SIGTERM:
        raise Failure("the part did not stop as SIGTERM stops it (did it end first?)", stopped)
    if whole.finish(600) != 0:
        raise Failure("the uninterrupted part failed", whole)
    status, resumed = run(program, work_dir, args, 600, "resumed")
    if status != 0:
        raise Failure("the resumed run failed", resumed)
    with open(os.path.join(work_dir, "resumed-1.json"), "rb") as file:
        content = file.read()
    with open(os.path.join(work_dir, "whole-1.json"), "rb") as file:
        if content != file.read():
            raise Failure("the resumed part differs from the uninterrupted one", resumed)
    status, merged = run(program, work_dir, ["merge", "resumed-1.json"], 600, "merged")
    missing = f"tazu: missing part: 2 of {PARTS}\n"
    if status != 2 or merged.stderr() != missing:
        raise Failure(f"merge must read the part and say only '{missing.strip()}'", merged)
    print(f"stopped after {stopped.seconds:.2f} s; resumed to {len(content)} bytes, the "
          f"uninterrupted part's; merge: {merged.stderr().strip()}")

if __name__ == "__main__":
    try:
        main(sys.argv[1], sys.argv[2])
    except Failure as failure:
        print(f"FAILED: {failure}", file=sys.stderr)
        sys.exit(1)
