#!/bin/bash
# solve-parts.sbatch as one task of a Slurm array, outside Slurm: the puzzle's own --threads wins
# over the task's CPUs (tazu refuses an option given twice), and the task writes its part.
#   sbatch_threads.sh TAZU SCRIPTS_DIR
set -euo pipefail
tazu=$1
scripts=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

run=0
for threads in "" "--threads 1" "--threads=3"; do
    run=$((run + 1))
    # shellcheck disable=SC2086 # $threads is zero or more words
    SLURM_ARRAY_TASK_ID=1 SLURM_ARRAY_TASK_MIN=1 SLURM_ARRAY_TASK_COUNT=1 SLURM_CPUS_PER_TASK=2 \
        TAZU=$tazu bash "$scripts/solve-parts.sbatch" "$work/$run" --pieces 2*dominoes \
        --board 2x2 --raw --count $threads
    # Two dominoes fill the 2 x 2 square in two ways.
    if ! grep -q '"count": *2[,}]' "$work/$run/part-1.json"; then
        echo "with '$threads': no count of 2 in part-1.json:" >&2
        cat "$work/$run/part-1.json" >&2
        exit 1
    fi
done
echo "solve-parts.sbatch: the task's CPUs, or --threads as given"
