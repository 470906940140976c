#!/usr/bin/env bash
# Solves a puzzle as a Slurm array job on a cluster of one node, this machine, and checks that
# the merged shares count what one whole run counts.
#
#   slurm_array.sh TAZU SLURM_SCRIPTS SHARES EXPECTED PUZZLE-OPTIONS...
#
# Starts its own munged, slurmctld and slurmd (no systemd needed) with a configuration, key,
# state, spool and logs in a temporary directory, on ports nothing listens on; submits
# SLURM_SCRIPTS/solve-parts.sbatch as an array of SHARES tasks and SLURM_SCRIPTS/merge.sbatch
# after it, and compares the merged total with `TAZU solve PUZZLE-OPTIONS --count` and with the
# published count EXPECTED. Then it solves the puzzle again as two tasks and requeues the first
# in the middle of its search: its second run continues from the checkpoint, and the total
# stays. On its way
# out it cancels what it submitted, stops the daemons it started and removes the directory.
# Exit status 77 (CTest's skip) when not root or when Slurm or munge is not installed.
set -euo pipefail

if [ $# -lt 5 ]; then
    echo "usage: $0 TAZU SLURM_SCRIPTS SHARES EXPECTED PUZZLE-OPTIONS..." >&2
    exit 2
fi
tazu=$1
slurm_scripts=$2
shares=$3
expected=$4
shift 4
puzzle=("$@")

skip() {
    echo "skipped: $*"
    exit 77
}
[ "$(id -u)" -eq 0 ] || skip "the Slurm daemons run as root here, and this is user $(id -un)"
PATH=$PATH:/usr/sbin:/sbin
for program in munged slurmctld slurmd sbatch sinfo squeue scancel; do
    command -v "$program" >/dev/null || skip "$program not found (Debian: slurm-wlm, munge)"
done

work=$(mktemp -d "${TMPDIR:-/tmp}/tazu-slurm.XXXXXX")
chmod 0700 "$work"
daemons=()

log_tail() {
    for log in "$work"/log/*.log; do
        [ -s "$log" ] && { echo "--- end of ${log##*/}"; tail -n 15 "$log"; }
    done
    return 0
}

