#!/usr/bin/env bash
# Installs what the game needs, builds it and starts it. Arguments go to the game
# (for example: ./tools/run.sh --headless --console).
set -euo pipefail
cd "$(dirname "$0")/.."
./tools/install-deps.sh
cmake --preset release >/dev/null
cmake --build --preset release -j "$(nproc)" --target kestrovan-dash
exec ./build/release/kestrovan-dash "$@"
