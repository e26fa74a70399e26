#!/usr/bin/env bash
# Sets everything up, checks the formatting of every tracked source file,
# builds with AddressSanitizer and UndefinedBehaviorSanitizer, runs every test
# and each fuzz target for 30 s, and then builds and checks the Debian package.
# Exits non-zero when any of these fails.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$root"

readonly BUILD_DIR=build/sanitize
failures=()

finish() {
  echo
  if ((${#failures[@]} == 0)); then
    echo "test.sh: PASSED (format, sanitized build, tests, older processors, fuzzing, package)"
    exit 0
  fi
  local joined
  printf -v joined '%s, ' "${failures[@]}"
  echo "test.sh: FAILED (${joined%, })"
  exit 1
}

bash scripts/setup.sh

echo "== format check (clang-format $(clang-format --version | grep -o '[0-9][0-9.]*' | head -1))"
if ! git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  echo "Not a git checkout: cannot list the tracked sources."
  failures+=("format")
fi
drifting=()
while IFS= read -r -d '' file; do
  [[ -f "$file" ]] || continue
  clang-format --dry-run --Werror "$file" >/dev/null 2>&1 || drifting+=("$file")
done < <(git ls-files -z -- '*.h' '*.cpp' 2>/dev/null)
if ((${#drifting[@]} > 0)); then
  echo "These files differ from .clang-format (fix with: clang-format -i FILE...):"
  printf '  %s\n' "${drifting[@]}"
  failures+=("format")
fi

echo "== sanitized build in $BUILD_DIR"
if ! bash scripts/build.sh "$BUILD_DIR" -DCMAKE_BUILD_TYPE=Debug -DTAMADROP_SANITIZE=ON \
  -DTAMADROP_TESTS=ON -DTAMADROP_BENCHMARKS=ON; then
  failures+=("build")
  finish
fi

echo "== tests"
export ASAN_OPTIONS="halt_on_error=1:detect_leaks=1:print_stacktrace=1"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"
export LSAN_OPTIONS="suppressions=$root/tests/lsan.supp"
# A virtual display has no GPU: SDL then draws in software instead of through
# Mesa's software GL, which leaks at exit and is unloaded before LeakSanitizer
# can name it.
export SDL_RENDER_DRIVER=software SDL_FRAMEBUFFER_ACCELERATION=0
if ! ctest --test-dir "$BUILD_DIR" --output-on-failure --no-tests=error -j2; then
  failures+=("tests")
fi

echo "== the search on older processors: Release build in build/qemu, run under qemu-user"
if ! bash scripts/build.sh build/qemu --target tamadrop-match -DCMAKE_BUILD_TYPE=Release \
  -DTAMADROP_TESTS=ON -DTAMADROP_BENCHMARKS=OFF ||
  ! ctest --test-dir build/qemu --output-on-failure --no-tests=error \
    -R '^ai_match_on_older_processors$'; then
  failures+=("older processors")
fi

echo "== fuzzing (30 s a target)"
if ! bash scripts/fuzz.sh 30; then
  failures+=("fuzz")
fi

echo "== package"
if ! bash scripts/check_package.sh; then
  failures+=("package")
fi

finish
