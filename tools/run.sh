#!/usr/bin/env bash
# Installs what the game needs, builds it and starts it. Arguments go to the game
# (for example: ./tools/run.sh --headless --console).
set -euo pipefail
cd "$(dirname "$0")/.."
./tools/install-deps.sh
cmake --preset release >/dev/null
cmake --build --preset release -j "$(nproc)" --target kestrovan-dash

# The two-player race: without --room-server the game gets a room service of its own on
# loopback, so two games on this machine can race. A second game finds the first one's service
# on the port and shares it; the service stops with the game that started it.
args=("$@")
if [[ " $* " != *" --room-server "* ]]; then
  cmake --build --preset release -j "$(nproc)" --target kestrovan-roomd
  port="${KD_ROOM_PORT:-5056}"
  ./build/release/server/roomd/kestrovan-roomd --bind 127.0.0.1 --port "$port" \
    2>>"${TMPDIR:-/tmp}/kestrovan-roomd.log" &
  roomd=$!
  sleep 0.3
  if kill -0 "$roomd" 2>/dev/null; then
    trap 'kill "$roomd" 2>/dev/null; wait "$roomd" 2>/dev/null || true' EXIT
  fi
  args+=(--room-server "127.0.0.1:$port")
  ./build/release/kestrovan-dash "${args[@]}"
  exit $?
fi
exec ./build/release/kestrovan-dash "${args[@]}"
