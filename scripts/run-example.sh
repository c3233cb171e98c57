#!/bin/sh
# Installs what is missing, builds, and computes the reduced Groebner basis
# over the rationals of a bundled example through the plug-in library, as
# the host would (or of the system file given as argument).
set -e
cd "$(dirname "$0")/.."
./scripts/deps.sh
./scripts/build.sh plain
exec build/bin/tesk-run "${1:-examples/katsura6.in}"
