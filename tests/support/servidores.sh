#!/usr/bin/env bash
# Private test servers: a MariaDB with its own data directory, port and socket.
#   servidores.sh start DIR   -> starts them under DIR and writes DIR/env (shell exports)
#   servidores.sh stop DIR    -> stops what start left running under DIR
#   servidores.sh reiniciar-mariadb DIR -> stops and starts that MariaDB again (same data,
#                                          port and accounts), as a shop server restart
# ZQ_SO_MARIADB=1 leaves out the other servers; ZQ_SEM_MROONGA=1 leaves the MariaDB without
# the Mroonga engine, as many shops' servers are.
set -euo pipefail

acao=${1:?start|stop}
base=${2:?pasta}
# shellcheck source=processos.sh
. "$(dirname "$0")/processos.sh"

porta_livre() {
  python3 - <<'PY'
import socket
s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1]); s.close()
PY
}

iniciar_mariadbd() {
  local dir=$base/mariadb
  local usuario; usuario=$(id -un)
  local porta; porta=$(cat "$dir/porta")
  # Durability is not wanted here: the data dies with the run. Parallel tests hold many
  # databases of ~90 tables each; a small definition cache makes statements on
  # information_schema fail under load ("needs to be re-prepared").
  # Its temporary tables stay in its own folder: /tmp is shared with everything else.
  # Two malloc arenas: with one per thread, the memory of a run's peak of parallel sessions
  # stays with the server (gigabytes), where several test servers share a machine.
  mkdir -p "$dir/tmp"
  MALLOC_ARENA_MAX=2 mariadbd --no-defaults --datadir="$dir/data" --socket="$dir/sock" --port="$porta" \
    --bind-address=127.0.0.1 --user="$usuario" --pid-file="$dir/pid" --tmpdir="$dir/tmp" \
    --innodb-flush-log-at-trx-commit=0 --innodb-doublewrite=0 --sync-binlog=0 \
    --innodb-buffer-pool-size=256M --max-connections=500 \
    --table-definition-cache=8000 --table-open-cache=8000 \
    --log-error="$dir/error.log" >/dev/null 2>&1 &
  echo $! >"$dir/mariadbd.pid"
  for _ in $(seq 1 120); do
    if mariadb-admin --no-defaults -S "$dir/sock" -u root ping >/dev/null 2>&1; then break; fi
    sleep 0.25
  done
  mariadb-admin --no-defaults -S "$dir/sock" -u root ping >/dev/null
}

start_mariadb() {
  local dir=$base/mariadb
  mkdir -p "$dir"
  local usuario; usuario=$(id -un)
  mariadb-install-db --no-defaults --datadir="$dir/data" --user="$usuario" \
    --auth-root-authentication-method=normal >"$dir/install.log" 2>&1
  porta_livre >"$dir/porta"
  local porta; porta=$(cat "$dir/porta")
  iniciar_mariadbd
  local senha="zq-teste-$$"
  mariadb --no-defaults -S "$dir/sock" -u root <<SQL
DROP USER IF EXISTS ''@'localhost';
DROP USER IF EXISTS ''@'$(hostname)';
CREATE USER 'zq'@'%' IDENTIFIED BY '$senha';
CREATE USER 'zq'@'localhost' IDENTIFIED BY '$senha';
GRANT ALL PRIVILEGES ON *.* TO 'zq'@'%' WITH GRANT OPTION;
GRANT ALL PRIVILEGES ON *.* TO 'zq'@'localhost' WITH GRANT OPTION;
FLUSH PRIVILEGES;
SQL
  # The customer and order searches' n-gram indexes (the Mroonga engine, mariadb-plugin-mroonga).
  if [ "${ZQ_SEM_MROONGA:-}" != 1 ]; then
    mariadb --no-defaults -S "$dir/sock" -u root -e "INSTALL SONAME 'ha_mroonga'" >/dev/null 2>&1 ||
      echo "aviso: sem o Mroonga, as buscas de clientes e pedidos usam a leitura sem índice" >&2
  fi
  cat >>"$base/env" <<ENV
export ZQ_DB_HOST=127.0.0.1
export ZQ_DB_PORT=$porta
export ZQ_DB_USER=zq
export ZQ_DB_PASS=$senha
export ZQ_DB_SOCKET=$dir/sock
ENV
}

stop_mariadb() {
  local dir=$base/mariadb
  [ -f "$dir/mariadbd.pid" ] || return 0
  encerrar "$dir/mariadbd.pid" 200
  rm -f "$dir/mariadbd.pid"
}

case $acao in
  start)
    mkdir -p "$base"; : >"$base/env"
    start_mariadb
    [ "${ZQ_SO_MARIADB:-}" = 1 ] && exit 0
    for extra in "$(dirname "$0")"/servidores.d/*.sh; do
      if [ -f "$extra" ]; then ZQ_SERVIDORES_BASE=$base bash "$extra" start; fi
    done
    ;;
  stop)
    for extra in "$(dirname "$0")"/servidores.d/*.sh; do
      [ -f "$extra" ] && ZQ_SERVIDORES_BASE=$base bash "$extra" stop || true
    done
    stop_mariadb
    ;;
  reiniciar-mariadb)
    stop_mariadb
    iniciar_mariadbd
    ;;
  *) echo "uso: $0 start|stop DIR" >&2; exit 2 ;;
esac
