#!/usr/bin/env bash
# Prints what the test build and run cost in the tree it is run in: the
# build's step-minutes (the sum of build/test/.ninja_log's steps, which is its
# CPU-minutes when nothing else ran beside it), its slowest compile steps,
# the number of test processes CTest starts, and the CPU one idle test
# process costs.
#
#   scripts/ci-cost.sh            figures of the existing build/test
#   scripts/ci-cost.sh --run      also times ./test.sh on two cores and on all
set -euo pipefail
cd "$(dirname "$0")/.."
build=build/test
log=$build/.ninja_log

if [ ! -f "$log" ]; then
  echo "no $log: run ./test.sh first" >&2
  exit 1
fi

# Later entries for the same output replace earlier ones, as in ninja itself.
awk -F'\t' 'NR > 1 { step[$4] = $2 - $1 } END {
  for (o in step) { total += step[o]; n++ }
  printf "build: %d steps, %.1f step-minutes\n", n, total / 60000 }' "$log"
echo "slowest compile steps (seconds):"
awk -F'\t' 'NR > 1 && $4 ~ /\.o$/ { step[$4] = $2 - $1 } END {
  for (o in step) printf "%8.1f  %s\n", step[o] / 1000, o }' "$log" | sort -rn | head -10

processes=$(ctest --test-dir "$build" -N | awk '/Total Tests:/ { print $3 }')
echo "test processes: $processes"

# The program with the most shared libraries shows the start-up cost; it runs
# no case at all, so only loading and sanitizer start-up are measured.
idle=$(ls -S "$build"/tests/*_tests 2>/dev/null | head -1)
if [ -n "$idle" ]; then
  echo "$(basename "$idle") loads $(ldd "$idle" | grep -c "$PWD/$build/") of this tree's shared libraries"
  python3 - "$idle" <<'EOF'
import os, resource, subprocess, sys
program = sys.argv[1]
runs = 5
env = dict(os.environ, ASAN_OPTIONS="detect_leaks=0")
for _ in range(runs):
    subprocess.run([program, "--gtest_filter=-*"], stdout=subprocess.DEVNULL, env=env, check=True)
usage = resource.getrusage(resource.RUSAGE_CHILDREN)
print(f"idle test process ({os.path.basename(program)}): "
      f"{(usage.ru_utime + usage.ru_stime) / runs:.2f} s CPU "
      f"({usage.ru_utime / runs:.2f} user, {usage.ru_stime / runs:.2f} sys)")
EOF
fi

if [ "${1:-}" = "--run" ]; then
  for cores in 2 all; do
    start=$(date +%s)
    if [ "$cores" = 2 ]; then
      taskset -c 0,1 ./test.sh >/tmp/ci-cost-$cores.log 2>&1 || true
    else
      ./test.sh >/tmp/ci-cost-$cores.log 2>&1 || true
    fi
    echo "./test.sh on $cores cores: $(( $(date +%s) - start )) s ($(tail -1 /tmp/ci-cost-$cores.log))"
  done
fi
