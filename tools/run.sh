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
own_rooms=1
for arg in "$@"; do
    case "$arg" in
        --score-server | --score-server=*) own_server=0 ;;
        --room-server | --room-server=*) own_rooms=0 ;;
    esac
done
targets=(kestrovan-dash)
[[ $own_server == 1 ]] && targets+=(kestrovan-scored)
[[ $own_rooms == 1 ]] && targets+=(kestrovan-roomd)
cmake --build --preset release -j "$(nproc)" --target "${targets[@]}"

args=("$@")
pids=()
trap 'for p in "${pids[@]}"; do kill "$p" 2>/dev/null; wait "$p" 2>/dev/null || true; done' EXIT

# Leaderboards, missions and the challenge: without --score-server the game gets a score server
# of its own on a free loopback port, with its own SQLite file.
if [[ $own_server == 1 ]]; then
    data="${XDG_DATA_HOME:-$HOME/.local/share}/kestrovan-scored"
    mkdir -p "$data"
    port=$(python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
    ./build/release/server/scored/kestrovan-scored --listen "127.0.0.1:$port" --data-dir "$data" \
        --database "$data/local-scores.db" --log-level warn 2>>"$data/local-server.log" &
    server_pid=$!
    pids+=("$server_pid")
    for _ in $(seq 1 100); do
        if python3 -c "import urllib.request,sys; urllib.request.urlopen(sys.argv[1], timeout=1)" \
            "http://127.0.0.1:$port/health" 2>/dev/null; then
            args+=(--score-server "http://127.0.0.1:$port/")
            break
        fi
        if ! kill -0 "$server_pid" 2>/dev/null; then
            echo "run.sh: the local score server did not start (see $data/local-server.log); playing without it" >&2
            break
        fi
        sleep 0.05
    done
fi

# The two-player race: without --room-server the game gets a room service of its own on
# loopback, so two games on this machine can race. A second game finds the first one's service
# on the port and shares it; the service stops with the game that started it.
if [[ $own_rooms == 1 ]]; then
    room_port="${KD_ROOM_PORT:-5056}"
    ./build/release/server/roomd/kestrovan-roomd --bind 127.0.0.1 --port "$room_port" \
        2>>"${TMPDIR:-/tmp}/kestrovan-roomd.log" &
    roomd=$!
    sleep 0.3
    kill -0 "$roomd" 2>/dev/null && pids+=("$roomd")
    args+=(--room-server "127.0.0.1:$room_port")
fi

./build/release/kestrovan-dash "${args[@]}"
