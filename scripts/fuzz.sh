#!/usr/bin/env bash
# Builds the fuzz targets (the fuzz preset: clang with libFuzzer, AddressSanitizer and
# UndefinedBehaviorSanitizer) and runs each of them for SECONDS (default 30), JOBS at a time
# (default: the processors this script may use). Fails when any target finds a crash, a leak,
# an undefined operation or an input that runs past the time limit; the input is kept as
# build/fuzz/findings/<target>/crash-* (or leak-*, timeout-*) and the target's log beside it.
# Usage: scripts/fuzz.sh [SECONDS] [TARGET...]
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-30}"
shift || true
jobs="${FUZZ_JOBS:-$(nproc)}"

./scripts/install-deps.sh
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j "$jobs"

build=build/fuzz
targets=()
declare -A max_len
while read -r name length; do
  [ -n "$name" ] || continue
  max_len[$name]=$length
  if [ $# -eq 0 ] || [[ " $* " == *" $name "* ]]; then
    targets+=("$name")
  fi
done < "$build/fuzz-targets.txt"
if [ ${#targets[@]} -eq 0 ]; then
  echo "fuzz.sh: no such target: $*" >&2
  exit 2
fi

run_one() {
  local name=$1
  local findings="$build/findings/$name"
  # The corpus the run grows is kept between runs; the seeds are the build's own copy.
  mkdir -p "$build/corpus/$name" "$findings"
  if "$build/tests/fuzz/fuzz_$name" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
       -max_len="${max_len[$name]}" -print_final_stats=1 -artifact_prefix="$findings/" \
       "$build/corpus/$name" "$build/seeds/$name" > "$findings/log.txt" 2>&1; then
    echo "fuzz $name: $(grep -o 'stat::number_of_executed_units: [0-9]*' "$findings/log.txt" | grep -o '[0-9]*$') runs, no finding"
  else
    echo "fuzz $name: FINDING, see $findings/log.txt" >&2
    grep -m 3 -E 'ERROR|runtime error|Test unit written' "$findings/log.txt" >&2 || true
    return 1
  fi
}

failed=0
running=0
for name in "${targets[@]}"; do
  run_one "$name" &
  running=$((running + 1))
  if [ "$running" -ge "$jobs" ]; then
    wait -n || failed=1
    running=$((running - 1))
  fi
done
while [ "$running" -gt 0 ]; do
  wait -n || failed=1
  running=$((running - 1))
done
if [ "$failed" -ne 0 ]; then
  echo "fuzz.sh: a target found a fault (build/fuzz/findings)" >&2
  exit 1
fi
echo "fuzz.sh: ${#targets[@]} targets ran ${seconds} s each without a finding"
