#!/bin/sh
set -e
cd "$(dirname "$0")/.."
./scripts/deps.sh
./scripts/build.sh build
echo "nothing to run yet"
