#!/usr/bin/env bash
# A throwaway PostgreSQL 15 server for the tests: a fresh cluster in a temporary folder
# under /tmp, reachable only on 127.0.0.1 at a free port, with a login role, the database
# "datarendah" owned by that role, and a libpq password file. Nothing of it outlives the run.
#
# Two ways to use it:
#   source scripts/pg-throwaway.sh
#   trap pg_throwaway_stop EXIT        # the caller owns the traps
#   pg_throwaway_start                 # exits the shell (status 1) if the server cannot start
#   ... MARKORA_TEST_PG_HOST, MARKORA_TEST_PG_PORT, MARKORA_TEST_PG_USER, PGPASSFILE are exported
#   (and MARKORA_TEST_PG_WORKSTATION_USER: a second login role with no rights of its own, for
#   the tests of a set-up where the workstations' role is not the tables' owner)
#
#   scripts/pg-throwaway.sh [COMMAND...]
#   starts the server, runs COMMAND (default: an interactive shell) with those variables,
#   stops the server however COMMAND ends, and exits with COMMAND's status.
#
# The role's password is random for each run. It is written only into the password file
# (mode 0600, owned by whoever runs this); it is never printed, never on a command line,
# and statement text is kept out of the server log.
#
# Run as root, the server programs run as the "postgres" user (initdb refuses root);
# otherwise they run as the current user.
#
# Settings (environment):
#   MARKORA_TEST_PG_BIN        server programs (default /usr/lib/postgresql/15/bin)
#   MARKORA_TEST_PG_PORT_FROM  first TCP port to try (default 55432); 100 ports are tried
set -euo pipefail

PG_THROWAWAY_BIN=${MARKORA_TEST_PG_BIN:-/usr/lib/postgresql/15/bin}
PG_THROWAWAY_ROLE=markora_test
PG_THROWAWAY_WORKSTATION_ROLE=markora_test_ws
PG_THROWAWAY_DB=datarendah

# State of the running server; empty when there is none.
PG_THROWAWAY_DIR=""     # temporary top folder, owned by the caller
PG_THROWAWAY_PGDIR=""   # server-side folder (data, sockets, log), owned by the server user
PG_THROWAWAY_DATA=""
PG_THROWAWAY_LOG=""
PG_THROWAWAY_PORT=""

# Runs a server program as the server user, from a folder that user can enter.
_pg_as_server() {
    (
        cd "$PG_THROWAWAY_DIR"
        if ((EUID == 0)); then
            exec runuser -u postgres -- "$@"
        else
            exec "$@"
        fi
    )
}

# Prints a message and the end of the server log, then leaves with status 1.
_pg_fail() {
    echo "pg: $*" >&2
    if [[ -n $PG_THROWAWAY_LOG && -s $PG_THROWAWAY_LOG ]]; then
        echo "pg: ---- log pelayan ($PG_THROWAWAY_LOG) ----" >&2
        tail -n 100 "$PG_THROWAWAY_LOG" >&2 || true
        echo "pg: ---- tamat log ----" >&2
    fi
    exit 1
}

# True when something already accepts TCP connections on 127.0.0.1:$1.
_pg_port_busy() {
    (: <"/dev/tcp/127.0.0.1/$1") 2>/dev/null
}