stop() {
    status=$?
    trap - EXIT INT TERM
    set +e
    if [ -f "$work/slurm.conf" ] && [ ${#daemons[@]} -ge 2 ]; then
        # Every job of this cluster is one of ours; none may outlive its slurmd.
        scancel --quiet --user=root 2>/dev/null
        for _ in $(seq 50); do
            [ -z "$(squeue --noheader 2>/dev/null)" ] && break
            sleep 0.2
        done
    fi
    [ "$status" -eq 0 ] || [ "$status" -eq 77 ] || log_tail
    # Stopped in the reverse order of starting: slurmd, slurmctld, munged.
    for ((i = ${#daemons[@]} - 1; i >= 0; i--)); do
        kill -TERM "${daemons[i]}" 2>/dev/null
        wait "${daemons[i]}" 2>/dev/null
    done
    rm -rf "$work"
    exit "$status"
}
trap stop EXIT
trap 'exit 130' INT
trap 'exit 143' TERM

fail() {
    echo "FAILED: $*" >&2
    exit 1
}

port_free() {
    ! (exec 3<>"/dev/tcp/127.0.0.1/$1") 2>/dev/null
}
# Two neighbouring ports, for slurmctld and slurmd, away from Slurm's own 6817 and 6818 so a
# cluster of the machine keeps running beside this one.
while :; do
    port=$((20000 + RANDOM % 30000))
    port_free "$port" && port_free $((port + 1)) && break
done

mkdir -p "$work"/{munge,state,spool,log,parts}
chmod 0700 "$work/munge"
dd if=/dev/urandom of="$work/munge/munge.key" bs=1024 count=1 status=none
chmod 0400 "$work/munge/munge.key"
munge_socket=$work/munge/munge.socket
munged --foreground --force --socket="$munge_socket" --key-file="$work/munge/munge.key" \
    --pid-file="$work/munge/munged.pid" --seed-file="$work/munge/munged.seed" \
    --log-file="$work/log/munged.log" 2>>"$work/log/munged.log" &
daemons+=($!)

# The node as slurmd finds it: name, CPUs, sockets, cores, threads and memory.
node=$(slurmd -C | sed -n 's/^NodeName=//p')
node_name=${node%% *}
cat >"$work/slurm.conf" <<EOF
ClusterName=tazutest
SlurmctldHost=${node_name}(127.0.0.1)
SlurmctldPort=${port}
SlurmdPort=$((port + 1))
SlurmUser=root
SlurmdUser=root
AuthType=auth/munge
CredType=cred/munge
# A requeued job waits for its credential to expire before it starts again: 5 s, not 120 s.
AuthInfo=socket=${munge_socket},cred_expire=5
StateSaveLocation=${work}/state
SlurmdSpoolDir=${work}/spool
SlurmctldPidFile=${work}/slurmctld.pid
SlurmdPidFile=${work}/slurmd.pid
SlurmctldLogFile=${work}/log/slurmctld.log
SlurmdLogFile=${work}/log/slurmd.log
ProctrackType=proctrack/linuxproc
TaskPlugin=task/none
JobAcctGatherType=jobacct_gather/none
AccountingStorageType=accounting_storage/none
SchedulerType=sched/builtin
# A requeued job may start again once its begin time has passed, which only the periodic pass
# of the scheduler sees: every 2 s here, not 60.
SchedulerParameters=sched_interval=2
SelectType=select/cons_tres
SelectTypeParameters=CR_Core
MpiDefault=none
ReturnToService=2
MailProg=/bin/true
# sbatch --wait polls every 2 s, then every 8 s while that stays under half of MinJobAge (else
# every 32 s, the default's pace); 16 s keeps a finished job long enough for that poll and for
# the merge's dependency on it.
MinJobAge=16
NodeName=${node} NodeAddr=127.0.0.1 State=UNKNOWN
PartitionName=tazu Nodes=${node_name} Default=YES MaxTime=INFINITE State=UP
EOF
export SLURM_CONF=$work/slurm.conf

for _ in $(seq 50); do
    [ -S "$munge_socket" ] && break
    sleep 0.1
done
[ -S "$munge_socket" ] || fail "munged did not start"
# In the foreground (-D) they also write their logs to standard error.
slurmctld -D -i -f "$SLURM_CONF" 2>/dev/null &
daemons+=($!)
slurmd -D -f "$SLURM_CONF" 2>/dev/null &
daemons+=($!)

started=$SECONDS
until [ "$(sinfo --noheader --nodes="$node_name" --format=%t 2>/dev/null)" = idle ]; do
    ((SECONDS - started < 60)) || fail "node $node_name not idle after 60 s"
    for pid in "${daemons[@]}"; do
        kill -0 "$pid" 2>/dev/null || fail "a daemon (pid $pid) ended"
    done
    sleep 0.5
done
echo "node $node_name idle after $((SECONDS - started)) s"

whole=$("$tazu" solve "${puzzle[@]}" --count)
[ "$whole" = "$expected" ] || fail "tazu solve ${puzzle[*]} --count: $whole, not $expected"

# The shares as the scripts' README submits them; the tasks find the program in TAZU.
export TAZU=$tazu
parts=$work/parts
started=$SECONDS
if ! sbatch --parsable --array=1-"$shares" --wait --output="$work/slurm-%A_%a.out" \
    "$slurm_scripts/solve-parts.sbatch" "$parts" "${puzzle[@]}" --count >"$work/array.txt"; then
    tail -n 5 "$work"/slurm-*.out
    fail "the array job failed"
fi
array=$(cat "$work/array.txt")
array=${array%%;*}
echo "array job $array of $shares tasks done after $((SECONDS - started)) s"
if ! sbatch --wait --dependency=afterok:"$array" --output="$work/total.txt" \
    "$slurm_scripts/merge.sbatch" "$parts" >/dev/null; then
    cat "$work/total.txt"
    fail "the merge job failed"
fi
total=$(cat "$work/total.txt")
echo "merged after $((SECONDS - started)) s"

for share in $(seq "$shares"); do
    echo "part-$share.json: count $(cmake -DFILE="$parts/part-$share.json" \
        -P "$(dirname "$0")/json_count.cmake" 2>&1)"
done
echo "merged total $total, tazu solve --count $whole, published $expected"
[ "$total" = "$whole" ] || fail "the shares add up to $total, not $whole"

# Requeued in the middle of its search, a task continues from its checkpoint. Two shares of one
# thread each, saved every 20 ms; the first task is stopped (SIGSTOP) once its first checkpoint
# is there, so that it cannot end before the requeue, which wakes it (SIGCONT) and ends it
# (SIGTERM): it saves, and its second run continues.
parts=$work/requeued
sbatch --array=1-2 --cpus-per-task=1 --output="$work/requeued-%a.out" \
    "$slurm_scripts/solve-parts.sbatch" "$parts" "${puzzle[@]}" --checkpoint-interval 20 \
    --count >/dev/null
started=$SECONDS
until [ -s "$parts/part-1.checkpoint" ]; do
    [ -n "$(squeue --noheader)" ] || fail "the array job ended before its first checkpoint"
    ((SECONDS - started < 60)) || fail "no checkpoint of the first task after 60 s"
    sleep 0.01
done
pkill -STOP -f -- "--checkpoint $parts/part-1.checkpoint" \
    || fail "the first task ended before it could be stopped; choose a longer puzzle"
# The only jobs of this cluster are ours: the first task is the running job "<array>_1".
first=$(squeue --noheader --states=RUNNING --format=%i | grep '_1$') \
    || fail "the first task is not running"
scontrol requeue "$first"
# Polled more often than sbatch --wait does; tazu merge below refuses unfinished shares.
until [ -z "$(squeue --noheader)" ]; do
    ((SECONDS - started < 90)) || fail "the requeued array job still runs after 90 s"
    sleep 0.5
done
grep -q "DUE TO JOB REQUEUE" "$work/requeued-1.out" || fail "the first task was not requeued"
echo "two tasks, the first requeued, done after $((SECONDS - started)) s; the first one's log:"
sed 's/^/    /' "$work/requeued-1.out"
total=$("$tazu" merge "$parts"/part-*.json)
echo "merged total $total after $((SECONDS - started)) s"
[ "$total" = "$whole" ] || fail "after the requeue the shares add up to $total, not $whole"
