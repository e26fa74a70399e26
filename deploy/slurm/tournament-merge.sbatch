#!/usr/bin/env bash
# Merges the shards of a run once all have ended:
#   sbatch --dependency=afterok:SHARDS_JOB tournament-merge.sbatch RESULTS_DIR SHARDS [SUMMARY OPTIONS...]
# Writes RESULTS_DIR/results.jsonl (every game, by pair, then seed, then the
# line), summary.txt and summary.json. SUMMARY OPTIONS are those of
# `tamadrop-tournament summary` (--anchor, --elo0, ...).
#SBATCH --job-name=tamadrop-merge
#SBATCH --cpus-per-task=1
set -euo pipefail

if (($# < 2)); then
  echo "usage: sbatch --dependency=afterok:JOBID $0 RESULTS_DIR SHARDS [SUMMARY OPTIONS...]" >&2
  exit 2
fi
results_dir="$1"
shards="$2"
shift 2
tournament="${TAMADROP_TOURNAMENT:-tamadrop-tournament}"

files=()
for ((k = 1; k <= shards; k++)); do
  files+=("$results_dir/shard-$k.jsonl")
done

# Each line starts {"schema":S,"pair":P,"seed":N,...: fields 3 and 4 split on
# ':' begin with the pair and the seed; ties go to the whole line.
LC_ALL=C sort -t: -k3,3n -k4,4n "${files[@]}" >"$results_dir/results.jsonl.part"
mv "$results_dir/results.jsonl.part" "$results_dir/results.jsonl"
"$tournament" summary "${files[@]}" "$@" >"$results_dir/summary.txt"
"$tournament" summary "${files[@]}" --json "$@" >"$results_dir/summary.json"
