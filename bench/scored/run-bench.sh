#!/usr/bin/env bash
# The score server under the game's load at a million players, one server process on one
# core: SQLite (with and without the ranking cache), then PostgreSQL.
#
#   bench/scored/run-bench.sh [--build DIR] [--cpu N] [--load-cpus LIST] [--pg-cpus LIST]
#                             [--players N] [--seconds S] [--conns "16 64"] [--work DIR]
#                             [--no-postgres]
#
# Everything listens on 127.0.0.1 only; every load run ends after --seconds. The seeded
# SQLite file is kept in --work and copied for each run, since the mix posts into it.
set -euo pipefail
HERE="$(cd "$(dirname "$0")" && pwd)"
ROOT="$(cd "$HERE/../.." && pwd)"
BUILD="$ROOT/build/release" CPU=14 LOAD_CPUS=10-12 PG_CPUS=13 PLAYERS=1000000 SECS=10 CONNS="16 64"
WORK="${TMPDIR:-/tmp}/kd-scored-bench" PG=1 PORT=18290
while [ $# -gt 0 ]; do
    case "$1" in
        --build) BUILD="$2"; shift 2 ;;
        --cpu) CPU="$2"; shift 2 ;;
        --load-cpus) LOAD_CPUS="$2"; shift 2 ;;
        --pg-cpus) PG_CPUS="$2"; shift 2 ;;
        --players) PLAYERS="$2"; shift 2 ;;
        --seconds) SECS="$2"; shift 2 ;;
        --conns) CONNS="$2"; shift 2 ;;
        --work) WORK="$2"; shift 2 ;;
        --no-postgres) PG=; shift ;;
        *) echo "run-bench.sh: unknown argument $1" >&2; exit 2 ;;
    esac
done
SERVER="$BUILD/server/scored/kestrovan-scored" BENCH="$BUILD/bench/scored/scored_bench"
[ -x "$SERVER" ] && [ -x "$BENCH" ] || { echo "build kestrovan-scored and scored_bench first" >&2; exit 2; }
mkdir -p "$WORK"
SERVER_PID= PG_BIN= PG_AS=()

stop_server() {
    if [ -n "$SERVER_PID" ]; then
        kill -TERM "$SERVER_PID" 2>/dev/null || true
        wait "$SERVER_PID" 2>/dev/null || true
        SERVER_PID=
    fi
}
stop_pg() {
    [ -z "$PG_BIN" ] || [ ! -d "$WORK/pg/data" ] || "${PG_AS[@]}" "$PG_BIN/pg_ctl" -D "$WORK/pg/data" -m fast -w stop > /dev/null 2>&1 || true
}
trap 'stop_server; stop_pg' EXIT

start_server() {  # extra flags...
    taskset -c "$CPU" "$SERVER" --listen "127.0.0.1:$PORT" --rate-limit 0 --log-level warn "$@" \
        2> "$WORK/server.log" &
    SERVER_PID=$!
    for _ in $(seq 1 100); do
        (exec 3<>"/dev/tcp/127.0.0.1/$PORT") 2>/dev/null && return 0
        sleep 0.1
    done
    cat "$WORK/server.log" >&2
    exit 1
}

measure() {  # label
    taskset -c "$LOAD_CPUS" "$BENCH" load --port "$PORT" --players "$PLAYERS" --conns 16 --seconds 3 > /dev/null
    for c in $CONNS; do
        echo "$1 $(taskset -c "$LOAD_CPUS" "$BENCH" load --port "$PORT" --players "$PLAYERS" --conns "$c" --seconds "$SECS")"
    done
}

SEED="$WORK/seed-$PLAYERS.db"
if [ ! -s "$SEED" ]; then
    echo "== seeding $PLAYERS players into $SEED"
    rm -f "$SEED" "$SEED-wal" "$SEED-shm"
    "$BENCH" seed --players "$PLAYERS" --db "$SEED"
fi
fresh_copy() {
    rm -f "$WORK/run.db" "$WORK/run.db-wal" "$WORK/run.db-shm"
    cp "$SEED" "$WORK/run.db"
    sync "$WORK/run.db"  # else the first checkpoint flushes the whole copy mid-run
}

echo "== SQLite, server on core $CPU, load on $LOAD_CPUS, load average $(cut -d' ' -f1 /proc/loadavg)"
fresh_copy
start_server --db "$WORK/run.db"
measure sqlite
stop_server
fresh_copy
start_server --db "$WORK/run.db" --cache off
measure sqlite-nocache
stop_server

if [ -n "$PG" ]; then
    PG_BIN="$(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V | tail -n 1 || true)"
    if [ -z "$PG_BIN" ]; then echo "== PostgreSQL not installed: skipped"; exit 0; fi
    [ "$(id -u)" -ne 0 ] || PG_AS=(runuser -u nobody --)
    rm -rf "$WORK/pg" && mkdir -p "$WORK/pg"
    [ ${#PG_AS[@]} -eq 0 ] || chown nobody "$WORK/pg"
    "${PG_AS[@]}" "$PG_BIN/initdb" -D "$WORK/pg/data" -U scored -A trust -E UTF8 > "$WORK/pg/initdb.log" 2>&1
    # Commits are not waited for on disk, as with the SQLite file (synchronous = NORMAL).
    "${PG_AS[@]}" taskset -c "$PG_CPUS" "$PG_BIN/pg_ctl" -D "$WORK/pg/data" -l "$WORK/pg/server.log" -w \
        -o "-p $((PORT + 1)) -k $WORK/pg -c listen_addresses=127.0.0.1 -c shared_buffers=512MB -c synchronous_commit=off" \
        start > /dev/null
    URL="postgresql://scored@127.0.0.1:$((PORT + 1))/postgres"
    echo "== PostgreSQL on core(s) $PG_CPUS: seeding $PLAYERS players"
    "$BENCH" seed --players "$PLAYERS" --database "$URL"
    start_server --database "$URL"
    measure postgresql
    stop_server
    start_server --database "$URL" --cache off
    measure postgresql-nocache
    stop_server
fi
