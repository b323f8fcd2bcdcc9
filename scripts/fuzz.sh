#!/usr/bin/env bash
# Builds the libFuzzer targets of fuzz/ with clang into build/fuzz and runs each
# for SECONDS (default 60), starting from its seed corpus in fuzz/corpus/.
# Inputs found on the way gather in build/fuzz/corpus/; an input that breaks a
# target is left in build/fuzz/artifacts/ and fails the script.
#
#   bash scripts/fuzz.sh [SECONDS]
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=${1:-60}
targets=(profile_reader address command_line request_time)

CC=clang CXX=clang++ cmake -S fuzz -B build/fuzz -G Ninja >/dev/null
cmake --build build/fuzz -j2

failed=()
for target in "${targets[@]}"; do
  work=build/fuzz/corpus/$target
  artifacts=build/fuzz/artifacts/$target
  log=build/fuzz/$target.log
  mkdir -p "$work" "$artifacts"
  if ! "build/fuzz/${target}_fuzz" -max_total_time="$seconds" -print_final_stats=1 \
    -artifact_prefix="$artifacts/" "$work" "fuzz/corpus/$target" >"$log" 2>&1; then
    failed+=("$target")
  fi
  # The last status line: executions, coverage (edges) and features.
  status=$(grep -E '^#[0-9]+' "$log" | tail -n 1 || true)
  echo "$target: ${status:-no status line}"
done

if [ ${#failed[@]} -gt 0 ]; then
  for target in "${failed[@]}"; do
    echo "--- $target failed; the log ends:"
    tail -n 30 "build/fuzz/$target.log"
    ls "build/fuzz/artifacts/$target"
  done
  exit 1
fi
