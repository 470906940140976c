#!/bin/bash
# One share of a search per task of a Slurm array:
#
#   sbatch --array=1-K [--cpus-per-task=N] solve-parts.sbatch DIR PUZZLE-OPTIONS...
#
# Task I runs `tazu solve PUZZLE-OPTIONS --part auto` (share I of K, from Slurm's array
# variables) and writes DIR/part-I.json. Its checkpoint, DIR/part-I.checkpoint, lets a task that
# Slurm requeues or that is submitted again continue where it stopped; a share already done
# answers at once. TAZU names the program (default: tazu on the PATH); the search uses the task's
# CPUs, unless PUZZLE-OPTIONS give --threads, which wins. The script gives --part, --format, -o
# and --checkpoint itself: tazu refuses them in PUZZLE-OPTIONS as options given twice. Then
# `tazu merge DIR/part-*.json` adds the shares up (merge.sbatch).
#SBATCH --job-name=tazu-solve
#SBATCH --requeue
#SBATCH --open-mode=append
set -euo pipefail

dir=${1:?usage: sbatch --array=1-K solve-parts.sbatch DIR PUZZLE-OPTIONS...}
shift
mkdir -p "$dir"
share=$dir/part-${SLURM_ARRAY_TASK_ID:?not a task of an array job}
threads=(--threads "${SLURM_CPUS_PER_TASK:-1}")
for option in "$@"; do
    case $option in --threads | --threads=*) threads=() ;; esac
done
# exec: Slurm's SIGTERM (scancel, requeue, the time limit) reaches tazu, which saves the search.
exec "${TAZU:-tazu}" solve "$@" ${threads[@]+"${threads[@]}"} --part auto \
    --format json -o "$share.json" --checkpoint "$share.checkpoint"
