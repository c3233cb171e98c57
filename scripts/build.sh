#!/bin/sh
# build.sh PRESET [cmake options...]: configures the project with a preset of
# CMakePresets.json (plain: build/, sanitize: build-sanitize/, bench:
# build-bench/) and builds it.
set -e
cd "$(dirname "$0")/.."
preset="$1"; shift
cmake --preset "$preset" "$@" >/dev/null
cmake --build --preset "$preset" -j "$(nproc)"
