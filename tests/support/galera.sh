#!/usr/bin/env bash
# A private three-node MariaDB Galera cluster on loopback, for the cluster tests.
#   galera.sh start DIR        -> starts nodes 1..3 under DIR and writes DIR/env-galera
#   galera.sh stop DIR         -> stops every node left running under DIR
#   galera.sh parar-no DIR N   -> kills node N (as a machine that dies: no clean shutdown)
#   galera.sh iniciar-no DIR N -> starts node N again; it rejoins and catches up
# Each node has its own folder, ports and socket; the nodes run as the `mysql` user, which
# the rsync state transfer needs (packages galera-4 and rsync).
set -euo pipefail

acao=${1:?start|stop|parar-no|iniciar-no}
base=${2:?pasta}
# shellcheck source=processos.sh
. "$(dirname "$0")/processos.sh"

provedor=/usr/lib/galera/libgalera_smm.so
[ -f /usr/lib/galera-4/libgalera_smm.so ] && provedor=/usr/lib/galera-4/libgalera_smm.so

porta_livre() {
  python3 - <<'PY'
import socket
s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1]); s.close()
PY
}

# The user the nodes run as: `mysql` when this runs as root (mariadbd refuses root, and the
# rsync transfer runs as the server's user), otherwise the caller.
usuario() { if [ "$(id -u)" -eq 0 ]; then echo mysql; else id -un; fi; }

endereco_cluster() {
  local lista=""
  for n in 1 2 3; do lista+="${lista:+,}127.0.0.1:$(cat "$base/galera/n$n/porta_gcomm")"; done
  echo "gcomm://$lista"
}

iniciar_no() {
  local n=$1 novo=${2:-}
  local dir=$base/galera/n$n
  local u; u=$(usuario)
  local pg; pg=$(cat "$dir/porta_gcomm")
  # The node's settings in a file of its own: the state transfer scripts read them back.
  cat >"$dir/my.cnf" <<CNF
[mysqld]
datadir=$dir/data
socket=$dir/sock
port=$(cat "$dir/porta")
bind-address=127.0.0.1
user=$u
pid-file=$dir/pid
tmpdir=$dir/tmp
log-error=$dir/error.log
innodb-flush-log-at-trx-commit=0
innodb-doublewrite=0
sync-binlog=0
innodb-buffer-pool-size=128M
max-connections=300
table-definition-cache=4000
table-open-cache=4000
plugin-load-add=ha_mroonga.so
binlog_format=ROW
default_storage_engine=InnoDB
innodb_autoinc_lock_mode=2
wsrep_on=ON
wsrep_provider=$provedor
wsrep_cluster_name=zq_teste
wsrep_cluster_address=$(endereco_cluster)
wsrep_node_name=n$n
wsrep_node_address=127.0.0.1:$pg
wsrep_sst_method=rsync
wsrep_sst_receive_address=127.0.0.1:$(cat "$dir/porta_sst")
wsrep_provider_options="gmcast.listen_addr=tcp://127.0.0.1:$pg;ist.recv_addr=127.0.0.1:$(cat "$dir/porta_ist")"
CNF
  chown "$u" "$dir/my.cnf"
  # mariadbd finds the rsync transfer script on PATH.
  PATH=/usr/bin:/usr/sbin:/bin:/sbin:$PATH mariadbd --defaults-file="$dir/my.cnf" $novo >/dev/null 2>&1 &
  echo $! >"$dir/mariadbd.pid"
  for _ in $(seq 1 480); do
    if mariadb --no-defaults -S "$dir/sock" -u root -N -e "select variable_value from information_schema.global_status where variable_name='wsrep_local_state_comment'" 2>/dev/null | grep -q Synced; then
      return 0
    fi
    if ! kill -0 "$(cat "$dir/mariadbd.pid")" 2>/dev/null; then
      echo "nó $n parou ao iniciar; veja $dir/error.log" >&2
      tail -20 "$dir/error.log" >&2 || true
      return 1
    fi
    sleep 0.25
  done
  echo "nó $n não sincronizou em 120 s; veja $dir/error.log" >&2
  return 1
}

start() {
  local u; u=$(usuario)
  for n in 1 2 3; do
    local dir=$base/galera/n$n
    mkdir -p "$dir/tmp"
    porta_livre >"$dir/porta"
    porta_livre >"$dir/porta_gcomm"
    porta_livre >"$dir/porta_ist"
    porta_livre >"$dir/porta_sst"
  done
  # The server's user must reach its folders (a temporary folder is closed to others).
  chown -R "$u" "$base/galera"
  chmod o+x "$base"
  # Only the first node gets a data folder; the others receive it by state transfer.
  local d1=$base/galera/n1
  mariadb-install-db --no-defaults --datadir="$d1/data" --user="$u" \
    --auth-root-authentication-method=normal >"$d1/install.log" 2>&1
  iniciar_no 1 --wsrep-new-cluster
  local senha="zq-galera-$$"
  mariadb --no-defaults -S "$d1/sock" -u root <<SQL
DROP USER IF EXISTS ''@'localhost';
DROP USER IF EXISTS ''@'$(hostname)';
CREATE USER 'zq'@'%' IDENTIFIED BY '$senha';
CREATE USER 'zq'@'localhost' IDENTIFIED BY '$senha';
GRANT ALL PRIVILEGES ON *.* TO 'zq'@'%' WITH GRANT OPTION;
GRANT ALL PRIVILEGES ON *.* TO 'zq'@'localhost' WITH GRANT OPTION;
SQL
  for n in 2 3; do
    mkdir -p "$base/galera/n$n/data"
    chown -R "$u" "$base/galera/n$n"
    iniciar_no "$n"
  done
  {
    echo "export ZQ_GALERA_BASE=$base"
    echo "export ZQ_GALERA_USER=zq"
    echo "export ZQ_GALERA_PASS=$senha"
    for n in 1 2 3; do
      echo "export ZQ_GALERA_PORT$n=$(cat "$base/galera/n$n/porta")"
    done
    echo "export ZQ_GALERA_SCRIPT=$(cd "$(dirname "$0")" && pwd)/galera.sh"
  } >"$base/env-galera"
}

parar_no() {
  local dir=$base/galera/$1
  [ -f "$dir/mariadbd.pid" ] || return 0
  encerrar "$dir/mariadbd.pid" 200
  rm -f "$dir/mariadbd.pid"
}

# A node that dies: SIGKILL, no goodbye to the others.
matar_no() {
  local dir=$base/galera/n$1
  [ -f "$dir/mariadbd.pid" ] || return 0
  local pid; pid=$(cat "$dir/mariadbd.pid")
  kill -KILL "$pid" 2>/dev/null || true
  for _ in $(seq 1 100); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
  rm -f "$dir/mariadbd.pid"
}

case $acao in
  start) start ;;
  stop)
    # The last node to leave first, so that none waits for the others.
    for n in 3 2 1; do parar_no "n$n"; done
    ;;
  parar-no) matar_no "${3:?nó}" ;;
  iniciar-no) iniciar_no "${3:?nó}" ;;
  *) echo "uso: $0 start|stop|parar-no|iniciar-no DIR [N]" >&2; exit 2 ;;
esac
