#!/usr/bin/env bash
# Installs what the game needs, builds it and starts it. Arguments go to the game
# (for example: ./tools/run.sh --headless --console).
#
# Without --score-server the game gets a score server of its own: kestrovan-scored on loopback
# with its own SQLite file in its data folder, stopped when the game ends, so the leaderboards
# work on a fresh machine with no network.
set -euo pipefail
cd "$(dirname "$0")/.."
./tools/install-deps.sh
cmake --preset release >/dev/null

own_server=1
for arg in "$@"; do
    case "$arg" in --score-server | --score-server=*) own_server=0 ;; esac
done
targets=(kestrovan-dash)
# The server is built with the game once its sources are in the tree.
if [[ $own_server == 1 && -f server/scored/CMakeLists.txt ]]; then targets+=(kestrovan-scored); fi
cmake --build --preset release -j "$(nproc)" --target "${targets[@]}"

server_bin=./build/release/server/scored/kestrovan-scored
if [[ $own_server == 0 || ! -x $server_bin ]]; then
    exec ./build/release/kestrovan-dash "$@"
fi

data="${XDG_DATA_HOME:-$HOME/.local/share}/kestrovan-scored"
mkdir -p "$data"
# A free loopback port, asked of the kernel.
port=$(python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
"$server_bin" --listen "127.0.0.1:$port" --data-dir "$data" --database "$data/local-scores.db" \
    --log-level warn 2>>"$data/local-server.log" &
server_pid=$!
trap 'kill "$server_pid" 2>/dev/null; wait "$server_pid" 2>/dev/null || true' EXIT
for _ in $(seq 1 100); do
    if python3 -c "import urllib.request,sys; urllib.request.urlopen(sys.argv[1], timeout=1)" \
        "http://127.0.0.1:$port/health" 2>/dev/null; then break; fi
    if ! kill -0 "$server_pid" 2>/dev/null; then
        echo "run.sh: the local score server did not start (see $data/local-server.log); playing without it" >&2
        break
    fi
    sleep 0.05
done
./build/release/kestrovan-dash --score-server "http://127.0.0.1:$port/" "$@"
