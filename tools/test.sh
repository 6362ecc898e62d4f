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
# On CI a machine that cannot make a GL context fails the GL tests rather than skipping them.
if [ -n "${CI:-}" ]; then export KD_REQUIRE_GL=1; fi

cmake --preset release
cmake --build --preset release -j "$jobs"
ctest --preset release -j "$jobs"

# The sanitize test preset sets the sanitizers' options. Two matter here:
# - intercept_tls_get_addr=0: this compiler's leak checker guesses the size of a library's
#   thread-local block from a header that this C library no longer writes; when the block
#   lands 16 bytes past a page boundary (it happened to the GL driver's shader compiler on two
#   cores) it reads a bogus range and crashes at exit after every test has passed. Those blocks
#   stay reachable through the thread's own TLS and are still scanned without it.
# - tools/sanitizer/lsan.supp: what the GL driver keeps for the process's life; leaks of ours
#   still fail.
cmake --preset sanitize
cmake --build --preset sanitize -j "$jobs"
ctest --preset sanitize -j "$jobs"

# The recorded autopilot runs must replay to the same hashes in both builds.
if ! diff -u build/release/replay-hashes.txt build/sanitize/replay-hashes.txt; then
    echo "test.sh: the replays of the autopilot runs differ between the release and sanitizer builds" >&2
    exit 1
fi
echo "test.sh: all tests passed in the release and sanitizer builds; replays agree across them"