pg_throwaway_start() {
    if [[ -n $PG_THROWAWAY_DIR ]]; then
        echo "pg: pelayan sementara sudah berjalan." >&2
        return 0
    fi
    local b=$PG_THROWAWAY_BIN
    [[ -x $b/initdb && -x $b/pg_ctl && -x $b/pg_isready ]] ||
        _pg_fail "program pelayan PostgreSQL 15 tiada di $b (jalankan scripts/deps.sh)."
    command -v psql >/dev/null || _pg_fail "psql tiada (jalankan scripts/deps.sh)."
    if ((EUID == 0)); then
        id postgres >/dev/null 2>&1 || _pg_fail "pengguna sistem 'postgres' tiada (pakej postgresql-15)."
    fi

    # Folders. The top folder belongs to the caller and keeps the password file; the
    # server user may only pass through it (0711) to its own folder.
    PG_THROWAWAY_DIR=$(mktemp -d /tmp/markora-pg.XXXXXXXX)
    chmod 0711 "$PG_THROWAWAY_DIR"
    PG_THROWAWAY_PGDIR=$PG_THROWAWAY_DIR/server
    PG_THROWAWAY_DATA=$PG_THROWAWAY_PGDIR/data
    PG_THROWAWAY_LOG=$PG_THROWAWAY_PGDIR/server.log
    mkdir -m 0700 "$PG_THROWAWAY_PGDIR"
    if ((EUID == 0)); then
        chown postgres:postgres "$PG_THROWAWAY_PGDIR"
    fi
    _pg_as_server touch "$PG_THROWAWAY_LOG"

    # The cluster. "trust" here only so initdb asks for no superuser password;
    # pg_hba.conf is replaced just below.
    _pg_as_server "$b/initdb" -D "$PG_THROWAWAY_DATA" -U postgres -A trust \
        -E UTF8 --locale=C.UTF-8 --no-sync >"$PG_THROWAWAY_PGDIR/initdb.log" 2>&1 ||
        { cat "$PG_THROWAWAY_PGDIR/initdb.log" >&2; _pg_fail "initdb gagal."; }

    # Superuser only over the private unix socket; everyone else by password over TCP.
    _pg_as_server tee "$PG_THROWAWAY_DATA/pg_hba.conf" >/dev/null <<'EOF'
# TYPE  DATABASE  USER      ADDRESS        METHOD
local   all       postgres                 trust
host    all       all       127.0.0.1/32   scram-sha-256
EOF
    # Durability is not wanted for a server that is thrown away; speed is.
    _pg_as_server tee -a "$PG_THROWAWAY_DATA/postgresql.conf" >/dev/null <<EOF

# Throwaway test server
listen_addresses = '127.0.0.1'
unix_socket_directories = '$PG_THROWAWAY_PGDIR'
password_encryption = scram-sha-256
log_min_error_statement = panic
fsync = off
synchronous_commit = off
full_page_writes = off
EOF

    # Start on the first free port. Another run may take a port between the check and the
    # start, so a bind failure moves on to the next port; any other failure is final.
    local port=${MARKORA_TEST_PG_PORT_FROM:-55432} last=$((${MARKORA_TEST_PG_PORT_FROM:-55432} + 99))
    local started=0 lines out
    for (( ; port <= last; port++)); do
        _pg_port_busy "$port" && continue
        lines=$(wc -l <"$PG_THROWAWAY_LOG")
        if out=$(_pg_as_server "$b/pg_ctl" -D "$PG_THROWAWAY_DATA" -l "$PG_THROWAWAY_LOG" \
            -o "-p $port" -w -t 60 start 2>&1); then
            started=1
            break
        fi
        if tail -n +"$((lines + 1))" "$PG_THROWAWAY_LOG" |
            grep -qE 'could not bind|Address already in use|could not create any TCP/IP sockets'; then
            continue
        fi
        echo "$out" >&2
        _pg_fail "pelayan PostgreSQL gagal dimulakan."
    done
    ((started)) || _pg_fail "tiada port TCP bebas dari ${MARKORA_TEST_PG_PORT_FROM:-55432} hingga $last."
    PG_THROWAWAY_PORT=$port

    "$b/pg_isready" -q -h 127.0.0.1 -p "$port" -t 30 ||
        _pg_fail "pelayan tidak bersedia di 127.0.0.1:$port."

    # Role with a fresh random password, and its database. The SQL goes through stdin over
    # the unix socket, so the password is on no command line.
    local password password2
    password=$(head -c 24 /dev/urandom | od -An -tx1 | tr -d ' \n')
    password2=$(head -c 24 /dev/urandom | od -An -tx1 | tr -d ' \n')
    ((${#password} == 48 && ${#password2} == 48)) || _pg_fail "kata laluan rawak tidak dapat dijana."
    psql -X -q -v ON_ERROR_STOP=1 -h "$PG_THROWAWAY_PGDIR" -p "$port" -U postgres -d postgres \
        >/dev/null <<EOF || _pg_fail "peranan atau pangkalan data tidak dapat dicipta."
CREATE ROLE $PG_THROWAWAY_ROLE LOGIN PASSWORD '$password';
CREATE ROLE $PG_THROWAWAY_WORKSTATION_ROLE LOGIN PASSWORD '$password2';
CREATE DATABASE $PG_THROWAWAY_DB OWNER $PG_THROWAWAY_ROLE;
EOF

    # The libpq password file: libpq ignores it unless it is 0600 and ours.
    local passfile=$PG_THROWAWAY_DIR/pgpass
    (
        umask 077
        printf '127.0.0.1:%s:*:%s:%s\n' "$port" "$PG_THROWAWAY_ROLE" "$password" >"$passfile"
        printf '127.0.0.1:%s:*:%s:%s\n' "$port" "$PG_THROWAWAY_WORKSTATION_ROLE" "$password2" \
            >>"$passfile"
    )
    chmod 0600 "$passfile"
    password="" password2=""

    unset PGPASSWORD PGHOST PGHOSTADDR PGPORT PGUSER PGDATABASE PGSERVICE PGSERVICEFILE PGOPTIONS
    export MARKORA_TEST_PG_HOST=127.0.0.1
    export MARKORA_TEST_PG_PORT=$port
    export MARKORA_TEST_PG_USER=$PG_THROWAWAY_ROLE
    export MARKORA_TEST_PG_WORKSTATION_USER=$PG_THROWAWAY_WORKSTATION_ROLE
    export PGPASSFILE=$passfile

    # Prove the tests' way in works: TCP, password from the file, never a prompt (-w).
    local who
    who=$(psql -X -w -At -d "host=127.0.0.1 port=$port user=$PG_THROWAWAY_ROLE dbname=$PG_THROWAWAY_DB" \
        -c 'SELECT current_user' 2>&1) || _pg_fail "sambungan ujian dengan fail kata laluan gagal: $who"
    [[ $who == "$PG_THROWAWAY_ROLE" ]] || _pg_fail "sambungan ujian memberi pengguna '$who'."

    echo "pg: pelayan sementara PostgreSQL di 127.0.0.1:$PG_THROWAWAY_PORT (peranan $PG_THROWAWAY_ROLE, pangkalan data $PG_THROWAWAY_DB)."
}

# Stops the server and removes its folder. Safe to call more than once and from traps:
# it never fails, so it cannot change the caller's exit status.
pg_throwaway_stop() {
    [[ -n $PG_THROWAWAY_DIR ]] || return 0
    local b=$PG_THROWAWAY_BIN pid
    if [[ -f $PG_THROWAWAY_DATA/postmaster.pid ]]; then
        _pg_as_server "$b/pg_ctl" -D "$PG_THROWAWAY_DATA" -m fast -w -t 30 stop >/dev/null 2>&1 ||
            _pg_as_server "$b/pg_ctl" -D "$PG_THROWAWAY_DATA" -m immediate -w -t 10 stop >/dev/null 2>&1 ||
            true
    fi
    # Last resort: the postmaster is still there (its pid is the file's first line).
    if [[ -f $PG_THROWAWAY_DATA/postmaster.pid ]]; then
        pid=$(head -n 1 "$PG_THROWAWAY_DATA/postmaster.pid" 2>/dev/null || true)
        if [[ $pid =~ ^[0-9]+$ ]]; then
            kill -KILL "$pid" 2>/dev/null || true
        fi
    fi
    rm -rf -- "$PG_THROWAWAY_DIR" || true
    unset PGPASSFILE MARKORA_TEST_PG_HOST MARKORA_TEST_PG_PORT MARKORA_TEST_PG_USER \
        MARKORA_TEST_PG_WORKSTATION_USER
    PG_THROWAWAY_DIR="" PG_THROWAWAY_PGDIR="" PG_THROWAWAY_DATA="" PG_THROWAWAY_LOG="" PG_THROWAWAY_PORT=""
    echo "pg: pelayan sementara dihentikan."
}

# Called as a program rather than sourced: start, run the command, stop.
if [[ ${BASH_SOURCE[0]} == "$0" ]]; then
    trap pg_throwaway_stop EXIT
    trap 'exit 130' INT
    trap 'exit 143' TERM
    pg_throwaway_start
    status=0
    if (($# > 0)); then
        "$@" || status=$?
    else
        "${SHELL:-bash}" || status=$?
    fi
    exit "$status"
fi
