#!/bin/sh
# Installs what is missing, builds, and runs every test twice: once in a plain
# build and once under AddressSanitizer and UndefinedBehaviorSanitizer.
set -e
cd "$(dirname "$0")/.."
./scripts/deps.sh
./scripts/build.sh build
(cd build && ctest --output-on-failure -j "$(nproc)")
./scripts/build.sh build-sanitize -DQUARN_SANITIZE=ON -DCMAKE_BUILD_TYPE=Debug
(cd build-sanitize && ASAN_OPTIONS=detect_leaks=1 ctest --output-on-failure -j "$(nproc)")
