#!/usr/bin/env bash
# Usage: scripts/fuzz.sh [SECONDS] [TARGET...]
# Builds the libFuzzer targets with clang in build/fuzz and runs each TARGET
# (replay, client, server, settings, http_request; default all of them) for
# SECONDS (default 30) on a scratch copy of its seed corpus from
# tests/fuzz/corpus, printing one line per target with its executions,
# coverage (cov) and features (ft).
# libFuzzer's output goes to build/fuzz/logs/TARGET.log and the inputs that
# fail to build/fuzz/crashes/TARGET/. Exits 1 when a target finds a crash, a
# leak or a time-out, naming the target and its input.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$root"

readonly BUILD_DIR="$root/build/fuzz"
readonly LOG_DIR="$BUILD_DIR/logs"
readonly ALL_TARGETS=(replay client server settings http_request)
# The longest input of each target: a replay of a few hundred turns, a
# network match's worth of server or client messages, a settings file with
# values past their 255 bytes, an HTTP request head past the metrics port's
# 4 KiB.
declare -rA MAX_LEN=([replay]=4096 [client]=1024 [server]=2048 [settings]=1024
  [http_request]=5120)
# Seconds one input may take before it counts as a time-out.
readonly INPUT_TIMEOUT=10
# Lines of a log shown when something fails.
readonly TAIL_LINES=40

usage() {
  echo "usage: $0 [SECONDS] [TARGET...]   targets: ${ALL_TARGETS[*]}" >&2
  exit 2
}

seconds=30
if (($# > 0)); then
  [[ "$1" =~ ^[1-9][0-9]*$ ]] || usage
  seconds="$1"
  shift
fi
targets=("$@")
((${#targets[@]} > 0)) || targets=("${ALL_TARGETS[@]}")
for target in "${targets[@]}"; do
  [[ -v "MAX_LEN[$target]" ]] || usage
done

bash scripts/setup.sh

mkdir -p "$LOG_DIR"
build_log="$LOG_DIR/build.log"
echo "fuzz: building the fuzzers in ${BUILD_DIR#"$root/"} (log: ${build_log#"$root/"})"
if ! {
  if [[ ! -f "$BUILD_DIR/build.ninja" ]]; then
    CXX=clang++ cmake -S "$root" -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
      -DTAMADROP_FUZZ=ON -DTAMADROP_TESTS=OFF -DTAMADROP_BENCHMARKS=OFF
  fi
  ninja -C "$BUILD_DIR" -j2 fuzzers
} >"$build_log" 2>&1; then
  tail -n "$TAIL_LINES" "$build_log"
  echo "fuzz: FAILED (build)"
  exit 1
fi

export ASAN_OPTIONS="halt_on_error=1:detect_leaks=1:print_stacktrace=1"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"

# Runs one target; its summary line on success, else what failed and the end
# of its log. Returns non-zero on failure.
run_target() {
  local target="$1"
  local corpus="$BUILD_DIR/corpus/$target"
  local crashes="$BUILD_DIR/crashes/$target"
  local log="$LOG_DIR/$target.log"
  rm -rf "$corpus"
  mkdir -p "$corpus" "$crashes"
  cp -R "tests/fuzz/corpus/$target/." "$corpus/"

  local status=0
  "$BUILD_DIR/tests/fuzz/fuzz_$target" -max_total_time="$seconds" \
    -max_len="${MAX_LEN[$target]}" -timeout="$INPUT_TIMEOUT" -artifact_prefix="$crashes/" \
    "$corpus" >"$log" 2>&1 || status=$?

  if ((status != 0)); then
    local written
    written="$(grep -o 'Test unit written to .*' "$log" | tail -n 1 || true)"
    echo "fuzz: $target FAILED (exit $status): ${written:-no input written; see the log}"
    tail -n "$TAIL_LINES" "$log"
    echo "fuzz: log: ${log#"$root/"}"
    return 1
  fi
  local stats
  stats="$(grep -E '^#[0-9]+.*cov: [0-9]+ ft: [0-9]+' "$log" | tail -n 1 || true)"
  if [[ ! "$stats" =~ ^#([0-9]+).*cov:\ ([0-9]+)\ ft:\ ([0-9]+) ]]; then
    echo "fuzz: $target FAILED: no statistics in ${log#"$root/"}"
    return 1
  fi
  printf 'fuzz: %-12s %10s runs  cov: %-5s ft: %-6s (%s s)\n' "$target" \
    "${BASH_REMATCH[1]}" "${BASH_REMATCH[2]}" "${BASH_REMATCH[3]}" "$seconds"
}

failed=()
for target in "${targets[@]}"; do
  run_target "$target" || failed+=("$target")
done

if ((${#failed[@]} > 0)); then
  echo "fuzz: FAILED (${failed[*]})"
  exit 1
fi
echo "fuzz: PASSED (${targets[*]})"
