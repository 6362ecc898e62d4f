#!/usr/bin/env bash
# Starts or stops the scratch PostgreSQL that the score server's tests share:
#   pg-cluster.sh start DIR   initdb in DIR, start on a free loopback port, write DIR/conninfo
#   pg-cluster.sh stop DIR    stop it and remove DIR
# Without PostgreSQL's binaries, start writes DIR/skipped and the tests skip with that reason.
# initdb refuses to run as root, so as root the cluster belongs to nobody.
set -euo pipefail
action="$1" dir="$2"
bin="$(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V | tail -n 1 || true)"
as=()
[ "$(id -u)" -ne 0 ] || as=(runuser -u nobody --)

case "$action" in
start)
    rm -rf "$dir"
    mkdir -p "$dir"
    if [ -z "$bin" ] || [ ! -x "$bin/initdb" ]; then
        echo "PostgreSQL is not installed (no initdb under /usr/lib/postgresql)" > "$dir/skipped"
        exit 0
    fi
    [ ${#as[@]} -eq 0 ] || chown nobody "$dir"
    "${as[@]}" "$bin/initdb" -D "$dir/data" -U scored -A trust -E UTF8 --no-sync > "$dir/initdb.log" 2>&1
    # A port from a range the system does not hand out on its own; try the next when taken.
    for _ in $(seq 1 20); do
        port=$(( 20000 + RANDOM % 10000 ))
        if "${as[@]}" "$bin/pg_ctl" -D "$dir/data" -l "$dir/server.log" -w -t 30 \
            -o "-p $port -k $dir -c listen_addresses=127.0.0.1 -c fsync=off" start > "$dir/pg_ctl.log" 2>&1; then
            echo "postgresql://scored@127.0.0.1:$port/postgres" > "$dir/conninfo"
            exit 0
        fi
    done
    cat "$dir/server.log" >&2
    exit 1
    ;;
stop)
    if [ -f "$dir/conninfo" ]; then
        "${as[@]}" "$bin/pg_ctl" -D "$dir/data" -m fast -w stop > /dev/null 2>&1 || true
    fi
    rm -rf "$dir"
    ;;
*)
    echo "usage: pg-cluster.sh start|stop DIR" >&2
    exit 2
    ;;
esac
