#!/bin/sh
# Fuzzes the command loop over the word channel: bench/fuzz_loop.sh [SECONDS] [JOBS] (see bench/fuzz.sh).
exec "$(dirname "$0")/fuzz.sh" loop "$@"
