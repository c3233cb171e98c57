#!/bin/sh
# Installs what is missing, builds, and runs every test twice: once in the
# plain build and once under AddressSanitizer and UndefinedBehaviorSanitizer
# (the presets plain and sanitize of CMakePresets.json).
set -e
cd "$(dirname "$0")/.."
./scripts/deps.sh
./scripts/build.sh plain
ctest --preset plain -j "$(nproc)"
./scripts/build.sh sanitize
ctest --preset sanitize -j "$(nproc)"
