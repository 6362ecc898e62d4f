#!/usr/bin/env bash
# Installs what the project needs, builds it twice (Release, and again with the address and
# undefined-behaviour sanitizers) and runs every test in both builds.
set -euo pipefail
cd "$(dirname "$0")/.."
./tools/install-deps.sh
jobs=$(nproc)

# The committed .clang-format is the house style; a file that drifts from it fails the run.
./tools/check-format.sh

export ALSOFT_DRIVERS=null SDL_AUDIODRIVER=dummy

cmake --preset release
cmake --build --preset release -j "$jobs"
ctest --preset release -j "$jobs"

cmake --preset sanitize
cmake --build --preset sanitize -j "$jobs"
ctest --preset sanitize -j "$jobs"

# The recorded autopilot runs must replay to the same hashes in both builds.
if ! diff -u build/release/replay-hashes.txt build/sanitize/replay-hashes.txt; then
    echo "test.sh: the replays of the autopilot runs differ between the release and sanitizer builds" >&2
    exit 1
fi
echo "test.sh: all tests passed in the release and sanitizer builds; replays agree across them"
