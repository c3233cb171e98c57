#!/usr/bin/env bash
# Fuzzes one parser of the stand-alone server for a given time with
# libFuzzer under the address and undefined-behaviour sanitizers.
#
#   bench/fuzz.sh TARGET [SECONDS] [JOBS]
#
# TARGET is `reader` (the text input reader, seeds in
# tests/server/fuzz_corpus), `loop` (the command loop over the word
# channel, seeds in tests/loop/fuzz_corpus), or their prime-field
# counterparts `modp_reader` (seeds in tests/modp_server/fuzz_corpus) and
# `modp_loop` (seeds in tests/modp_loop/fuzz_corpus).  SECONDS (default 60) is the
# running time; JOBS (default 1) parallel fuzzing processes.  New inputs go
# to build-fuzz/TARGET-corpus, crashes to build-fuzz/TARGET-crashes.  The
# last line printed is the number of inputs run.
set -euo pipefail
target=${1:?usage: bench/fuzz.sh reader|loop|modp_reader|modp_loop [SECONDS] [JOBS]}
seconds=${2:-60}
jobs=${3:-1}
root=$(cd "$(dirname "$0")/.." && pwd)
build=$root/build-fuzz
case $target in
  reader) seeds=$root/tests/server/fuzz_corpus; max_len=200000 ;;
  loop) seeds=$root/tests/loop/fuzz_corpus; max_len=65536 ;;
  modp_reader) seeds=$root/tests/modp_server/fuzz_corpus; max_len=200000 ;;
  modp_loop) seeds=$root/tests/modp_loop/fuzz_corpus; max_len=65536 ;;
  *) echo "bench/fuzz.sh: unknown target $target (reader, loop, modp_reader or modp_loop)" >&2; exit 1 ;;
esac
fuzzer=$build/bin/${target}_fuzz
corpus=$build/$target-corpus
crashes=$build/$target-crashes

command -v clang++ >/dev/null || { echo "clang++ is needed (apt-get install clang)" >&2; exit 1; }
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ \
  -DCMAKE_C_COMPILER=clang -DQUARN_FUZZ=ON -DQUARN_SANITIZE=ON >/dev/null
cmake --build "$build" -j3 --target "${target}_fuzz" >/dev/null

mkdir -p "$corpus" "$crashes"
log=$build/fuzz_$target.log
# The file commands of the loop targets work in a directory of this run,
# one subdirectory per fuzzing process, all removed at the end.
files=$(mktemp -d "$build/$target-files.XXXXXX")
trap 'rm -rf "$files"' EXIT
export LOOP_FUZZ_DIR=$files
# The server library never gives memory back, by design: its names, and a
# new block of term cells each time the number of variables changes.  Leak
# detection would report every input, and one process would grow without
# bound, so the fuzzer runs in fork mode: short-lived children, restarted
# when their memory passes the limit.
cd "$build"  # fork mode writes its logs in the working directory
ASAN_OPTIONS=detect_leaks=0 "$fuzzer" "$corpus" "$seeds" \
  -fork="$jobs" -max_total_time="$seconds" -artifact_prefix="$crashes/" \
  -rss_limit_mb=2048 -max_len="$max_len" -timeout=20 >"$log" 2>&1 || status=$?
grep -E "ERROR|SUMMARY|DONE" "$log" | sort | uniq -c || true
# Fork mode prints the total count of inputs on its progress lines: "#N: cov: ...".
runs=$(grep -o '^#[0-9]*' "$log" | tr -d '#' | sort -n | tail -1)
grep '^#[0-9]*:' "$log" | tail -1 || true
echo "artifacts: $(ls "$crashes" | wc -l) in $crashes"
# A child that passes the memory limit leaves the input it was running as an
# oom- artifact, mostly because of what earlier inputs left.  Each is run
# alone: one that still passes the limit is a fault of its own.
genuine=0
for f in "$crashes"/oom-*; do
  [ -e "$f" ] || continue
  ASAN_OPTIONS=detect_leaks=0 "$fuzzer" -rss_limit_mb=2048 -timeout=300 "$f" >/dev/null 2>&1 || {
    echo "out of memory alone: $f"
    genuine=$((genuine + 1))
  }
done
echo "inputs out of memory when run alone: $genuine"
echo "inputs run: $runs"
exit "${status:-0}"
