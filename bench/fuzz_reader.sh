#!/bin/sh
# Fuzzes the text input reader: bench/fuzz_reader.sh [SECONDS] [JOBS] (see bench/fuzz.sh).
exec "$(dirname "$0")/fuzz.sh" reader "$@"
