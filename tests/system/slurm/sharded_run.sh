#!/usr/bin/env bash
# Usage: sharded_run.sh DEPLOY_SLURM_DIR TAMADROP_TOURNAMENT
# Starts a one-node Slurm cluster of its own (munged, slurmctld, slurmd, all
# configured, kept and logged in a scratch folder), runs a round robin as the
# job array of deploy/slurm in 4 shards and its merge job, and requires the
# merged games and summary to be those of the same run in one process.
# Exits 77 when the cluster cannot start on this machine.
set -euo pipefail

deploy_dir="$1"
tournament="$2"

skip() {
  echo "skipped: $*" >&2
  exit 77
}

for program in munged slurmctld slurmd sbatch scontrol sinfo squeue scancel; do
  command -v "$program" >/dev/null || skip "$program is not installed (scripts/setup.sh installs it)"
done
((EUID == 0)) || skip "the cluster runs its daemons as root"

scratch="$(mktemp -d)"
# munged wants every folder above its socket searchable by all.
chmod 0711 "$scratch"
mkdir -m 0755 "$scratch/munge"
mkdir "$scratch/state" "$scratch/spool" "$scratch/log" "$scratch/results"
export SLURM_CONF="$scratch/slurm.conf"
export TAMADROP_TOURNAMENT="$tournament"

daemons=()
stop_cluster() {
  if [[ -f "$SLURM_CONF" ]]; then
    timeout 10 scancel --full --quiet --user=root 2>/dev/null || true
    for _ in $(seq 20); do
      [[ -z "$(timeout 10 squeue --noheader 2>/dev/null)" ]] && break
      sleep 0.5
    done
  fi
  # Job steps outlive slurmd; only those of this cluster hold its SLURM_CONF.
  local pid steps=()
  for pid in $(pgrep -x slurmstepd || true); do
    if grep -qzxF "SLURM_CONF=$SLURM_CONF" "/proc/$pid/environ" 2>/dev/null; then
      steps+=("$pid")
      kill "$pid" 2>/dev/null || true
    fi
  done
  for pid in "${steps[@]}"; do
    for _ in $(seq 50); do
      kill -0 "$pid" 2>/dev/null || break
      sleep 0.1
    done
  done
  for ((i = ${#daemons[@]} - 1; i >= 0; i--)); do
    kill "${daemons[i]}" 2>/dev/null || true
    wait "${daemons[i]}" 2>/dev/null || true
  done
  rm -rf "$scratch"
}
trap stop_cluster EXIT

show_logs() {
  tail -n 20 "$scratch"/log/*.log >&2 || true
}

dd if=/dev/urandom of="$scratch/munge.key" bs=1024 count=1 status=none
chmod 0400 "$scratch/munge.key"
munged --foreground --socket="$scratch/munge/socket" --key-file="$scratch/munge.key" \
  --pid-file="$scratch/munge/munged.pid" --seed-file="$scratch/munge.seed" \
  >"$scratch/log/munged.log" 2>&1 &
daemons+=($!)
for _ in $(seq 50); do
  [[ -S "$scratch/munge/socket" ]] && break
  sleep 0.1
done
[[ -S "$scratch/munge/socket" ]] || {
  show_logs
  skip "munged did not start"
}

node="$(slurmd -C | head -n 1 | sed 's/^NodeName=[^ ]*/NodeName=localhost/')"
read -r controller_port node_port < <(python3 -c '
import socket
sockets = [socket.socket() for _ in range(2)]
for s in sockets:
    s.bind(("127.0.0.1", 0))
print(*(s.getsockname()[1] for s in sockets))')

cat >"$SLURM_CONF" <<CONF
ClusterName=tamadrop-test
SlurmctldHost=localhost
SlurmctldPort=$controller_port
SlurmdPort=$node_port
SlurmUser=root
SlurmdUser=root
AuthType=auth/munge
AuthInfo=socket=$scratch/munge/socket
CredType=cred/munge
StateSaveLocation=$scratch/state
SlurmdSpoolDir=$scratch/spool
SlurmctldPidFile=$scratch/slurmctld.pid
SlurmdPidFile=$scratch/slurmd.pid
SlurmctldLogFile=$scratch/log/slurmctld.log
SlurmdLogFile=$scratch/log/slurmd.log
ProctrackType=proctrack/linuxproc
TaskPlugin=task/none
JobAcctGatherType=jobacct_gather/none
AccountingStorageType=accounting_storage/none
JobCompType=jobcomp/none
SelectType=select/cons_tres
SelectTypeParameters=CR_Core
SchedulerParameters=kill_invalid_depend
MpiDefault=none
SwitchType=switch/none
ReturnToService=2
$node State=UNKNOWN
PartitionName=test Nodes=localhost Default=YES MaxTime=INFINITE State=UP
CONF

slurmctld -D -i >/dev/null 2>&1 &
daemons+=($!)
slurmd -D -N localhost >/dev/null 2>&1 &
daemons+=($!)
for _ in $(seq 60); do
  [[ "$(sinfo --noheader --nodes=localhost --format=%t 2>/dev/null)" == idle ]] && break
  sleep 1
done
[[ "$(sinfo --noheader --nodes=localhost --format=%t 2>/dev/null)" == idle ]] || {
  show_logs
  skip "the node did not come up idle within 60 s"
}

run=(--opponent OldAI --opponent TeikeiAI --opponent random --pairs 2 --max-turns 100 -j 1)
results="$scratch/results"
cd "$scratch"
shards_job="$(sbatch --parsable --array=1-4 --output="$scratch/log/%x-%A_%a.log" \
  "$deploy_dir/tournament-shards.sbatch" "$results" 4 "${run[@]}")"
merge_job="$(sbatch --parsable --dependency="afterok:$shards_job" \
  --output="$scratch/log/%x-%j.log" "$deploy_dir/tournament-merge.sbatch" "$results" 4)"
merge_state=""
for _ in $(seq 240); do
  merge_state="$(scontrol show job "$merge_job" | grep -o 'JobState=[A-Z_]* Reason=[^ ]*')"
  [[ "$merge_state" =~ JobState=(PENDING|CONFIGURING|RUNNING|COMPLETING)\ Reason=(None|Priority|Resources|Dependency)$ ]] || break
  sleep 1
done
if [[ "$merge_state" != "JobState=COMPLETED Reason=None" ]]; then
  show_logs
  echo "the shards or their merge did not complete: $merge_state" >&2
  exit 1
fi

"$tournament" "${run[@]}" --results "$scratch/one.jsonl" >/dev/null 2>&1
"$tournament" summary "$scratch/one.jsonl" >"$scratch/one-summary.txt"
"$tournament" summary "$scratch/one.jsonl" --json >"$scratch/one-summary.json"

python3 - "$results/results.jsonl" "$scratch/one.jsonl" <<'PY'
import json
import sys


def games(path):
    with open(path) as lines:
        return [{key: value for key, value in json.loads(line).items()
                 if not key.startswith("think")} for line in lines]


def key(game):
    return (game["pair"], game["seed"], game["p1"], game["p2"])


merged, one_process = games(sys.argv[1]), games(sys.argv[2])
if [key(game) for game in merged] != sorted(key(game) for game in merged):
    sys.exit("the merged results are not in order of pair, seed and player 1")
if merged != sorted(one_process, key=key):
    sys.exit("the merged results differ from the run in one process")
PY
diff "$scratch/one-summary.txt" "$results/summary.txt"
diff "$scratch/one-summary.json" "$results/summary.json"
