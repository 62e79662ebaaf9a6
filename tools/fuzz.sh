#!/usr/bin/env bash
# Builds the libFuzzer targets (preset "fuzz": clang, AddressSanitizer and
# UndefinedBehaviorSanitizer) and runs each for SECONDS (default 60), one
# after the other, starting from the seed inputs in tests/fuzz/corpus/<name>/
# (with the dictionary tests/fuzz/<name>.dict where there is one).
#
#   tools/fuzz.sh [SECONDS] [NAME...]
#
# Inputs that found new code go to build/fuzz/corpus/<name>/ (kept between
# runs); a crash, leak or hang is written to build/fuzz/findings/<name>/ and
# makes the script fail. FUZZ_JOBS=N runs N targets at a time; FUZZ_ARGS adds
# libFuzzer options (for example "-fork=1 -ignore_crashes=1").
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=${1:-60}
if ! [[ "$seconds" =~ ^[0-9]+$ ]] || [ "$seconds" -lt 1 ]; then
  echo "usage: tools/fuzz.sh [SECONDS] [NAME...]" >&2
  exit 2
fi
shift || true

bash tools/setup.sh
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz

bin=build/fuzz/tests/fuzz
names=("$@")
if [ ${#names[@]} -eq 0 ]; then
  for dir in tests/fuzz/corpus/*/; do names+=("$(basename "$dir")"); done
fi
for name in "${names[@]}"; do
  if [ ! -x "$bin/fuzz_$name" ] || [ ! -d "tests/fuzz/corpus/$name" ]; then
    echo "fuzz: no target '$name' (or no tests/fuzz/corpus/$name)" >&2
    exit 2
  fi
done

# Files the targets write go to memory when it can.
if [ -d /dev/shm ] && [ -w /dev/shm ]; then export TMPDIR=/dev/shm; fi
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1:${ASAN_OPTIONS:-}"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1:${UBSAN_OPTIONS:-}"

run_one() {
  local name=$1
  local corpus=build/fuzz/corpus/$name findings=build/fuzz/findings/$name log=build/fuzz/logs/$name.log
  rm -rf "$findings"
  mkdir -p "$corpus" "$findings" "$(dirname "$log")"
  local status=0 dict=()
  if [ -f "tests/fuzz/$name.dict" ]; then dict=(-dict="tests/fuzz/$name.dict"); fi
  # shellcheck disable=SC2086
  "$bin/fuzz_$name" "$corpus" "tests/fuzz/corpus/$name" -max_total_time="$seconds" -timeout=25 \
    -rss_limit_mb=2560 -print_final_stats=1 -artifact_prefix="$findings/" "${dict[@]}" ${FUZZ_ARGS:-} \
    >"$log" 2>&1 || status=$?
  # Runs: the final statistics, or the last status line (-fork prints no statistics).
  local runs
  runs=$(grep -Eo 'stat::number_of_executed_units: *[0-9]+' "$log" | grep -Eo '[0-9]+$' | tail -1 || true)
  [ -n "$runs" ] || runs=$(grep -Eo '^#[0-9]+' "$log" | tail -1 | tr -d '#' || true)
  local found
  found=$(find "$findings" -type f | wc -l)
  if [ "$status" -eq 0 ] && [ "$found" -eq 0 ]; then
    echo "fuzz_$name: ${runs:-?} runs in ${seconds} s, no findings"
    return 0
  fi
  echo "fuzz_$name: FAILED (exit $status, $found input(s) in $findings/) after ${runs:-?} runs; log $log"
  grep -E '^(==[0-9]+==ERROR|SUMMARY|.*check failed|.*runtime error|.*what\(\))' "$log" | sort | uniq -c | head -8 |
    sed 's/^/  /'
  return 1
}

jobs=${FUZZ_JOBS:-1}
failed=0
pids=()
for name in "${names[@]}"; do
  run_one "$name" &
  pids+=($!)
  if [ ${#pids[@]} -ge "$jobs" ]; then
    wait "${pids[0]}" || failed=1
    pids=("${pids[@]:1}")
  fi
done
for pid in "${pids[@]}"; do wait "$pid" || failed=1; done
exit $failed
