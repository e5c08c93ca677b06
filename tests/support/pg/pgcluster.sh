#!/bin/sh
# A throw-away PostgreSQL server for the tests.
#   pgcluster.sh start <state-folder>   make a cluster in a fresh temporary
#                                       folder and start it; writes the
#                                       connect text to <state-folder>/connect.txt
#   pgcluster.sh stop <state-folder>    stop it and remove its folder
#   pgcluster.sh pause|resume <state-folder>   stop it and start it again on
#                                       the same port (a server that goes
#                                       away in the middle of a session)
# The tests' server skips the disk flushes a real one makes (fsync,
# full_page_writes, synchronous_commit off): the tests drop their databases
# anyway.  QSR_PG_DURABLE=1 starts it with the server's own settings, as an
# office's server runs, for measurements such as CalcBench's server line.
# The server listens on a Unix socket inside its own folder and on a free
# loopback port (never the usual 5432), so that it never meets an
# installed server.  The socket lets the tests in as the superuser; the
# port asks for a password (scram-sha-256), as an office's server does.  A root caller (CI) runs it as the postgres user, which
# the server demands.  Any failure to start exits non-zero.
set -eu

mode=${1:-}
state=${2:-}
[ -n "$mode" ] && [ -n "$state" ] || { echo "use: $0 start|stop|pause|resume <state-folder>" >&2; exit 2; }

as_owner() {
    if [ "$(id -u)" -eq 0 ]; then
        runuser -u postgres -- "$@"
    else
        "$@"
    fi
}

case "$mode" in
start)
    bindir=""
    for d in $(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V); do
        [ -x "$d/initdb" ] && [ -x "$d/pg_ctl" ] && bindir=$d
    done
    [ -n "$bindir" ] || { echo "pgcluster: no PostgreSQL server found under /usr/lib/postgresql (apt-get install postgresql)" >&2; exit 1; }
    mkdir -p "$state"
    # A cluster left by an earlier run that was cut short goes first.
    if [ -f "$state/folder" ]; then "$0" stop "$state" || true; fi
    root=$(mktemp -d /tmp/qsr-pg.XXXXXX)
    echo "$root" >"$state/folder"
    chmod 0700 "$root"
    [ "$(id -u)" -eq 0 ] && chown postgres: "$root"
    as_owner "$bindir/initdb" -D "$root/data" -U postgres --auth-local=trust --auth-host=scram-sha-256 -E UTF8 --locale=C.UTF-8 >"$root/initdb.log" 2>&1 ||
        { cat "$root/initdb.log" >&2; exit 1; }
    echo "$bindir" >"$state/bindir"
    started=""
    settings="-c fsync=off -c full_page_writes=off -c synchronous_commit=off"
    [ "${QSR_PG_DURABLE:-0}" = 1 ] && settings=""
    for attempt in 1 2 3 4 5 6 7 8; do
        # A port in the dynamic range, not in use at this moment; another
        # program may still take it first, and then the next one is tried.
        port=$(( 20000 + ( $(od -An -N2 -tu2 /dev/urandom | tr -d ' ') % 30000 ) ))
        if ss -ltnH "( sport = :$port )" 2>/dev/null | grep -q .; then continue; fi
        if as_owner "$bindir/pg_ctl" -D "$root/data" -l "$root/server.log" -w -t 60 \
            -o "-p $port -k $root -c listen_addresses=127.0.0.1 $settings -c max_connections=200" \
            start >/dev/null 2>&1; then
            started=1
            break
        fi
        as_owner "$bindir/pg_ctl" -D "$root/data" -m immediate stop >/dev/null 2>&1 || true
    done
    if [ -z "$started" ]; then
        cat "$root/server.log" >&2 2>/dev/null || true
        echo "pgcluster: the server did not start" >&2
        exit 1
    fi
    printf 'host=%s port=%s user=postgres dbname=postgres\n' "$root" "$port" >"$state/connect.txt"
    echo "pgcluster: server on port $port, socket in $root"
    ;;
pause)
    # The server stops, its folder stays: resume starts it again.
    root=$(cat "$state/folder")
    bindir=$(cat "$state/bindir")
    as_owner "$bindir/pg_ctl" -D "$root/data" -m fast -w stop >/dev/null 2>&1
    ;;
resume)
    root=$(cat "$state/folder")
    bindir=$(cat "$state/bindir")
    port=$(sed 's/.*port=\([0-9]*\).*/\1/' "$state/connect.txt")
    as_owner "$bindir/pg_ctl" -D "$root/data" -l "$root/server.log" -w -t 60 \
        -o "-p $port -k $root -c listen_addresses=127.0.0.1 -c fsync=off -c max_connections=200" \
        start >/dev/null 2>&1
    ;;
stop)
    [ -f "$state/folder" ] || exit 0
    root=$(cat "$state/folder")
    bindir=$(cat "$state/bindir" 2>/dev/null || true)
    if [ -n "$bindir" ] && [ -d "$root/data" ]; then
        as_owner "$bindir/pg_ctl" -D "$root/data" -m fast -w stop >/dev/null 2>&1 || true
    fi
    case "$root" in /tmp/qsr-pg.*) rm -rf "$root" ;; esac
    rm -f "$state/folder" "$state/bindir" "$state/connect.txt"
    ;;
*)
    echo "use: $0 start|stop|pause|resume <state-folder>" >&2
    exit 2
    ;;
esac
