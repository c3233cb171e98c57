#!/usr/bin/env bash
# Fuzzes the command loop over the word channel for a given time with libFuzzer under the
# address and undefined-behaviour sanitizers.
#
#   bench/fuzz_loop.sh [SECONDS] [JOBS]
#
# SECONDS (default 60) is the running time; JOBS (default 1) parallel
# fuzzing processes.  The seed corpus is tests/loop/fuzz_corpus (read
# only); new inputs go to build-fuzz/loop-corpus, crashes to build-fuzz/loop-crashes.
# The last line printed is the number of inputs run.
set -euo pipefail
seconds=${1:-60}
jobs=${2:-1}
root=$(cd "$(dirname "$0")/.." && pwd)
build=$root/build-fuzz

command -v clang++ >/dev/null || { echo "clang++ is needed (apt-get install clang)" >&2; exit 1; }
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ \
  -DCMAKE_C_COMPILER=clang -DQUARN_FUZZ=ON -DQUARN_SANITIZE=ON >/dev/null
cmake --build "$build" -j4 --target loop_fuzz >/dev/null

mkdir -p "$build/loop-corpus" "$build/loop-crashes"
log=$build/fuzz_loop.log
# The server library never gives memory back, by design: its names, and a
# new block of term cells each time the number of variables changes.  Leak
# detection would report every input, and one process would grow without
# bound, so the fuzzer runs in fork mode: short-lived children, restarted
# when their memory passes the limit.
cd "$build"  # fork mode writes its logs in the working directory
ASAN_OPTIONS=detect_leaks=0 "$build/bin/loop_fuzz" "$build/loop-corpus" "$root/tests/loop/fuzz_corpus" \
  -fork="$jobs" -max_total_time="$seconds" -artifact_prefix="$build/loop-crashes/" \
  -rss_limit_mb=2048 -max_len=65536 -timeout=20 >"$log" 2>&1 || status=$?
grep -E "ERROR|SUMMARY|DONE" "$log" | sort | uniq -c || true
# Fork mode prints the total count of inputs on its progress lines: "#N: cov: ...".
runs=$(grep -o '^#[0-9]*' "$log" | tr -d '#' | sort -n | tail -1)
grep '^#[0-9]*:' "$log" | tail -1 || true
echo "artifacts: $(ls "$build/loop-crashes" | wc -l) in $build/loop-crashes"
# A child that passes the memory limit leaves the input it was running as an
# oom- artifact, mostly because of what earlier inputs left.  Each is run
# alone: one that still passes the limit is a fault of its own.
genuine=0
for f in "$build"/crashes/oom-*; do
  [ -e "$f" ] || continue
  ASAN_OPTIONS=detect_leaks=0 "$build/bin/loop_fuzz" -rss_limit_mb=2048 "$f" >/dev/null 2>&1 || {
    echo "out of memory alone: $f"
    genuine=$((genuine + 1))
  }
done
echo "inputs out of memory when run alone: $genuine"
echo "inputs run: $runs"
exit "${status:-0}"
