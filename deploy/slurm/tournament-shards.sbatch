#!/usr/bin/env bash
# One shard of a tamadrop-tournament run per array task, into
# RESULTS_DIR/shard-K.jsonl. Submit with --array=1-SHARDS:
#   sbatch --array=1-SHARDS tournament-shards.sbatch RESULTS_DIR SHARDS OPTIONS...
# OPTIONS are the runner's own (--opponent, --pairs, ...), the same for every
# shard. TAMADROP_TOURNAMENT names the runner when it is not on the PATH.
#SBATCH --job-name=tamadrop-shards
#SBATCH --cpus-per-task=1
set -euo pipefail

if (($# < 2)); then
  echo "usage: sbatch --array=1-SHARDS $0 RESULTS_DIR SHARDS OPTIONS..." >&2
  exit 2
fi
results_dir="$1"
shards="$2"
shift 2
: "${SLURM_ARRAY_TASK_ID:?submit as a job array: sbatch --array=1-$shards}"

bot_logs="$results_dir/bot-logs/shard-$SLURM_ARRAY_TASK_ID"
mkdir -p "$bot_logs"
# --resume lets a requeued task go on from the games its results file holds.
exec "${TAMADROP_TOURNAMENT:-tamadrop-tournament}" \
  -j "${SLURM_CPUS_PER_TASK:-1}" --bot-logs "$bot_logs" "$@" \
  --shard "$SLURM_ARRAY_TASK_ID/$shards" \
  --results "$results_dir/shard-$SLURM_ARRAY_TASK_ID.jsonl" --resume
